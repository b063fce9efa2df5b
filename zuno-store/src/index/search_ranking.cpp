#include "index/search_ranking.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

#include "index/bm25_constants.hpp"
#include "search/trigram_fallback.hpp"
#include "zuno/store/search_syntax.hpp"
#include "zuno/store/search_text.hpp"

namespace zuno::store::index {
namespace {

constexpr std::int64_t kLargestSearchPage = 10'000;
// Longer query tokens are cut by the full-text module; those go to the statements.
constexpr std::size_t kLongestQueryToken = 32'768;

// A row's rank as bm25 gives it (smaller is better), with its row position.
struct RankedRow {
    double rank;
    std::uint32_t row;
};

// The bm25 ranks of the rows a query of phrases matches, as SQLite's bm25 works them out: the
// constants, the inverse document frequency of each phrase over the whole table and the sum over
// the phrases in their order, with the same operations in the same order, so every rank is the
// same double. A phrase here is a set of terms (the terms a prefix stands for), its frequency in
// a row the weighted count of all of them there.
class Bm25 {
  public:
    explicit Bm25(const TokenTable& table)
        : table_(table)
        , rows_(static_cast<std::int64_t>(table.ids.size()))
        , owned_(borrow(table.ids.size()))
        , scratch_(*owned_)
        , touched_(scratch_.touched)
        , matched_rows_(scratch_.matched_rows) {}

    ~Bm25() {
        // Only the rows this query touched are set back, instead of the whole table.
        for (const auto row : matched_rows_) {
            scratch_.score[row] = 0.0;
            scratch_.matched[row] = 0;
        }
        touched_.clear();
        matched_rows_.clear();
        give_back(std::move(owned_));
    }
    Bm25(const Bm25&) = delete;
    Bm25& operator=(const Bm25&) = delete;

    // Adds the phrase of terms [first, last).
    void add_phrase(std::size_t first, std::size_t last) {
        if (last == first + 1) {
            add_term(first);
            return;
        }
        auto& frequency = scratch_.frequency;
        touched_.clear();
        for (std::size_t term = first; term < last; ++term) {
            for (auto at = table_.starts[term]; at < table_.starts[term + 1]; ++at) {
                const auto row = table_.rows[at];
                if (frequency[row] == 0.0)
                    touched_.push_back(row);
                frequency[row] += static_cast<double>(table_.counts[at]);
            }
        }
        const auto hits = static_cast<std::int64_t>(touched_.size());
        const double idf = idf_of(hits);
        for (const auto row : touched_) {
            const double f = frequency[row];
            scratch_.score[row] += contribution(idf, f, table_.length_norms[row]);
            frequency[row] = 0.0;
            if (scratch_.matched[row]++ == 0)
                matched_rows_.push_back(row);
        }
        ++phrases_;
    }

    // A phrase of one term: its frequency in a row is the term's count there, read straight
    // from the postings.
    void add_term(std::size_t term) {
        const auto from = table_.starts[term];
        const auto to = table_.starts[term + 1];
        const auto hits = static_cast<std::int64_t>(to - from);
        const double idf = idf_of(hits);
        for (auto at = from; at < to; ++at) {
            const auto row = table_.rows[at];
            const double f = static_cast<double>(table_.counts[at]);
            scratch_.score[row] += contribution(idf, f, table_.length_norms[row]);
            if (scratch_.matched[row]++ == 0)
                matched_rows_.push_back(row);
        }
        ++phrases_;
    }

    // The rows every phrase matched (all) or any phrase matched (any), with their rank.
    std::vector<RankedRow> ranked(bool all) const {
        std::vector<RankedRow> out;
        out.reserve(matched_rows_.size());
        for (const auto row : matched_rows_) {
            if (!all || scratch_.matched[row] == phrases_)
                out.push_back({-1.0 * scratch_.score[row], row});
        }
        return out;
    }

  private:
    double idf_of(std::int64_t hits) const { return bm25_idf(rows_, hits); }

