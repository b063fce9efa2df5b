// The lyrics search index's statements: pending tracks, a track's row rewritten, the index
// emptied, searched and its pending tracks counted.
//
// Pending tracks (a lyrics row and no index row) are kept as rows of `lyrics_pending` by
// triggers on the lyrics and on the index's table of one small row per indexed track, so both the
// task's next tracks and the count the search asks for with every answer read that table alone.
// Each reader connection remembers its last count with the file's data version, and counts
// again only once anything was committed.
//
// The search ranks from the phrases' rows kept in memory (see `lyrics_cached_ranking.hpp`); a
// query that path does not answer ranks its matches through the index (see `lyrics_ranking.hpp`)
// and makes the snippets of the rows it keeps only.
#include "zuno/store/lyrics_search.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "lyrics/lyrics_cached_ranking.hpp"
#include "lyrics/lyrics_ranking.hpp"
#include "ops/operation.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kPendingCode = "DB_FIND_TRACK_BY_ID_FAILED";
constexpr std::string_view kIndexWriteCode = "DB_SAVE_TRACK_FAILED";
constexpr std::string_view kSearchCode = "DB_SEARCH_FAILED";
constexpr std::int64_t kMaxHits = 200;
// Under this key each reader connection remembers its last pending count.
constexpr std::string_view kPendingMemo = "lyrics pending count";

// (source, kind, content) of each row, in one order whatever order they came in.
using RowText = std::tuple<std::string, std::string, std::string>;

std::vector<RowText> sorted_texts(std::vector<RowText> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<RowText> texts_of(std::span<const StoredLyricsRow> rows) {
    std::vector<RowText> texts;
    texts.reserve(rows.size());
    for (const auto& row : rows) {
        texts.emplace_back(std::string(domain::lyrics_source_name(row.source)),
                           std::string(stored_lyrics_kind_name(row.kind)), row.content);
    }
    return sorted_texts(std::move(texts));
}

// The track's rows as they stand now, leaving out those of an unknown source or kind, as the
// read of a track's rows does.
std::expected<std::vector<RowText>, sqlite::Error> current_texts(sqlite::Connection& connection,
                                                                 std::int64_t track_id) {
    auto rows = sqlite::collect_rows(
        connection, "SELECT source, kind, content FROM lyrics WHERE track_id = ?1",
        sqlite::columns<std::string, std::string, std::string>(), track_id);
    if (!rows) {
        return std::unexpected(std::move(rows.error()));
    }
    std::erase_if(*rows, [](const RowText& row) {
        return !domain::lyrics_source_from_name(std::get<0>(row)) ||
               !stored_lyrics_kind_from_name(std::get<1>(row));
    });
    return sorted_texts(std::move(*rows));
}

// The index's state and the file's data version, read together in the connection's
// transaction: two such readings on one connection with the same data version have nothing
// committed by any other connection between them. Nothing when either cannot be read.
struct SeenState {
    std::string index;
    std::int64_t data_version = 0;
};

std::optional<SeenState> state_seen(sqlite::Connection& connection) {
    auto version =
        sqlite::one_value<std::int64_t>(connection, "PRAGMA data_version", "data version");
    auto index = lyrics_index::lyrics_index_state(connection);
    if (!version || !index) {
        return std::nullopt;
    }
    return SeenState{std::move(*index), *version};
}

// The same, in a read transaction of its own.
std::optional<SeenState> state_seen_now(sqlite::Connection& connection) {
    auto transaction = sqlite::Transaction::begin(connection);
    if (!transaction) {
        return std::nullopt;
    }
    return state_seen(connection);
}

}  // namespace

std::expected<std::vector<std::int64_t>, StoreError> pending_lyrics_track_ids(const Store& store,
                                                                              std::int64_t limit,
                                                                              std::int64_t after) {
    return ops::read(store, kPendingCode, [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(
            connection,
            "SELECT track_id FROM lyrics_pending WHERE track_id > ?2 ORDER BY track_id LIMIT ?1",
            sqlite::column<std::int64_t>(), limit, after);
    });
}

