// The summary that completes a playlist row: the snapshot flag, the figures of a live smart
// playlist's current matches, and the covers of the 2×2 mosaic.
#include <algorithm>
#include <utility>

#include "index/current_snapshot.hpp"
#include "index/smart_matches.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "playlists/playlist_row_decode.hpp"
#include "playlists/playlist_rows_sql.hpp"
#include "playlists/stored_row_read.hpp"
#include "query/bind_builder.hpp"
#include "smart/smart_query.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/stored_rules.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kSummaryReadFailed = "DB_PLAYLISTS_READ_FAILED";

// The join drops items whose track row is gone, and a NULL cover becomes the empty text. LIMIT
// counts rows, not distinct covers, so a long run of tracks from one album can leave the mosaic
// with fewer covers than it has places.
constexpr std::string_view kItemCovers =
    "SELECT COALESCE(t.cover_hash, '') FROM playlist_items i JOIN tracks t ON t.id = i.track_id "
    "WHERE i.playlist_id = ?1 ORDER BY i.position, i.id LIMIT ?2";

// The first four distinct non-empty texts, in order.
std::vector<std::string> mosaic_covers(std::vector<std::string> texts) {
    std::vector<std::string> covers;
    for (auto& text : texts) {
        // Texts after the last place are not examined. For example "a", "", "a", "b" gives "a",
        // "b": blanks and repeats take no place.
        if (covers.size() == kPlaylistCovers)
            break;
        if (text.empty() || std::ranges::find(covers, text) != covers.end())
            continue;
        covers.push_back(std::move(text));
    }
    return covers;
}

// The rules of a smart row whose two texts are present and read back; none otherwise.
std::optional<domain::SmartRules> readable_rules(const PlaylistRow& row) {
    // A manual row, a NULL text and a failed parse all give none, so callers can't tell them apart
    // and complete such a row from its stored items instead of failing.
    if (!row.smart || !row.rules_json || !row.sort_json)
        return std::nullopt;
    auto rules = deserialize_stored_rules(*row.rules_json, *row.sort_json);
    if (!rules)
        return std::nullopt;
    return std::move(*rules);
}

// For a caller that already holds a connection; the overload taking a store below opens a read
// around it.
std::expected<std::vector<std::string>, sqlite::Error> item_cover_texts_on(
    sqlite::Connection& connection, std::int64_t playlist_id) {
    return sqlite::collect_rows(connection, kItemCovers, sqlite::column<std::string>(0),
                                playlist_id, kPlaylistCoverRows);
}

std::expected<std::vector<std::string>, StoreError> item_cover_texts(const Store& store,
                                                                     std::int64_t playlist_id) {
    return ops::read(store, kSummaryReadFailed, [&](sqlite::Connection& connection) {
        return item_cover_texts_on(connection, playlist_id);
    });
}

// The covers of the first `rows` matches from the catalogue index, when it is current and holds
// the document's rule kinds, and no commit lands while their rows are read.
std::optional<std::vector<std::string>> indexed_cover_texts(const Store& store,
                                                            const domain::SmartRules& rules,
                                                            std::int64_t now_ms,
                                                            std::int64_t rows) {
    // Here none means that the index can't answer and the caller has to query, never that the read
    // failed for good.
    const auto snapshot = index::current_snapshot(store);
    if (!snapshot)
        return std::nullopt;
    auto ids = index::indexed_smart_ids(*snapshot, rules, now_ms, 0, rows, rows);
    if (!ids)
        return std::nullopt;
    std::vector<std::string> texts;
    // No matches is a full answer, so an empty list is returned and the caller does not query
    // again.
    if (ids->empty())
        return texts;
    auto found = track_rows_by_ids(store, *ids);
    // Ids come from the snapshot but covers from the database, so both must describe the same
    // state. A row missing for some id, or a snapshot replaced in the meantime, discards the
    // result.
    if (!found || found->size() != ids->size() || index::current_snapshot(store) != snapshot)
        return std::nullopt;
    texts.reserve(found->size());
    for (auto& row : *found)
        texts.push_back(std::move(row.cover_hash));
    return texts;
}