    // One phrase's share of a row's score: `norm` is the row's length norm (`bm25_length_norm`
    // of its tokens, worked out once when the tokens were read).
    static double contribution(double idf, double f, double norm) {
        return bm25_share(idf, f, norm);
    }

    // Per-row working values, all zero while not lent out; kept per thread for the next query.
    struct Scratch {
        std::vector<double> score;
        std::vector<std::uint32_t> matched;
        std::vector<double> frequency;
        // Row lists of a query, kept with their room for the next one.
        std::vector<std::uint32_t> touched;
        std::vector<std::uint32_t> matched_rows;
    };
    static std::vector<std::unique_ptr<Scratch>>& spare() {
        thread_local std::vector<std::unique_ptr<Scratch>> held;
        return held;
    }
    static std::unique_ptr<Scratch> borrow(std::size_t rows) {
        auto& held = spare();
        for (auto it = held.begin(); it != held.end(); ++it) {
            if ((*it)->score.size() == rows) {
                auto scratch = std::move(*it);
                held.erase(it);
                return scratch;
            }
        }
        return std::make_unique<Scratch>(Scratch{std::vector<double>(rows, 0.0),
                                                 std::vector<std::uint32_t>(rows, 0),
                                                 std::vector<double>(rows, 0.0),
                                                 {},
                                                 {}});
    }
    static void give_back(std::unique_ptr<Scratch> scratch) {
        auto& held = spare();
        if (held.size() < 4)
            held.push_back(std::move(scratch));
    }

    const TokenTable& table_;
    std::int64_t rows_;
    std::unique_ptr<Scratch> owned_;
    Scratch& scratch_;
    std::vector<std::uint32_t>& touched_;
    std::vector<std::uint32_t>& matched_rows_;
    std::uint32_t phrases_ = 0;
};

// Rank, then track id: the order of "ORDER BY <rank>, rowid".
void sort_by_rank(std::vector<RankedRow>& ranked, const TokenTable& table, std::size_t keep) {
    const auto before = [&](const RankedRow& a, const RankedRow& b) {
        return a.rank != b.rank ? a.rank < b.rank : table.ids[a.row] < table.ids[b.row];
    };
    keep = std::min(keep, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep),
                      ranked.end(), before);
    ranked.resize(keep);
}

// The one token the tokenizer makes of `text`; nothing when it makes none or several.
std::optional<std::string> single_token(const SearchTokens& tokens, TokenizerKind kind,
                                        std::string_view text) {
    std::optional<std::string> token;
    bool single = true;
    const bool made = tokens.tokenizers->tokenize(kind, text, [&](std::string_view piece) {
        if (token)
            single = false;
        else
            token.emplace(piece);
    });
    if (!made || !single || (token && token->size() > kLongestQueryToken))
        return std::nullopt;
    return token;
}

bool only_text_and_presence(const domain::TrackPageArgs& args) {
    domain::TrackFilterDto rest = args.filter;
    rest.text.reset();
    return args.filter.text && rest == domain::TrackFilterDto{} &&
           args.sort == domain::TrackSortDto::Relevance && args.dir == domain::SortDirDto::Asc;
}

bool plain_words(const SearchQuery& terms) {
    SearchQuery rest = terms;
    rest.terms.clear();
    return rest == SearchQuery{} && !terms.terms.empty();
}

// The window of the present rows among `ids`, kept in order.
std::vector<std::int64_t> present_window(const std::vector<std::int64_t>& ids,
                                         const SearchTokens& tokens,
                                         const domain::TrackPageArgs& args) {
    const auto offset = static_cast<std::size_t>(std::max<std::int64_t>(args.offset, 0));
    const auto limit =
        static_cast<std::size_t>(std::clamp<std::int64_t>(args.limit, 1, kLargestSearchPage));
    std::vector<std::int64_t> out;
    std::size_t skipped = 0;
    for (const auto id : ids) {
        if (!std::binary_search(tokens.present_ids.begin(), tokens.present_ids.end(), id))
            continue;
        if (skipped++ < offset)
            continue;
        out.push_back(id);
        if (out.size() == limit)
            break;
    }
    return out;
}

// The trigram fallback's ranked rows: "ORDER BY rank, rowid LIMIT 300" over the trigrams of the
// long words joined by OR. Nothing when a trigram is not one token.
std::optional<std::vector<search::TrigramRow>> ranked_trigram_rows(
    const SearchTokens& tokens, const std::vector<std::string>& long_words) {
    const auto& table = tokens.trigrams;
    std::vector<search::TrigramRow> rows;
    if (table.ids.empty())
        return rows;
    Bm25 bm25(table);
    for (const auto& trigram : trigram_match_terms(long_words)) {
        auto token = single_token(tokens, TokenizerKind::Trigrams, trigram);
        if (!token)
            return std::nullopt;
        const auto term = table.find(*token);
        bm25.add_phrase(term, term < table.terms.size() ? term + 1 : term);
    }
    auto ranked = bm25.ranked(false);
    sort_by_rank(ranked, table, static_cast<std::size_t>(search::kTrigramQuerySize));
    rows.reserve(ranked.size());
    for (const auto& hit : ranked)
        rows.push_back({table.ids[hit.row], tokens.trigram_texts[hit.row],
                        tokens.folded_trigram_text(hit.row)});
    return rows;
}

}  // namespace

