#include "lyrics/lyrics_ranking.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "index/bm25_constants.hpp"
#include "index/fts_tokenizers.hpp"
#include "lib/sqlite/rows.hpp"
#include "lyrics/fts5_function.hpp"
#include "lyrics/fts5_varint.hpp"

namespace zuno::store::lyrics_index {
namespace {

// The full-text function that ranks each match, added to a connection on its first lyrics
// search; the connection's client data under its name marks it as added.
constexpr const char* kKeepFunction = "zuno_lyrics_keep";
// The connection's client data under this name is the ranking under way, while its statement
// runs.
constexpr const char* kRankingSlot = "zuno lyrics ranking";
// Matches further apart than this many ids are reached in the length table by a lookup of
// their own rather than by stepping over the rows between.
constexpr std::int64_t kLongestStep = 32;

int count_phrase_row(const Fts5ExtensionApi*, Fts5Context*, void* rows) {
    ++*static_cast<std::int64_t*>(rows);
    return SQLITE_OK;
}

// A match that was among the best when it came: what its final rank needs.
struct Kept {
    double key = 0.0;  // the rank, or with one phrase minus its weight (see `Ranking::key`)
    std::int64_t id = 0;
    double frequency = 0.0;  // with one phrase, its instances in the row
    std::int64_t tokens = 0;
};

// Better: a lower key, then a lower id.
bool better(const Kept& a, const Kept& b) {
    return a.key != b.key ? a.key < b.key : a.id < b.id;
}

// The ranking of one search, fed every match in ascending id by the statement's function.
//
// Every match gets a key whose order is the final order: with several phrases it is the rank
// itself (their inverse document frequencies are counted first, as bm25 does); with one phrase,
// whose frequency needs the number of matches and so is known only at the end, minus the
// phrase's weight, which the final rank only multiplies by that one positive number. A match is
// kept (and gets its snippet) when fewer than `limit` earlier matches have a key as good as its
// own. A match turned away has `limit` matches with a key as good and a lower id; multiplying
// keeps their ranks as good, so each still comes first and it could never be among the best.
class Ranking {
  public:
    Ranking(sqlite::Connection& connection, std::size_t limit)
        : connection_(connection), limit_(limit) {}

    // Whether the cursor's current match is kept; an SQLite code on failure.
    std::expected<bool, int> take(const Fts5ExtensionApi* api, Fts5Context* fts) {
        if (phrases_ == 0) {
            if (const int rc = start(api, fts); rc != SQLITE_OK)
                return std::unexpected(rc);
        }
        const std::int64_t id = api->xRowid(fts);
        if (matches_ > 0 && id <= last_id_) {
            error_ = corrupt_index("lyrics matches out of order");
            return std::unexpected(SQLITE_CORRUPT);
        }
        last_id_ = id;
        ++matches_;
        auto tokens = tokens_of(id);
        if (!tokens) {
            error_ = tokens.error();
            return std::unexpected(SQLITE_ERROR);
        }
        const double norm = index::bm25_length_norm(static_cast<double>(*tokens), avgdl_);
        Kept match{0.0, id, 0.0, *tokens};
        double score = 0.0;
        for (int phrase = 0; phrase < phrases_; ++phrase) {
            // A phrase's instances in the row are the positions in its list: what bm25 counts
            // through the merged list of instances, read without the merge.
            Fts5PhraseIter at{};
            int column = 0;
            int offset = 0;
            std::int64_t instances = 0;
            if (const int rc = api->xPhraseFirst(fts, phrase, &at, &column, &offset);
                rc != SQLITE_OK)
                return std::unexpected(rc);
            for (; column >= 0; api->xPhraseNext(fts, &at, &column, &offset))
                ++instances;
            const auto f = static_cast<double>(instances);
            if (phrases_ == 1) {
                match.frequency = f;
                match.key = -index::bm25_term_weight(f, norm);
            } else {
                score += index::bm25_share(idf_[static_cast<std::size_t>(phrase)], f, norm);
            }
        }
        if (phrases_ > 1)
            match.key = -1.0 * score;
        if (best_.size() < limit_) {
            best_.push_back(match);
            std::push_heap(best_.begin(), best_.end(), better);
        } else if (better(match, best_.front())) {
            std::pop_heap(best_.begin(), best_.end(), better);
            best_.back() = match;
            std::push_heap(best_.begin(), best_.end(), better);
        } else {
            return false;
        }
        kept_.push_back(match);
        return true;
    }