std::expected<LyricsIndexWrite, StoreError> write_lyrics_index_row(
    const Store& store, std::int64_t track_id, std::string_view text,
    std::span<const StoredLyricsRow> rows_read) {
    const auto expected = texts_of(rows_read);
    return ops::write(
        store, kIndexWriteCode,
        [&](sqlite::Connection& connection) -> std::expected<LyricsIndexWrite, sqlite::Error> {
            auto transaction =
                sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction) {
                return std::unexpected(std::move(transaction.error()));
            }
            auto now = current_texts(connection, track_id);
            if (!now) {
                return std::unexpected(std::move(now.error()));
            }
            if (*now != expected) {
                return LyricsIndexWrite::RowsChanged;
            }
            const auto before = store.lyrics_ranks ? state_seen(connection) : std::nullopt;
            if (auto removed = connection.run("DELETE FROM lyrics_fts WHERE rowid = ?1", track_id);
                !removed) {
                return std::unexpected(std::move(removed.error()));
            }
            auto added = connection.run(
                "INSERT INTO lyrics_fts (rowid, text)\n"
                "SELECT ?1, ?2 WHERE EXISTS (SELECT 1 FROM lyrics WHERE track_id = ?1)",
                track_id, text);
            if (!added) {
                return std::unexpected(std::move(added.error()));
            }
            if (auto committed = transaction->commit(); !committed) {
                return std::unexpected(std::move(committed.error()));
            }
            // The search's kept rows move on with this one row read again, when nothing but
            // this commit came between the two states.
            if (before) {
                if (const auto after = state_seen_now(connection);
                    after && after->data_version == before->data_version) {
                    store.lyrics_ranks->note_rewrite(before->index, after->index, track_id);
                }
            }
            return LyricsIndexWrite::Written;
        });
}

std::expected<void, StoreError> clear_lyrics_index(const Store& store) {
    return ops::write(store, kIndexWriteCode, [](sqlite::Connection& connection) {
        return connection.run("DELETE FROM lyrics_fts");
    });
}

std::expected<std::vector<LyricsIndexHit>, StoreError> search_lyrics_index(const Store& store,
                                                                           std::string_view match,
                                                                           std::int64_t limit) {
    const std::int64_t clamped = std::clamp<std::int64_t>(limit, 1, kMaxHits);
    using Hits = std::expected<std::vector<LyricsIndexHit>, sqlite::Error>;
    return ops::read(store, kSearchCode, [&](sqlite::Connection& connection) -> Hits {
        if (store.lyrics_ranks) {
            if (auto hits = lyrics_index::cached_lyrics_hits(connection, *store.lyrics_ranks, match,
                                                             clamped, kLyricsSnippetTokens))
                return std::move(*hits);
        }
        auto transaction = sqlite::Transaction::begin(connection);
        if (!transaction)
            return std::unexpected(std::move(transaction.error()));
        auto hits =
            lyrics_index::ranked_lyrics_hits(connection, match, clamped, kLyricsSnippetTokens);
        if (!hits)
            return hits;
        if (auto ended = transaction->commit(); !ended)
            return std::unexpected(std::move(ended.error()));
        return hits;
    });
}

std::expected<std::int64_t, StoreError> count_pending_lyrics(const Store& store) {
    return ops::read(
        store, kPendingCode,
        [](sqlite::Connection& connection) -> std::expected<std::int64_t, sqlite::Error> {
            // The data version and the count are read in one transaction, so they belong to the
            // same state of the file.
            auto transaction = sqlite::Transaction::begin(connection);
            if (!transaction) {
                return std::unexpected(std::move(transaction.error()));
            }
            auto version =
                sqlite::one_value<std::int64_t>(connection, "PRAGMA data_version", "data version");
            if (!version) {
                return std::unexpected(std::move(version.error()));
            }
            const bool may_remember = connection.is_read_only();
            if (auto known = connection.remembered(kPendingMemo, *version); known && may_remember) {
                return *known;
            }
            auto count = sqlite::one_value<std::int64_t>(
                connection, "SELECT COUNT(*) FROM lyrics_pending", "the pending count");
            if (!count) {
                return std::unexpected(std::move(count.error()));
            }
            if (auto ended = transaction->commit(); !ended) {
                return std::unexpected(std::move(ended.error()));
            }
            if (may_remember) {
                connection.remember(kPendingMemo, *version, *count);
            }
            return *count;
        });
}

}  // namespace zuno::store
