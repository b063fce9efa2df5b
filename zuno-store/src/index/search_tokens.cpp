#include "index/search_tokens.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <optional>

#include "index/bm25_constants.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/store/search_text.hpp"

namespace zuno::store::index {
namespace {

// The column weights of `kTrackFtsRank`, in the table's column order: title, artists, album,
// album artist, genre, composer. Whole numbers, so a row's weighted count is exact however its
// instances are added up.
constexpr std::array<std::uint32_t, 6> kWordColumnWeights{10, 6, 4, 3, 1, 1};

// The full-text module keeps at most this many bytes of a token.
constexpr std::size_t kLongestIndexedToken = 32'768;

// Term ids by their text: open addressing over one flat slot array, so that the millions of
// lookups of a read stay in cache.
class TermIds {
  public:
    TermIds() : slots_(1 << 12, 0) {}

    std::uint32_t id_of(std::string_view token) {
        const std::uint64_t hash = std::hash<std::string_view>{}(token);
        std::size_t at = hash & (slots_.size() - 1);
        while (const auto slot = slots_[at]) {
            if (hashes_[slot - 1] == hash && terms_[slot - 1] == token)
                return slot - 1;
            at = (at + 1) & (slots_.size() - 1);
        }
        const auto id = static_cast<std::uint32_t>(terms_.size());
        terms_.emplace_back(token);
        hashes_.push_back(hash);
        slots_[at] = id + 1;
        if (terms_.size() * 2 > slots_.size())
            grow();
        return id;
    }

    std::vector<std::string>& terms() { return terms_; }

  private:
    void grow() {
        std::vector<std::uint32_t> wider(slots_.size() * 2, 0);
        for (std::uint32_t id = 0; id < terms_.size(); ++id) {
            std::size_t at = hashes_[id] & (wider.size() - 1);
            while (wider[at] != 0)
                at = (at + 1) & (wider.size() - 1);
            wider[at] = id + 1;
        }
        slots_ = std::move(wider);
    }

    std::vector<std::string> terms_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_;  // a term id + 1; 0 is free
};

// Gathers each row's terms with their weighted counts while the rows are read in rowid order,
// then lays the postings out by term (rows stay ascending within a term).
class TableBuilder {
  public:
    explicit TableBuilder(TokenTable& table) : table_(table) {}

    void add(std::string_view token, std::uint32_t weight) { add_term(term_id(token), weight); }

    std::uint32_t term_id(std::string_view token) {
        return ids_.id_of(token.substr(0, kLongestIndexedToken));
    }

    void add_term(std::uint32_t id, std::uint32_t weight) {
        ++row_tokens_;
        if (id == last_row_.size()) {
            last_row_.push_back(kNoRow);
            at_in_row_.push_back(0);
            term_rows_.push_back(0);
        }
        const auto row = static_cast<std::uint32_t>(table_.ids.size());
        if (last_row_[id] == row) {
            row_counts_[at_in_row_[id]] += weight;
            return;
        }
        last_row_[id] = row;
        at_in_row_[id] = static_cast<std::uint32_t>(row_terms_.size());
        ++term_rows_[id];
        row_terms_.push_back(id);
        row_counts_.push_back(weight);
    }

    void end_row(std::int64_t id) {
        table_.ids.push_back(id);
        table_.sizes.push_back(row_tokens_);
        table_.total_tokens += row_tokens_;
        row_ends_.push_back(static_cast<std::uint32_t>(row_terms_.size()));
        row_tokens_ = 0;
    }

    void finish() {
        auto& terms = ids_.terms();
        std::vector<std::uint32_t> order(terms.size());
        for (std::uint32_t id = 0; id < order.size(); ++id)
            order[id] = id;
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return terms[a] < terms[b]; });
        std::vector<std::uint32_t> cursor(terms.size());
        table_.terms.reserve(terms.size());
        table_.starts.reserve(terms.size() + 1);
        std::uint32_t start = 0;
        for (const auto id : order) {
            table_.terms.push_back(std::move(terms[id]));
            table_.starts.push_back(start);
            cursor[id] = start;
            start += term_rows_[id];
        }
        table_.starts.push_back(start);
        table_.rows.resize(row_terms_.size());
        table_.counts.resize(row_terms_.size());
        std::uint32_t row = 0;
        for (std::size_t at = 0; at < row_terms_.size(); ++at) {
            while (at >= row_ends_[row])
                ++row;
            const auto to = cursor[row_terms_[at]]++;
            table_.rows[to] = row;
            table_.counts[to] = row_counts_[at];
        }
        table_.present.assign(table_.ids.size(), 0);
        const double avgdl = static_cast<double>(table_.total_tokens) /
                             static_cast<double>(static_cast<std::int64_t>(table_.ids.size()));
        table_.length_norms.reserve(table_.sizes.size());
        for (const auto size : table_.sizes)
            table_.length_norms.push_back(bm25_length_norm(static_cast<double>(size), avgdl));
    }