std::optional<std::vector<std::int64_t>> ranked_search_ids(const SearchTokens& tokens,
                                                           const domain::TrackPageArgs& args) {
    if (!only_text_and_presence(args))
        return std::nullopt;
    const auto terms = parse_search_syntax(*args.filter.text);
    if (!plain_words(terms))
        return std::nullopt;
    const auto& table = tokens.words;
    if (table.ids.empty())
        return std::nullopt;

    // Each word is one prefix phrase of the full-text expression; a word that is only NUL
    // characters gives none.
    Bm25 bm25(table);
    std::size_t phrases = 0;
    for (const auto& word : terms.terms) {
        std::string body;
        for (const char c : word)
            if (c != '\0')
                body.push_back(c);
        if (body.empty())
            continue;
        auto token = single_token(tokens, TokenizerKind::Words, body);
        if (!token)
            return std::nullopt;
        const auto [first, last] = table.prefix_range(*token);
        bm25.add_phrase(first, last);
        ++phrases;
    }
    if (phrases == 0)
        return std::nullopt;
    auto matches = bm25.ranked(true);

    const auto words = search::fallback_words(terms);
    const bool fallback =
        !trigram_match_terms(words.long_words).empty() && std::ssize(matches) < search::kProbeSize;
    if (!fallback) {
        std::vector<RankedRow> present;
        for (const auto& match : matches)
            if (table.present[match.row] != 0)
                present.push_back(match);
        const auto window =
            static_cast<std::size_t>(std::max<std::int64_t>(args.offset, 0) +
                                     std::clamp<std::int64_t>(args.limit, 1, kLargestSearchPage));
        sort_by_rank(present, table, window);
        std::vector<std::int64_t> ids;
        const auto offset = static_cast<std::size_t>(std::max<std::int64_t>(args.offset, 0));
        for (std::size_t i = offset; i < present.size(); ++i)
            ids.push_back(table.ids[present[i].row]);
        return ids;
    }

    // Fewer than five matches: they come first, by rank ("ORDER BY <rank> LIMIT 5", whose sorter
    // keeps equal ranks in the order the match scan gave them, which is by rowid), then the
    // trigram rows that score.
    sort_by_rank(matches, table, matches.size());
    auto rows = ranked_trigram_rows(tokens, words.long_words);
    if (!rows)
        return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const auto& match : matches)
        ids.push_back(table.ids[match.row]);
    std::unordered_set<std::int64_t> listed(ids.begin(), ids.end());
    for (const auto id : search::scored_trigram_hits(*rows, words.query_words))
        if (listed.insert(id).second)
            ids.push_back(id);
    // No match and no hit: the full-text plan stays, and it matches nothing.
    return present_window(ids, tokens, args);
}

}  // namespace zuno::store::index
