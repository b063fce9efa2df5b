#include "lyrics/lyrics_ranking.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "index/bm25_constants.hpp"
#include "index/fts_tokenizers.hpp"

namespace zuno::store::lyrics_index {
namespace {

// The full-text function that hands each matching row's counts to the ranking; added to a
// connection on its first lyrics search (the connection's client data under this name marks it).
constexpr const char* kCountsFunction = "zuno_lyrics_phrase_counts";
constexpr char kCountsFunctionAdded = 1;

// The per-query values bm25 works out once: the rows each phrase matches over the whole table.
struct PhraseHits {
    std::vector<sqlite3_int64> hits;
};

void free_phrase_hits(void* hits) {
    std::unique_ptr<PhraseHits> owned(static_cast<PhraseHits*>(hits));
}

int count_phrase_row(const Fts5ExtensionApi*, Fts5Context*, void* rows) {
    ++*static_cast<sqlite3_int64*>(rows);
    return SQLITE_OK;
}

// What one call gives, as 64-bit numbers: the table's rows, its tokens, then for each phrase
// the rows it matches in the whole table (0 with a single phrase: then that is the number of
// matching rows, which the ranking counts itself), then each phrase's instances in this row.
// The values are read as SQLite's bm25 reads them.
void phrase_counts(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int,
                   sqlite3_value**) {
    const int phrases = api->xPhraseCount(fts);
    auto* known = static_cast<PhraseHits*>(api->xGetAuxdata(fts, 0));
    if (known == nullptr) {
        auto made = std::make_unique<PhraseHits>();
        made->hits.assign(static_cast<std::size_t>(phrases), 0);
        for (int phrase = 0; phrases > 1 && phrase < phrases; ++phrase) {
            if (const int rc =
                    api->xQueryPhrase(fts, phrase, &made->hits[phrase], count_phrase_row);
                rc != SQLITE_OK) {
                sqlite3_result_error_code(context, rc);
                return;
            }
        }
        known = made.release();
        // On failure the module frees the value itself.
        if (const int rc = api->xSetAuxdata(fts, known, free_phrase_hits); rc != SQLITE_OK) {
            sqlite3_result_error_code(context, rc);
            return;
        }
    }
    // Most queries have a few words: their values fit here without an allocation per row.
    std::array<sqlite3_int64, 2 + 2 * 16> few{};
    std::vector<sqlite3_int64> many;
    const auto size = 2 + 2 * static_cast<std::size_t>(phrases);
    if (size > few.size())
        many.assign(size, 0);
    sqlite3_int64* out = size > few.size() ? many.data() : few.data();
    int rc = api->xRowCount(fts, &out[0]);
    if (rc == SQLITE_OK)
        rc = api->xColumnTotalSize(fts, -1, &out[1]);
    std::copy(known->hits.begin(), known->hits.end(), out + 2);
    // A phrase's instances in the row are the positions of its list, which is what bm25 counts
    // through the instance list, read without merging the phrases' lists into one.
    sqlite3_int64* counts = out + 2 + phrases;
    for (int phrase = 0; rc == SQLITE_OK && phrase < phrases; ++phrase) {
        Fts5PhraseIter at{};
        int column = 0;
        int offset = 0;
        rc = api->xPhraseFirst(fts, phrase, &at, &column, &offset);
        for (; rc == SQLITE_OK && column >= 0; api->xPhraseNext(fts, &at, &column, &offset))
            ++counts[phrase];
    }
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(context, rc);
        return;
    }
    sqlite3_result_blob64(context, out, size * sizeof(sqlite3_int64), SQLITE_TRANSIENT);
}

std::expected<void, sqlite::Error> add_counts_function(sqlite::Connection& connection) {
    sqlite3* db = connection.handle();
    if (sqlite3_get_clientdata(db, kCountsFunction) != nullptr)
        return {};
    auto api = index::fts5_api_of(connection);
    if (!api)
        return std::unexpected(api.error());
    if (const int rc =
            (*api)->xCreateFunction(*api, kCountsFunction, nullptr, phrase_counts, nullptr);
        rc != SQLITE_OK)
        return std::unexpected(sqlite::Error{rc, rc, "lyrics ranking function not added"});
    sqlite3_set_clientdata(db, kCountsFunction, const_cast<char*>(&kCountsFunctionAdded), nullptr);
    return {};
}

sqlite::Error corrupt(std::string message) {
    return sqlite::Error{SQLITE_CORRUPT, SQLITE_CORRUPT_VTAB, std::move(message)};
}

// A matching row: its phrase counts, then its length and rank.
struct Match {
    std::int64_t id = 0;
    std::size_t counts = 0;  // where its counts start in `Matches::counts`
    double rank = 0.0;
};

struct Matches {
    std::int64_t rows = 0;    // the table's rows
    std::int64_t tokens = 0;  // the table's tokens
    std::vector<std::int64_t> phrase_hits;
    std::vector<Match> rows_matched;  // by track id
    std::vector<std::int64_t> counts;
};

std::expected<Matches, sqlite::Error> read_matches(sqlite::Connection& connection,
                                                   std::string_view match) {
    auto statement = connection.prepare(
        "SELECT rowid, zuno_lyrics_phrase_counts(lyrics_fts) FROM lyrics_fts\n"
        "WHERE lyrics_fts MATCH ?1");
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind(1, match); !bound)
        return std::unexpected(bound.error());
    Matches matches;
    std::size_t phrases = 0;
    for (;;) {
        auto more = statement->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            break;
        auto id = statement->int64_at(0);
        if (!id)
            return std::unexpected(id.error());
        auto blob = statement->blob_at(1);
        if (!blob)
            return std::unexpected(blob.error());
        const std::size_t values = blob->size() / sizeof(std::int64_t);
        if (matches.rows_matched.empty()) {
            if (values < 2 || values % 2 != 0)
                return std::unexpected(corrupt("lyrics phrase counts"));
            phrases = (values - 2) / 2;
            std::int64_t head[2];
            std::memcpy(head, blob->data(), sizeof head);
            matches.rows = head[0];
            matches.tokens = head[1];
            matches.phrase_hits.resize(phrases);
            std::memcpy(matches.phrase_hits.data(), blob->data() + sizeof head,
                        phrases * sizeof(std::int64_t));
        } else if (values != 2 + 2 * phrases) {
            return std::unexpected(corrupt("lyrics phrase counts"));
        }
        const std::size_t at = matches.counts.size();
        matches.counts.resize(at + phrases);
        std::memcpy(matches.counts.data() + at, blob->data() + (2 + phrases) * sizeof(std::int64_t),
                    phrases * sizeof(std::int64_t));
        matches.rows_matched.push_back({*id, at, 0.0});
    }
    if (phrases == 1)
        matches.phrase_hits[0] = static_cast<std::int64_t>(matches.rows_matched.size());
    if (!std::ranges::is_sorted(matches.rows_matched, {}, &Match::id))
        std::ranges::sort(matches.rows_matched, {}, &Match::id);
    return matches;
}