  private:
    static constexpr std::uint32_t kNoRow = 0xFFFF'FFFF;

    TokenTable& table_;
    TermIds ids_;
    std::vector<std::uint32_t> last_row_;   // per term: the last row it was seen in
    std::vector<std::uint32_t> at_in_row_;  // per term: its place in that row's list
    std::vector<std::uint32_t> term_rows_;  // per term: the rows it is in
    std::vector<std::uint32_t> row_terms_;  // every row's terms, row after row
    std::vector<std::uint32_t> row_counts_;
    std::vector<std::uint32_t> row_ends_;  // per row: the end of its terms in row_terms_
    std::uint32_t row_tokens_ = 0;
};

sqlite::Error indexed_text_not_tokenized() {
    return sqlite::mismatch_error("the full-text tokenizer failed on an indexed text");
}

// The rows of the word table in rowid order: each row's six column texts end to end in one
// buffer (so the read makes no allocation a row), and which of them are not NULL.
struct WordRows {
    static constexpr int kColumns = 6;
    std::vector<std::int64_t> ids;
    std::string chars;
    std::vector<std::size_t> ends;    // kColumns a row: the end of each column's text in chars
    std::vector<std::uint8_t> given;  // a row's bit c is set when column c is not NULL

    std::string_view text(std::size_t row, int column) const {
        const std::size_t at = row * kColumns + static_cast<std::size_t>(column);
        const std::size_t start = at == 0 ? 0 : ends[at - 1];
        return std::string_view(chars).substr(start, ends[at] - start);
    }
};

std::expected<void, sqlite::Error> read_word_rows(sqlite::Connection& connection, WordRows& rows) {
    auto statement = connection.prepare(
        "SELECT rowid, title, artists, album, album_artist, genre, composer FROM tracks_fts"
        " ORDER BY rowid");
    if (!statement)
        return std::unexpected(statement.error());
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            std::uint8_t given = 0;
            for (int column = 0; column < WordRows::kColumns; ++column) {
                if (!row.is_null(column + 1)) {
                    auto text = row.text_view_at(column + 1);
                    if (!text)
                        return std::unexpected(text.error());
                    rows.chars.append(*text);
                    given |= static_cast<std::uint8_t>(1u << column);
                }
                rows.ends.push_back(rows.chars.size());
            }
            rows.ids.push_back(*id);
            rows.given.push_back(given);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

// The word table's postings from its rows: false when the tokenizer failed.
bool build_words(const FtsTokenizers& tokenizers, const WordRows& rows, TokenTable& table) {
    TableBuilder builder(table);
    std::uint32_t weight = 0;
    const std::function<void(std::string_view)> take = [&](std::string_view token) {
        builder.add(token, weight);
    };
    for (std::size_t row = 0; row < rows.ids.size(); ++row) {
        for (int column = 0; column < WordRows::kColumns; ++column) {
            if ((rows.given[row] & (1u << column)) == 0)
                continue;
            weight = kWordColumnWeights[static_cast<std::size_t>(column)];
            if (!tokenizers.tokenize(TokenizerKind::Words, rows.text(row, column), take))
                return false;
        }
        builder.end_row(rows.ids[row]);
    }
    builder.finish();
    return true;
}

// Whether every byte is ASCII and none is NUL (which the trigram tokenizer skips).
bool plain_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte != 0 && byte < 0x80;
    });
}

// The trigrams of ASCII text without the tokenizer: for ASCII the trigram tokenizer folds only
// A-Z to a-z, so its tokens are the windows of three bytes of the lower-cased text. The term of
// each window is remembered by its three bytes, which saves the lookup by text.
class AsciiTrigrams {
  public:
    AsciiTrigrams() : ids_(std::size_t{1} << 21, kUnknown) {}

    void add(std::string_view text, TableBuilder& builder) {
        lowered_.assign(text);
        for (auto& c : lowered_)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        for (std::size_t i = 0; i + 3 <= lowered_.size(); ++i) {
            const auto key = (static_cast<std::size_t>(lowered_[i]) << 14) |
                             (static_cast<std::size_t>(lowered_[i + 1]) << 7) |
                             static_cast<std::size_t>(lowered_[i + 2]);
            if (ids_[key] == kUnknown)
                ids_[key] = builder.term_id(std::string_view(lowered_).substr(i, 3));
            builder.add_term(ids_[key], 1);
        }
    }