    // The best `limit` of the kept matches, by final rank then id.
    std::vector<std::int64_t> best_ids() {
        if (phrases_ == 1) {
            // Every match has the one phrase, so its rows are the matches.
            const double idf = index::bm25_idf(rows_, matches_);
            for (auto& match : kept_) {
                const double norm =
                    index::bm25_length_norm(static_cast<double>(match.tokens), avgdl_);
                double score = 0.0;
                score += index::bm25_share(idf, match.frequency, norm);
                match.key = -1.0 * score;
            }
        }
        const auto keep = std::min(kept_.size(), limit_);
        std::partial_sort(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(keep),
                          kept_.end(), better);
        std::vector<std::int64_t> ids;
        ids.reserve(keep);
        for (std::size_t i = 0; i < keep; ++i)
            ids.push_back(kept_[i].id);
        return ids;
    }

    const std::optional<sqlite::Error>& error() const { return error_; }

    // From now on a match is taken when it is one of `ids`: the best, once ranked.
    void choose(std::vector<std::int64_t> ids) {
        std::sort(ids.begin(), ids.end());
        chosen_ = std::move(ids);
    }
    const std::optional<std::vector<std::int64_t>>& chosen() const { return chosen_; }

  private:
    // The values bm25 works out once per query: the table's rows and mean length, and with
    // several phrases the rows each matches in the whole table.
    int start(const Fts5ExtensionApi* api, Fts5Context* fts) {
        const int phrases = api->xPhraseCount(fts);
        sqlite3_int64 rows = 0;
        sqlite3_int64 tokens = 0;
        int rc = api->xRowCount(fts, &rows);
        if (rc == SQLITE_OK)
            rc = api->xColumnTotalSize(fts, -1, &tokens);
        for (int phrase = 0; rc == SQLITE_OK && phrases > 1 && phrase < phrases; ++phrase) {
            std::int64_t hits = 0;
            rc = api->xQueryPhrase(fts, phrase, &hits, count_phrase_row);
            idf_.push_back(index::bm25_idf(rows, hits));
        }
        if (rc != SQLITE_OK)
            return rc;
        rows_ = rows;
        avgdl_ = static_cast<double>(tokens) / static_cast<double>(rows);
        phrases_ = phrases;
        return phrases > 0 ? SQLITE_OK : SQLITE_ERROR;
    }

    // The row's tokens, from a walk along the length table that steps to a near id and looks a
    // far one up.
    std::expected<std::int64_t, sqlite::Error> tokens_of(std::int64_t id) {
        if (!lengths_) {
            auto statement = connection_.prepare(
                "SELECT id, sz FROM lyrics_fts_docsize WHERE id >= ?1 ORDER BY id");
            if (!statement)
                return std::unexpected(statement.error());
            lengths_.emplace(std::move(*statement));
        }
        if (!length_id_ || *length_id_ > id || id - *length_id_ > kLongestStep) {
            lengths_->reset();
            if (auto bound = lengths_->bind_all(id); !bound)
                return std::unexpected(bound.error());
            if (auto read = read_length(); !read)
                return std::unexpected(read.error());
        }
        while (length_id_ && *length_id_ < id) {
            if (auto read = read_length(); !read)
                return std::unexpected(read.error());
        }
        if (!length_id_ || *length_id_ != id)
            return std::unexpected(corrupt_index("lyrics row without a length"));
        return length_tokens_;
    }