// The covers read of a live smart playlist's first matches: at most 64 and at most its own limit.
std::int64_t cover_rows(const domain::SmartRules& rules) {
    // A limit of 10 reads 10 rows, and one of 200 stops at the cover maximum. Reading past the
    // playlist's own limit would show covers of tracks that are not in it.
    std::int64_t rows = kPlaylistCoverRows;
    if (rules.sort.limit)
        rows = std::min<std::int64_t>(rows, *rules.sort.limit);
    return rows;
}

// The totals and the covers of a live smart playlist from one pass over the catalogue index,
// when it is current, holds the document's rule kinds, and no commit lands while the rows are
// read.
std::optional<std::pair<SmartTotals, std::vector<std::string>>> indexed_totals_and_covers(
    const Store& store, const domain::SmartRules& rules, std::int64_t now_ms) {
    // Rules that fail validation are not tried on the index; the caller goes on to its separate
    // reads of totals and covers.
    if (!domain::validate_rules(rules))
        return std::nullopt;
    const auto snapshot = index::current_snapshot(store);
    if (!snapshot)
        return std::nullopt;
    const std::int64_t rows = cover_rows(rules);
    auto found = index::indexed_smart_totals_and_ids(*snapshot, rules, now_ms, 0, rows, rows);
    if (!found)
        return std::nullopt;
    std::vector<std::string> texts;
    // Without matches there is no row to read, and the totals are returned with no covers.
    // Otherwise the snapshot is checked again after the read, as for the covers alone.
    if (!found->ids.empty()) {
        auto read = track_rows_by_ids(store, found->ids);
        if (!read || read->size() != found->ids.size() ||
            index::current_snapshot(store) != snapshot)
            return std::nullopt;
        texts.reserve(read->size());
        for (auto& row : *read)
            texts.push_back(std::move(row.cover_hash));
    }
    return std::pair{found->totals, std::move(texts)};
}

// The covers of a live smart playlist's first matches, at most 64 and at most its own limit.
std::expected<std::vector<std::string>, StoreError> match_cover_texts(
    const Store& store, const domain::SmartRules& rules, std::int64_t now_ms) {
    const std::int64_t rows = cover_rows(rules);
    // The index is tried first; the query built below runs when it gives none.
    if (auto texts = indexed_cover_texts(store, rules, now_ms, rows))
        return std::move(*texts);
    const auto scan = smart::scan_for_order(rules.sort.by);
    // The driver chosen here shapes the query and is also passed to the ordering below. Both have
    // to use the same one, or the ORDER BY would be written for a different access path.
    const smart::SmartAccess access{
        .scan = scan, .driver = smart::smart_driver(rules, scan), .index = {}};
    SqlBuilder sql;
    smart::build_smart_query(sql, "COALESCE(t.cover_hash, '')", rules, now_ms, false, access);
    sql.push(" ORDER BY ")
        .push(smart::smart_playlist_order(rules.sort.by, rules.sort.dir, access.driver))
        .push(" LIMIT ")
        .push_bind(rows);
    return ops::read(store, kSummaryReadFailed,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::vector<std::string>, sqlite::Error> {
                         auto statement = query::prepare_built(connection, sql);
                         if (!statement)
                             return std::unexpected(statement.error());
                         return sqlite::collect_rows(*statement, sqlite::column<std::string>(0));
                     });
}

// Copies the stored fields and leaves the snapshot flag false and the covers empty; one of the two
// functions below fills in what applies. The counts copied here are those of the stored items.
PlaylistSummary summary_of(const PlaylistRow& row) {
    return PlaylistSummary{.id = row.id,
                           .name = row.name,
                           .description = row.description,
                           .smart = row.smart,
                           .snapshot = false,
                           .folder_id = row.folder_id,
                           .pinned = row.pinned,
                           .track_count = row.track_count,
                           .unavailable_count = row.unavailable_count,
                           .duration_ms = row.duration_ms,
                           .cover_hashes = {},
                           .created_at = row.created_at,
                           .updated_at = row.updated_at};
}