  private:
    static constexpr std::uint32_t kUnknown = 0xFFFF'FFFF;
    std::vector<std::uint32_t> ids_;
    std::string lowered_;
};

// The rows of the trigram table: their ids and indexed texts, in rowid order.
std::expected<void, sqlite::Error> read_trigram_rows(sqlite::Connection& connection,
                                                     std::vector<std::int64_t>& ids,
                                                     std::vector<std::string>& texts) {
    auto statement = connection.prepare("SELECT rowid, text FROM tracks_trigram ORDER BY rowid");
    if (!statement)
        return std::unexpected(statement.error());
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            auto text = row.optional_text_at(1);
            if (!text)
                return std::unexpected(text.error());
            ids.push_back(*id);
            texts.push_back(std::move(*text).value_or(std::string()));
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

// The trigram postings of rows already read; an empty text has no trigrams, as NULL has none.
bool build_trigrams(const FtsTokenizers& tokenizers, const std::vector<std::int64_t>& ids,
                    const std::vector<std::string>& texts, TokenTable& table) {
    TableBuilder builder(table);
    const std::function<void(std::string_view)> take = [&](std::string_view token) {
        builder.add(token, 1);
    };
    AsciiTrigrams ascii;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (plain_ascii(texts[i]))
            ascii.add(texts[i], builder);
        else if (!tokenizers.tokenize(TokenizerKind::Trigrams, texts[i], take))
            return false;
        builder.end_row(ids[i]);
    }
    builder.finish();
    return true;
}

// The folded form of every trigram text beyond plain ASCII, for the fallback's scoring. Past
// 4 GiB of folded text the rest is folded as each query needs it.
void fold_trigram_texts(const std::vector<std::string>& texts,
                        std::vector<std::uint32_t>& folded_rows,
                        SearchFields::Texts& folded_texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (plain_ascii(texts[i]))
            continue;
        auto folded = fold_search_text(texts[i]);
        if (folded_texts.chars() + folded.size() <= std::numeric_limits<std::uint32_t>::max()) {
            folded_rows.push_back(static_cast<std::uint32_t>(i));
            folded_texts.push(folded);
        }
    }
    folded_rows.shrink_to_fit();
    folded_texts.shrink_to_fit();
}