// The first number of a length row: the row's tokens in its one column.
std::optional<std::int64_t> first_varint(const std::vector<std::byte>& blob) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < blob.size() && i < 9; ++i) {
        const auto byte = static_cast<std::uint8_t>(blob[i]);
        if (i == 8)
            return static_cast<std::int64_t>((value << 8) | byte);
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

// A length row's tokens, or a corrupt-table error.
std::expected<std::int64_t, sqlite::Error> row_tokens(const sqlite::Statement& statement,
                                                      int column) {
    auto blob = statement.blob_at(column);
    if (!blob)
        return std::unexpected(blob.error());
    const auto tokens = first_varint(*blob);
    if (!tokens)
        return std::unexpected(corrupt("lyrics row length"));
    return *tokens;
}

// The tokens of each match, by position in `rows`: looked up one by one for a few matches, read
// in one pass over the span of their ids for many, where the lookups would cost more.
std::expected<std::vector<std::int64_t>, sqlite::Error> match_lengths(
    sqlite::Connection& connection, const std::vector<Match>& rows, std::int64_t table_rows) {
    std::vector<std::int64_t> lengths;
    lengths.reserve(rows.size());
    if (static_cast<std::int64_t>(rows.size()) * 8 < table_rows) {
        auto statement = connection.prepare("SELECT sz FROM lyrics_fts_docsize WHERE id = ?1");
        if (!statement)
            return std::unexpected(statement.error());
        for (const auto& row : rows) {
            statement->reset();
            if (auto bound = statement->bind_all(row.id); !bound)
                return std::unexpected(bound.error());
            auto found = statement->step();
            if (!found)
                return std::unexpected(found.error());
            if (!*found)
                return std::unexpected(corrupt("lyrics row without a length"));
            auto tokens = row_tokens(*statement, 0);
            if (!tokens)
                return std::unexpected(tokens.error());
            lengths.push_back(*tokens);
        }
        return lengths;
    }
    auto statement = connection.prepare(
        "SELECT id, sz FROM lyrics_fts_docsize WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_all(rows.front().id, rows.back().id); !bound)
        return std::unexpected(bound.error());
    while (lengths.size() < rows.size()) {
        auto more = statement->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            break;
        auto id = statement->int64_at(0);
        if (!id)
            return std::unexpected(id.error());
        const auto wanted = rows[lengths.size()].id;
        if (*id < wanted)
            continue;
        if (*id > wanted)
            break;
        auto tokens = row_tokens(*statement, 1);
        if (!tokens)
            return std::unexpected(tokens.error());
        lengths.push_back(*tokens);
    }
    if (lengths.size() != rows.size())
        return std::unexpected(corrupt("lyrics row without a length"));
    return lengths;
}

// Each match's rank as bm25 gives it.
std::expected<void, sqlite::Error> rank_matches(sqlite::Connection& connection, Matches& matches) {
    auto& rows = matches.rows_matched;
    auto lengths = match_lengths(connection, rows, matches.rows);
    if (!lengths)
        return std::unexpected(lengths.error());
    const std::size_t phrases = matches.phrase_hits.size();
    std::vector<double> idf(phrases);
    for (std::size_t p = 0; p < phrases; ++p)
        idf[p] = index::bm25_idf(matches.rows, matches.phrase_hits[p]);
    const double avgdl = static_cast<double>(matches.tokens) / static_cast<double>(matches.rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double norm = index::bm25_length_norm(static_cast<double>((*lengths)[i]), avgdl);
        double score = 0.0;
        for (std::size_t p = 0; p < phrases; ++p) {
            const auto f = static_cast<double>(matches.counts[rows[i].counts + p]);
            score += index::bm25_share(idf[p], f, norm);
        }
        rows[i].rank = -1.0 * score;
    }
    return {};
}

}  // namespace

std::expected<std::vector<std::int64_t>, sqlite::Error> ranked_lyrics_ids(
    sqlite::Connection& connection, std::string_view match, std::int64_t limit) {
    if (auto added = add_counts_function(connection); !added)
        return std::unexpected(added.error());
    auto matches = read_matches(connection, match);
    if (!matches)
        return std::unexpected(matches.error());
    auto& rows = matches->rows_matched;
    std::vector<std::int64_t> ids;
    if (rows.empty())
        return ids;
    if (auto ranked = rank_matches(connection, *matches); !ranked)
        return std::unexpected(ranked.error());
    const auto keep =
        std::min(rows.size(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 1)));
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(keep), rows.end(),
                      [](const Match& a, const Match& b) {
                          return a.rank != b.rank ? a.rank < b.rank : a.id < b.id;
                      });
    ids.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i)
        ids.push_back(rows[i].id);
    return ids;
}

}  // namespace zuno::store::lyrics_index