    std::expected<void, sqlite::Error> read_length() {
        auto more = lengths_->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more) {
            length_id_ = std::numeric_limits<std::int64_t>::max();
            return {};
        }
        auto id = lengths_->int64_at(0);
        if (!id)
            return std::unexpected(id.error());
        auto blob = lengths_->blob_at(1);
        if (!blob)
            return std::unexpected(blob.error());
        // The row's tokens in its one column.
        std::size_t at = 0;
        const auto tokens = read_varint(*blob, at);
        if (!tokens)
            return std::unexpected(corrupt_index("lyrics row length"));
        length_id_ = *id;
        length_tokens_ = *tokens;
        return {};
    }

    sqlite::Connection& connection_;
    std::size_t limit_;
    int phrases_ = 0;
    std::int64_t rows_ = 0;
    double avgdl_ = 0.0;
    std::vector<double> idf_;
    std::int64_t matches_ = 0;
    std::int64_t last_id_ = 0;
    std::vector<Kept> best_;  // a heap, the worst on top
    std::vector<Kept> kept_;
    std::optional<sqlite::Statement> lengths_;
    std::optional<std::int64_t> length_id_;
    std::int64_t length_tokens_ = 0;
    std::optional<sqlite::Error> error_;
    std::optional<std::vector<std::int64_t>> chosen_;
};

void keep_match(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int,
                sqlite3_value**) {
    auto* ranking = static_cast<Ranking*>(
        sqlite3_get_clientdata(sqlite3_context_db_handle(context), kRankingSlot));
    if (ranking == nullptr) {
        sqlite3_result_error(context, "the lyrics ranking runs only inside the lyrics search", -1);
        return;
    }
    if (const auto& chosen = ranking->chosen()) {
        sqlite3_result_int(context,
                           std::binary_search(chosen->begin(), chosen->end(), api->xRowid(fts)));
        return;
    }
    auto kept = ranking->take(api, fts);
    if (!kept) {
        sqlite3_result_error_code(context, kept.error());
        return;
    }
    sqlite3_result_int(context, *kept ? 1 : 0);
}

}  // namespace

std::expected<std::vector<LyricsIndexHit>, sqlite::Error> ranked_lyrics_hits(
    sqlite::Connection& connection, std::string_view match, std::int64_t limit,
    std::int64_t snippet_tokens) {
    if (auto added = add_fts5_function(connection, kKeepFunction, keep_match,
                                       "lyrics ranking function not added");
        !added)
        return std::unexpected(added.error());
    Ranking ranking(connection, static_cast<std::size_t>(std::max<std::int64_t>(limit, 1)));
    const LentToFunction lent(connection, kRankingSlot, &ranking);
    // First the ranking alone, then the matches again for the best rows' snippets only: a snippet
    // costs far more than a match, and the matches among the best so far, which the ranking
    // keeps, are well more than the best (at a limit of 200, half as many again).
    auto ranked = sqlite::collect_rows(
        connection,
        "SELECT rowid FROM lyrics_fts WHERE lyrics_fts MATCH ?1 AND zuno_lyrics_keep(lyrics_fts)",
        sqlite::column<std::int64_t>(), match);
    if (!ranked)
        return std::unexpected(ranking.error() ? *ranking.error() : std::move(ranked.error()));
    const auto best = ranking.best_ids();
    ranking.choose(best);
    auto rows = sqlite::collect_rows(
        connection,
        "SELECT rowid, snippet(lyrics_fts, 0, char(1), char(2), '…', ?2)\n"
        "FROM lyrics_fts WHERE lyrics_fts MATCH ?1 AND zuno_lyrics_keep(lyrics_fts)",
        sqlite::columns<std::int64_t, std::string>(), match, snippet_tokens);
    if (!rows)
        return std::unexpected(std::move(rows.error()));
    // The kept rows came in ascending id.
    std::vector<LyricsIndexHit> hits;
    for (const auto id : best) {
        const auto row = std::lower_bound(
            rows->begin(), rows->end(), id,
            [](const auto& row, std::int64_t wanted) { return std::get<0>(row) < wanted; });
        if (row == rows->end() || std::get<0>(*row) != id)
            return std::unexpected(corrupt_index("a kept lyrics row without its snippet"));
        hits.push_back({id, std::move(std::get<1>(*row))});
    }
    return hits;
}

}  // namespace zuno::store::lyrics_index
