// The `tracks` row of a saved track. Every value is bound by the name of the column it fills, so
// the SQL's value list reads as its column list and no two values can trade places unseen. The id
// is bound as NULL (the engine picks it) unless the save chose it beforehand. A known row whose
// indexed columns stay as they are is updated in its other columns only.
#include "lib/sqlite/rows.hpp"
#include "tracks/stored_dir.hpp"
#include "tracks/upsert_steps.hpp"

namespace zuno::store::tracks {
namespace {

// The upsert in three pieces: the column list, the value list and the conflict clause.
constexpr std::string_view kTrackRowColumns =
    "INSERT INTO tracks ( id, root_id, path, rel_path, file_key, size_bytes, mtime_ms, title, "
    "album_id, disc_no, disc_total, track_no, track_total, year, genre_text, composer, comment, "
    "duration_ms, cover_hash, added_at, updated_at, missing_since, sort_title, date_text, bpm, "
    "compilation, codec, container, bitrate_kbps, sample_rate_hz, bit_depth, channels, "
    "rg_track_gain_db, rg_track_peak, rg_album_gain_db, rg_album_peak, mb_recording_id, "
    "mb_track_id, mb_release_id, isrc, has_embedded_lyrics, dir, cue_start_ms, cue_end_ms";
constexpr std::string_view kTrackRowValues =
    " )\n VALUES ( :id, :root_id, :path, :rel_path, :file_key, :size_bytes, :mtime_ms, :title, "
    ":album_id, :disc_no, :disc_total, :track_no, :track_total, :year, :genre_text, :composer, "
    ":comment, :duration_ms, :cover_hash, :now, :now, NULL, :sort_title, :date_text, :bpm, "
    ":compilation, :codec, :container, :bitrate_kbps, :sample_rate_hz, :bit_depth, :channels, "
    ":rg_track_gain_db, :rg_track_peak, :rg_album_gain_db, :rg_album_peak, :mb_recording_id, "
    ":mb_track_id, :mb_release_id, :isrc, :has_embedded_lyrics, "
    ":dir, :cue_start_ms, :cue_end_ms";
// Closes the values list, after the row's values or after its shown texts' values.
constexpr std::string_view kTrackRowValuesEnd = " )";
constexpr std::string_view kTrackRowConflict =
    "\n ON CONFLICT(path) DO UPDATE SET root_id = excluded.root_id, rel_path = "
    "excluded.rel_path, file_key = COALESCE(excluded.file_key, tracks.file_key), size_bytes = "
    "excluded.size_bytes, mtime_ms = excluded.mtime_ms, title = excluded.title, album_id = "
    "excluded.album_id, disc_no = excluded.disc_no, disc_total = excluded.disc_total, track_no = "
    "excluded.track_no, track_total = excluded.track_total, year = excluded.year, genre_text = "
    "excluded.genre_text, composer = excluded.composer, comment = excluded.comment, duration_ms = "
    "excluded.duration_ms, cover_hash = excluded.cover_hash, updated_at = excluded.updated_at, "
    "missing_since = NULL, root_offline = 0, sort_title = excluded.sort_title, date_text = "
    "excluded.date_text, bpm = excluded.bpm, compilation = excluded.compilation, codec = "
    "excluded.codec, container = excluded.container, bitrate_kbps = excluded.bitrate_kbps, "
    "sample_rate_hz = excluded.sample_rate_hz, bit_depth = excluded.bit_depth, channels = "
    "excluded.channels, rg_track_gain_db = excluded.rg_track_gain_db, rg_track_peak = "
    "excluded.rg_track_peak, rg_album_gain_db = excluded.rg_album_gain_db, rg_album_peak = "
    "excluded.rg_album_peak, mb_recording_id = excluded.mb_recording_id, mb_track_id = "
    "excluded.mb_track_id, mb_release_id = excluded.mb_release_id, isrc = excluded.isrc, "
    "has_embedded_lyrics = excluded.has_embedded_lyrics, dir = excluded.dir, cue_start_ms = "
    "excluded.cue_start_ms, cue_end_ms = excluded.cue_end_ms RETURNING id";

// The shown texts of a row inserted after its links: the main artists' names as the link
// triggers join them, and the album's title as the insert trigger writes it.
constexpr std::string_view kShownTextColumns = ", artist_text, album_title";
constexpr std::string_view kShownTextValues =
    ", COALESCE(( SELECT group_concat(name, ', ') FROM ( SELECT a.name AS name FROM track_artists "
    "ta JOIN artists a ON a.id = ta.artist_id WHERE ta.track_id = :id AND ta.role = 'main' ORDER "
    "BY ta.position, a.id ) ), ''), COALESCE((SELECT al.title FROM albums al WHERE al.id = "
    ":album_id), '')";

const std::string& upsert_sql() {
    static const std::string sql = std::string(kTrackRowColumns) + std::string(kTrackRowValues) +
                                   std::string(kTrackRowValuesEnd) + std::string(kTrackRowConflict);
    return sql;
}

// A new row under the id it was given, for a path the save has just found without a row: the
// upsert's conflict clause could not apply, and the id needs no reading back.
const std::string& insert_after_links_sql() {
    static const std::string sql = std::string(kTrackRowColumns) + std::string(kShownTextColumns) +
                                   std::string(kTrackRowValues) + std::string(kShownTextValues) +
                                   std::string(kTrackRowValuesEnd);
    return sql;
}

// The same save for a row whose indexed and trigger-watched columns would all stay as they are
// (a rescan of an unchanged file that was only touched): only the other columns are written, so
// no index entry is rewritten and no trigger fires. The row ends exactly as the upsert leaves it;
// when any of those columns would change it matches no row and the upsert runs instead.
constexpr std::string_view kTouchUnchangedRow =
    "UPDATE tracks SET rel_path = :rel_path, size_bytes = :size_bytes, mtime_ms = :mtime_ms, "
    "disc_total = :disc_total, track_total = :track_total, genre_text = :genre_text, comment = "
    ":comment, cover_hash = :cover_hash, updated_at = :now, sort_title = :sort_title, date_text = "
    ":date_text, bpm = :bpm, compilation = :compilation, codec = :codec, container = :container, "
    "bitrate_kbps = :bitrate_kbps, sample_rate_hz = :sample_rate_hz, bit_depth = :bit_depth, "
    "channels = :channels, rg_track_gain_db = :rg_track_gain_db, rg_track_peak = :rg_track_peak, "
    "rg_album_gain_db = :rg_album_gain_db, rg_album_peak = :rg_album_peak, mb_recording_id = "
    ":mb_recording_id, mb_track_id = :mb_track_id, mb_release_id = :mb_release_id, isrc = :isrc, "
    "has_embedded_lyrics = :has_embedded_lyrics, cue_start_ms = :cue_start_ms, cue_end_ms = "
    ":cue_end_ms\n"
    " WHERE path = :path AND root_id = :root_id AND file_key IS COALESCE(:file_key, file_key) "
    "AND title = :title AND album_id IS :album_id AND disc_no IS :disc_no AND track_no IS "
    ":track_no AND year IS :year AND composer IS :composer AND duration_ms = :duration_ms AND "
    "missing_since IS NULL AND root_offline = 0 AND dir IS :dir RETURNING id";

std::optional<std::int64_t> widen(std::optional<std::uint32_t> value) {
    if (!value)
        return std::nullopt;
    return std::int64_t{*value};
}

std::int64_t flag(bool value) {
    return value ? 1 : 0;
}

// Calls `use` with every value of the row bound by its column's name, the id aside.
template <class Use>
auto with_row_values(const TrackUpsert& u, std::optional<std::int64_t> album_id, std::int64_t now,
                     Use&& use) {
    using sqlite::named;
    const auto& x = u.extras;
    const auto cue_start = x.cue ? std::optional<std::int64_t>(x.cue->cue_start_ms) : std::nullopt;
    const auto cue_end = x.cue ? std::optional<std::int64_t>(x.cue->cue_end_ms) : std::nullopt;
    return use(
        named("root_id", u.root_id), named("path", u.path), named("rel_path", u.rel_path),
        named("file_key", u.file_key), named("size_bytes", u.size_bytes),
        named("mtime_ms", u.mtime_ms), named("title", u.title), named("album_id", album_id),
        named("disc_no", stored_tag_number(u.disc_no)),
        named("disc_total", stored_tag_number(u.disc_total)),
        named("track_no", stored_tag_number(u.track_no)),
        named("track_total", stored_tag_number(u.track_total)),
        named("year", stored_tag_number(u.year)),
        named("genre_text", trimmed_or_absent(u.genre_text)), named("composer", u.composer),
        named("comment", u.comment), named("duration_ms", u.duration_ms),
        named("cover_hash", trimmed_or_absent(u.cover_hash)), named("now", now),
        named("sort_title", trimmed_or_absent(x.sort_title)),
        named("date_text", trimmed_or_absent(x.date_text)), named("bpm", x.bpm),
        named("compilation", flag(x.compilation)), named("codec", x.codec),
        named("container", x.container), named("bitrate_kbps", widen(x.bitrate_kbps)),
        named("sample_rate_hz", widen(x.sample_rate_hz)), named("bit_depth", widen(x.bit_depth)),
        named("channels", widen(x.channels)), named("rg_track_gain_db", x.rg_track_gain_db),
        named("rg_track_peak", x.rg_track_peak), named("rg_album_gain_db", x.rg_album_gain_db),
        named("rg_album_peak", x.rg_album_peak), named("mb_recording_id", x.mb_recording_id),
        named("mb_track_id", x.mb_track_id), named("mb_release_id", x.mb_release_id),
        named("isrc", x.isrc), named("has_embedded_lyrics", flag(x.has_embedded_lyrics)),
        named("dir", stored_dir(u.path)), named("cue_start_ms", cue_start),
        named("cue_end_ms", cue_end));
}

// The id of the row the narrow update wrote, or nothing when it matched none.
std::expected<std::optional<std::int64_t>, sqlite::Error> touch_unchanged_row(
    SaveContext& context, const TrackUpsert& u, std::optional<std::int64_t> album_id,
    std::int64_t now) {
    auto statement = with_row_values(u, album_id, now, [&](const auto&... values) {
        return context.statements.query_named(kTouchUnchangedRow, values...);
    });
    if (!statement)
        return std::unexpected(statement.error());
    const sqlite::ResetOnExit reset(**statement);
    return sqlite::optional_row(**statement, sqlite::column<std::int64_t>(0));
}

}  // namespace

std::expected<std::int64_t, sqlite::Error> write_track_row(SaveContext& context,
                                                           const TrackUpsert& u,
                                                           std::optional<std::int64_t> album_id,
                                                           std::int64_t now,
                                                           std::optional<std::int64_t> new_id) {
    if (!new_id && context.narrow_touch_updates) {
        auto touched = touch_unchanged_row(context, u, album_id, now);
        if (!touched)
            return std::unexpected(touched.error());
        if (*touched)
            return **touched;
    }
    if (new_id && context.links_before_new_rows) {
        // A row written after its links carries its shown texts from the start.
        auto inserted = with_row_values(u, album_id, now, [&](const auto&... values) {
            return context.statements.run_named(insert_after_links_sql(),
                                                sqlite::named("id", new_id), values...);
        });
        if (!inserted)
            return std::unexpected(inserted.error());
        if (!context.search_rows_at_end)
            context.lookup_list_ids.push_back(*new_id);
        return *new_id;
    }
    auto statement = with_row_values(u, album_id, now, [&](const auto&... values) {
        return context.statements.query_named(upsert_sql(), sqlite::named("id", new_id), values...);
    });
    if (!statement)
        return std::unexpected(statement.error());
    const sqlite::ResetOnExit reset(**statement);
    auto id = sqlite::one_value<std::int64_t>(**statement, "the track upsert gave no id");
    // The full upsert may change what the lookup lists read (the title, a missing or offline
    // track back); the save's end brings them up to date. A new row written after its links
    // under `search_rows_at_end` is listed for its search rows, and comes up to date with them.
    if (id && !(new_id && context.search_rows_at_end))
        context.lookup_list_ids.push_back(*id);
    return id;
}

}  // namespace zuno::store::tracks