// The row's counts describe stored items, which say nothing about what a live playlist matches
// now, so they are replaced by the totals. The snapshot flag stays false.
PlaylistSummary live_summary(PlaylistSummary summary, const SmartTotals& totals,
                             std::vector<std::string> texts) {
    summary.track_count = totals.tracks;
    summary.duration_ms = totals.duration_ms;
    summary.unavailable_count = 0;
    summary.cover_hashes = mosaic_covers(std::move(texts));
    return summary;
}

// A manual playlist, a snapshot or a smart row whose rules do not read, completed from its
// stored items' covers.
PlaylistSummary stored_items_summary(PlaylistSummary summary, bool readable_rules,
                                     std::vector<std::string> texts) {
    // Live playlists do not get here, so readable rules mean a smart playlist that is not live: a
    // snapshot. For a manual playlist or unreadable rules the flag is false.
    summary.snapshot = readable_rules;
    summary.cover_hashes = mosaic_covers(std::move(texts));
    return summary;
}

std::expected<PlaylistSummary, StoreError> stored_summary(const Store& store,
                                                          const PlaylistRow& row,
                                                          PlaylistSummary summary,
                                                          bool readable_rules) {
    auto texts = item_cover_texts(store, row.id);
    if (!texts)
        return std::unexpected(std::move(texts.error()));
    return stored_items_summary(std::move(summary), readable_rules, std::move(*texts));
}

}  // namespace

// Reads the row and its covers on the caller's connection, without opening a read of its own. None
// has two meanings: no such playlist, or a live smart one, whose figures must come from its
// matches. A caller can't take it as proof that the playlist is gone.
std::expected<std::optional<PlaylistSummary>, sqlite::Error> playlists::stored_playlist_row_on(
    sqlite::Connection& connection, std::int64_t playlist_id) {
    const std::string sql = playlist_rows_sql(PlaylistRowsScope::One);
    auto row = sqlite::optional_row(connection, sql, &playlist_row_from_db, playlist_id);
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::optional<PlaylistSummary>{};
    // As `playlist_summary` completes a row that is not a live smart playlist.
    const auto rules = readable_rules(**row);
    if (rules && rules->sort.live)
        return std::optional<PlaylistSummary>{};
    auto texts = item_cover_texts_on(connection, playlist_id);
    if (!texts)
        return std::unexpected(texts.error());
    return std::optional<PlaylistSummary>(
        stored_items_summary(summary_of(**row), rules.has_value(), std::move(*texts)));
}

std::expected<PlaylistSummary, StoreError> playlist_summary(const Store& store,
                                                            const PlaylistRow& row,
                                                            const SmartClock& clock) {
    return playlist_summary(store, row, clock, std::nullopt);
}

// Completes a row along one of two paths: live smart playlists take totals and covers from their
// current matches, the rest keep their stored counts and add covers from their items. Totals
// passed in `known` are used as they are, and for a row that is not live they are ignored.
std::expected<PlaylistSummary, StoreError> playlist_summary(
    const Store& store, const PlaylistRow& row, const SmartClock& clock,
    const std::optional<SmartTotals>& known) {
    PlaylistSummary summary = summary_of(row);
    const auto rules = readable_rules(row);
    if (rules && rules->sort.live) {
        // The combined index pass would count the totals again, so it is tried only when they are
        // not known. If it gives none, totals and covers are read separately below.
        if (!known) {
            // An empty clock is allowed and means the system time.
            const std::int64_t now_ms = clock ? clock() : ops::now_unix_ms();
            if (auto found = indexed_totals_and_covers(store, *rules, now_ms))
                return live_summary(std::move(summary), found->first, std::move(found->second));
        }
        auto totals = known ? std::expected<SmartTotals, StoreError>(*known)
                            : smart_playlist_totals(store, *rules, clock);
        if (!totals)
            return std::unexpected(std::move(totals.error()));
        auto texts = match_cover_texts(store, *rules, clock ? clock() : ops::now_unix_ms());
        if (!texts)
            return std::unexpected(std::move(texts.error()));
        return live_summary(std::move(summary), *totals, std::move(*texts));
    }
    return stored_summary(store, row, std::move(summary), rules.has_value());
}