// The present tracks (the file there and its root online), ascending.
std::expected<void, sqlite::Error> read_present_ids(sqlite::Connection& connection,
                                                    std::vector<std::int64_t>& present_ids) {
    auto statement = connection.prepare(
        "SELECT id FROM tracks WHERE missing_since IS NULL AND root_offline = 0 ORDER BY id");
    if (!statement)
        return std::unexpected(statement.error());
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            present_ids.push_back(*id);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

// Marks the rows of `table` whose track is among `present_ids` (both ascending).
void mark_present(const std::vector<std::int64_t>& present_ids, TokenTable& table) {
    std::size_t at = 0;
    for (const auto id : present_ids) {
        while (at < table.ids.size() && table.ids[at] < id)
            ++at;
        if (at < table.ids.size() && table.ids[at] == id)
            table.present[at] = 1;
    }
}

template <class T>
std::size_t token_vector_bytes(const std::vector<T>& values) {
    return values.capacity() * sizeof(T);
}

std::size_t token_text_bytes(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

}  // namespace

std::pair<std::size_t, std::size_t> TokenTable::prefix_range(std::string_view prefix) const {
    const auto first = std::lower_bound(
        terms.begin(), terms.end(), prefix,
        [](const std::string& term, std::string_view p) { return std::string_view(term) < p; });
    auto last = first;
    while (last != terms.end() && last->starts_with(prefix))
        ++last;
    return {static_cast<std::size_t>(first - terms.begin()),
            static_cast<std::size_t>(last - terms.begin())};
}

std::size_t TokenTable::find(std::string_view term) const {
    const auto at = std::lower_bound(
        terms.begin(), terms.end(), term,
        [](const std::string& t, std::string_view wanted) { return std::string_view(t) < wanted; });
    return at != terms.end() && *at == term ? static_cast<std::size_t>(at - terms.begin())
                                            : terms.size();
}

std::size_t TokenTable::bytes() const {
    std::size_t total = token_vector_bytes(ids) + token_vector_bytes(sizes) +
                        token_vector_bytes(present) + token_vector_bytes(terms) +
                        token_vector_bytes(starts) + token_vector_bytes(rows) +
                        token_vector_bytes(counts) + token_vector_bytes(length_norms);
    for (const auto& term : terms)
        total += token_text_bytes(term);
    return total;
}

std::optional<std::string_view> SearchTokens::folded_trigram_text(std::uint32_t row) const {
    const auto at = std::lower_bound(folded_rows.begin(), folded_rows.end(), row);
    if (at == folded_rows.end() || *at != row)
        return std::nullopt;
    return folded_texts.at(static_cast<std::size_t>(at - folded_rows.begin()));
}

std::size_t SearchTokens::bytes() const {
    std::size_t total = sizeof(*this) + words.bytes() + trigrams.bytes() +
                        token_vector_bytes(trigram_texts) + token_vector_bytes(present_ids) +
                        token_vector_bytes(folded_rows) + folded_texts.bytes();
    for (const auto& text : trigram_texts)
        total += token_text_bytes(text);
    return total;
}

struct SearchTokensBuild::Work {
    std::shared_ptr<SearchTokens> tokens;
    std::vector<std::int64_t> trigram_ids;
    WordRows word_rows;
    std::chrono::steady_clock::time_point started;
    // Each ends with the time it was done. Declared after what they read, so that they are
    // waited for before it goes.
    std::future<std::optional<std::chrono::steady_clock::time_point>> trigrams;
    std::future<std::chrono::steady_clock::time_point> folded;
    std::future<std::optional<std::chrono::steady_clock::time_point>> words;
};

SearchTokensBuild::SearchTokensBuild(std::unique_ptr<Work> work) : work_(std::move(work)) {}
SearchTokensBuild::SearchTokensBuild(SearchTokensBuild&&) noexcept = default;
SearchTokensBuild& SearchTokensBuild::operator=(SearchTokensBuild&&) noexcept = default;
SearchTokensBuild::~SearchTokensBuild() = default;

std::expected<SearchTokensBuild, sqlite::Error> SearchTokensBuild::start(
    sqlite::Connection& connection) {
    using Clock = std::chrono::steady_clock;
    auto tokenizers = FtsTokenizers::open();
    if (!tokenizers)
        return std::unexpected(tokenizers.error());
    auto work = std::make_unique<Work>();
    work->started = Clock::now();
    work->tokens = std::make_shared<SearchTokens>();
    auto& tokens = *work->tokens;
    tokens.tokenizers = std::move(*tokenizers);
    // Each table's rows are read and then built on a thread of its own, and the trigram texts
    // folded on another, while the connection goes on to the next read.
    if (auto read = read_trigram_rows(connection, work->trigram_ids, tokens.trigram_texts); !read)
        return std::unexpected(read.error());
    work->trigrams = std::async(
        std::launch::async,
        [&tokens, &ids = work->trigram_ids]() -> std::optional<Clock::time_point> {
            if (!build_trigrams(*tokens.tokenizers, ids, tokens.trigram_texts, tokens.trigrams))
                return std::nullopt;
            return Clock::now();
        });
    work->folded = std::async(std::launch::async, [&tokens] {
        fold_trigram_texts(tokens.trigram_texts, tokens.folded_rows, tokens.folded_texts);
        return Clock::now();
    });
    if (auto read = read_word_rows(connection, work->word_rows); !read)
        return std::unexpected(read.error());
    work->words =
        std::async(std::launch::async,
                   [&tokens, &rows = work->word_rows]() -> std::optional<Clock::time_point> {
                       if (!build_words(*tokens.tokenizers, rows, tokens.words))
                           return std::nullopt;
                       return Clock::now();
                   });
    if (auto read = read_present_ids(connection, tokens.present_ids); !read)
        return std::unexpected(read.error());
    return SearchTokensBuild(std::move(work));
}

std::expected<std::shared_ptr<const SearchTokens>, sqlite::Error> SearchTokensBuild::finish(
    std::chrono::nanoseconds* took) {
    const auto folded = work_->folded.get();
    const auto trigrams = work_->trigrams.get();
    const auto words = work_->words.get();
    if (!trigrams || !words)
        return std::unexpected(indexed_text_not_tokenized());
    if (took != nullptr)
        *took = std::max({folded, *trigrams, *words}) - work_->started;
    auto& tokens = *work_->tokens;
    mark_present(tokens.present_ids, tokens.words);
    mark_present(tokens.present_ids, tokens.trigrams);
    auto built = std::shared_ptr<const SearchTokens>(std::move(work_->tokens));
    work_.reset();
    return built;
}

std::expected<std::shared_ptr<const SearchTokens>, sqlite::Error> read_search_tokens(
    sqlite::Connection& connection) {
    auto build = SearchTokensBuild::start(connection);
    if (!build)
        return std::unexpected(build.error());
    return build->finish();
}

}  // namespace zuno::store::index