// Gives the same summary as `playlist_summary`, but reads the covers before asking for the totals,
// so that totals which become ready elsewhere during that read can still be used. If none are
// offered, they are counted here.
std::expected<PlaylistSummary, StoreError> playlist_summary_covers_first(
    const Store& store, const PlaylistRow& row, const SmartClock& clock,
    const std::function<std::optional<SmartTotals>()>& totals_read_elsewhere) {
    PlaylistSummary summary = summary_of(row);
    const auto rules = readable_rules(row);
    if (rules && rules->sort.live) {
        auto texts = match_cover_texts(store, *rules, clock ? clock() : ops::now_unix_ms());
        // Called for live playlists only, and even when the covers have failed. An empty function
        // would throw here, unlike an empty clock.
        const auto known = totals_read_elsewhere();
        auto totals = known ? std::expected<SmartTotals, StoreError>(*known)
                            : smart_playlist_totals(store, *rules, clock);
        // The totals' failure first, as when they are read before the covers.
        if (!totals)
            return std::unexpected(std::move(totals.error()));
        if (!texts)
            return std::unexpected(std::move(texts.error()));
        return live_summary(std::move(summary), *totals, std::move(*texts));
    }
    return stored_summary(store, row, std::move(summary), rules.has_value());
}

// Counts many live playlists at once: from the index where it can answer, the rest in one shared
// read. The map holds just the rows that were counted; manual playlists, snapshots and rules that
// are unreadable or invalid are absent. A missing id therefore means "not counted here", not zero
// tracks.
std::expected<std::unordered_map<std::int64_t, SmartTotals>, StoreError> live_totals_read_together(
    const Store& store, std::span<const PlaylistRow> rows, const SmartClock& clock) {
    std::vector<std::int64_t> ids;
    std::vector<domain::SmartRules> documents;
    std::unordered_map<std::int64_t, SmartTotals> by_id;
    // The documents the catalogue index holds are counted from it, on one clock reading.
    const auto snapshot = index::current_snapshot(store);
    const std::int64_t now_ms = clock ? clock() : ops::now_unix_ms();
    // The shared read gets the same instant as the index, so rules relative to the present are
    // judged alike for each row, whichever way it is counted.
    const SmartClock pinned = [now_ms] { return now_ms; };
    for (const auto& row : rows) {
        auto rules = readable_rules(row);
        if (!rules || !rules->sort.live || !domain::validate_rules(*rules))
            continue;
        if (snapshot)
            if (const auto totals = index::indexed_smart_totals(*snapshot, *rules, now_ms)) {
                by_id.emplace(row.id, *totals);
                continue;
            }
        // Rules with a limit are counted from the index or not at all; they do not join the shared
        // read.
        if (rules->sort.limit)
            continue;
        // Both lists grow together, so position i names the same playlist in `ids`, in `documents`
        // and in the totals returned for them.
        ids.push_back(row.id);
        documents.push_back(std::move(*rules));
    }
    if (documents.empty())
        return by_id;
    // The pointers are taken once `documents` is complete, because a later push_back could move
    // its elements and leave them dangling.
    std::vector<const domain::SmartRules*> pointers;
    for (const auto& rules : documents)
        pointers.push_back(&rules);
    auto totals = smart_totals_read_together(*store.reader, pointers, pinned);
    if (!totals)
        return std::unexpected(std::move(totals.error()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A document without a total is left out of the map rather than entered as zero.
        if ((*totals)[i])
            by_id.emplace(ids[i], *(*totals)[i]);
    }
    return by_id;
}

}  // namespace zuno::store
