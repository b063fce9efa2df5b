#include <limits>

#include "catalog/albums.hpp"
#include "lib/sqlite/rows.hpp"
#include "lyrics/insert_lyrics_row.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "overrides/override_store.hpp"
#include "tracks/lookup_lists.hpp"
#include "tracks/pending_search_rows.hpp"
#include "tracks/upsert_steps.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::tracks {

namespace {

constexpr std::string_view kSaveCode = "DB_SAVE_TRACK_FAILED";

template <class T>
using Result = std::expected<T, sqlite::Error>;

namespace text = domain::text;

// The folder of a path with its trailing separator; empty without one.
std::string folder_of(const std::string& path) {
    const auto last = path.find_last_of("/\\");
    return last == std::string::npos ? std::string{} : path.substr(0, last + 1);
}

std::optional<std::uint32_t> unsigned_tag(std::optional<std::int32_t> value) {
    if (!value || *value < 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// The album the track belongs to after the album grouping, with its album artist.
struct TrackAlbum {
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> album_artist_id;
};

// The album the tags name, found or made by the album grouping.
Result<TrackAlbum> group_album(SaveContext& context, const TrackUpsert& u) {
    catalog::AlbumGroupingInput grouping;
    if (auto year = stored_tag_number(u.year))
        grouping.year = static_cast<std::int32_t>(*year);
    grouping.album_title = u.album;
    grouping.folder = folder_of(u.path);
    grouping.album_artist_tag = trimmed_or_absent(u.album_artist);
    grouping.artist_text = trimmed_or_absent(u.artist);
    grouping.compilation = u.extras.compilation;
    grouping.saved_track_path = u.path;
    auto album = catalog::regroup_track_album(context.statements, grouping, &context.names);
    if (!album)
        return std::unexpected(album.error());
    if (!*album)
        return TrackAlbum{};
    return TrackAlbum{(*album)->album_id, (*album)->album_artist_id};
}

// A rating from the tags, from 1 to 10 half stars, unless the track has one already.
Result<void> write_tag_rating(SaveContext& context, std::int64_t track_id, const TrackUpsert& u,
                              std::int64_t now) {
    const auto& rating = u.extras.rating;
    if (!rating || *rating < 1 || *rating > 10)
        return {};
    return context.statements.run(
        "INSERT OR IGNORE INTO ratings (track_id, stars, updated_at) VALUES (?1, ?2, ?3)", track_id,
        std::int64_t{*rating}, now);
}

// The sort names the tags give, each written only where none is set yet.
Result<void> write_sort_names(SaveContext& context, const TrackUpsert& u,
                              const std::vector<std::int64_t>& main_ids, const TrackAlbum& album) {
    auto& s = context.statements;
    const auto& x = u.extras;
    if (auto sort = trimmed_or_absent(x.artist_sort); sort && main_ids.size() == 1) {
        if (auto done = catalog::set_artist_sort_name(s, *sort, main_ids.front()); !done)
            return done;
    }
    if (auto sort = trimmed_or_absent(x.album_artist_sort); sort && album.album_artist_id) {
        if (auto done = catalog::set_artist_sort_name(s, *sort, *album.album_artist_id); !done)
            return done;
    }
    if (auto sort = trimmed_or_absent(x.album_sort); sort && album.id) {
        return s.run("UPDATE albums SET sort_title = ?1 WHERE id = ?2 AND sort_title IS NULL",
                     *sort, *album.id);
    }
    return {};
}

overrides::FileTags file_tags_of(const TrackUpsert& u) {
    overrides::FileTags tags;
    tags.title = u.title;
    tags.sort_title = u.extras.sort_title;
    tags.artist = u.artist;
    tags.artists = u.extras.artists;
    tags.album = u.album;
    tags.album_artist = u.album_artist;
    tags.year = stored_tag_number(u.year);
    tags.genres = u.extras.genres;
    tags.genre_text = u.genre_text;
    tags.track_no = stored_tag_number(u.track_no);
    tags.disc_no = stored_tag_number(u.disc_no);
    tags.compilation = u.extras.compilation;
    return tags;
}

// The user's overrides laid over the tags just written, and the album the track
// ends up in (the overrides may have moved it).
Result<std::optional<std::int64_t>> reapply_overrides(SaveContext& context, std::int64_t track_id,
                                                      const TrackUpsert& u,
                                                      std::optional<std::int64_t> album_id) {
    auto had_overrides =
        overrides::reapply(context.statements, track_id, file_tags_of(u), &context.names);
    if (!had_overrides)
        return std::unexpected(had_overrides.error());
    if (!*had_overrides)
        return album_id;
    return sqlite::one_value<std::optional<std::int64_t>>(
        context.statements, "SELECT album_id FROM tracks WHERE id = ?1",
        "the saved track is missing", track_id);
}

// The id the engine would give a row inserted now (one above the largest, 1 in an empty
// table), for a path that no row has yet; nothing when the path has a row or the largest id is
// the top of the range (the engine then picks one at random). The largest id is read on the
// save's first new row only; the save counts up from it.
Result<std::optional<std::int64_t>> coming_track_id(SaveContext& context, const TrackUpsert& u) {
    auto known = sqlite::optional_row(context.statements, "SELECT id FROM tracks WHERE path = ?1",
                                      sqlite::column<std::int64_t>(0), u.path);
    if (!known)
        return std::unexpected(known.error());
    if (*known)
        return std::optional<std::int64_t>{};
    if (context.next_track_id)
        return context.next_track_id;
    auto largest = sqlite::one_value<std::optional<std::int64_t>>(
        context.statements, "SELECT MAX(id) FROM tracks", "no largest track id");
    if (!largest)
        return std::unexpected(largest.error());
    if (!*largest)
        return std::optional<std::int64_t>{1};
    if (**largest == std::numeric_limits<std::int64_t>::max())
        return std::optional<std::int64_t>{};
    return std::optional<std::int64_t>{**largest + 1};
}

// The row, its rating and its artist links, and for a new track its genre links too. A new
// track's links come first, under the id its row will take (the transaction's foreign keys are
// checked at its commit, when the row is there): the row's insert triggers then write the complete
// search rows once, the links' triggers do nothing while there is no row, and the row is inserted
// with its artist and album texts in place. Any other save writes the row first.
struct WrittenRow {
    std::int64_t id = 0;
    std::vector<std::int64_t> main_ids;
    bool genres_written = false;
};

Result<WrittenRow> write_new_row_after_links(SaveContext& context, const TrackUpsert& u,
                                             const TrackAlbum& album, std::int64_t now,
                                             std::int64_t coming) {
    WrittenRow out;
    out.genres_written = true;
    auto main_ids = write_artist_links(context, coming, u);
    if (!main_ids)
        return std::unexpected(main_ids.error());
    out.main_ids = std::move(*main_ids);
    if (auto done = write_genre_links(context, coming, u); !done)
        return std::unexpected(done.error());
    if (context.search_rows_at_end) {
        // Listed before the row: its insert triggers then leave its search rows to the end.
        if (auto done = list_pending_search_rows(context.statements, coming); !done)
            return std::unexpected(done.error());
        context.search_rows_pending = true;
    }
    auto track_id = write_track_row(context, u, album.id, now, coming);
    if (!track_id)
        return std::unexpected(track_id.error());
    out.id = *track_id;
    // The row holds the largest id now; at the top of the range the engine picks the next one.
    context.next_track_id = coming < std::numeric_limits<std::int64_t>::max()
                                ? std::optional<std::int64_t>(coming + 1)
                                : std::nullopt;
    if (auto done = write_tag_rating(context, out.id, u, now); !done)
        return std::unexpected(done.error());
    return out;
}

// The id a new track's row will take when its links come first, and the foreign keys deferred to
// the commit for them. The pragma makes the engine prepare again every statement prepared before
// it, so it is set, once per transaction, before the album grouping prepares its statements; the
// grouping writes no track rows, so the id is the one the row takes after it.
Result<std::optional<std::int64_t>> prepare_new_row(SaveContext& context, const TrackUpsert& u) {
    if (!context.links_before_new_rows)
        return std::optional<std::int64_t>{};
    auto coming = coming_track_id(context, u);
    if (!coming)
        return std::unexpected(coming.error());
    if (*coming && !context.foreign_keys_deferred) {
        if (auto done = context.statements.run("PRAGMA defer_foreign_keys = ON"); !done)
            return std::unexpected(done.error());
        context.foreign_keys_deferred = true;
    }
    return coming;
}

Result<WrittenRow> write_row_and_artists(SaveContext& context, const TrackUpsert& u,
                                         const TrackAlbum& album, std::int64_t now,
                                         std::optional<std::int64_t> coming) {
    if (coming)
        return write_new_row_after_links(context, u, album, now, *coming);
    WrittenRow out;
    auto track_id = write_track_row(context, u, album.id, now);
    if (!track_id)
        return std::unexpected(track_id.error());
    out.id = *track_id;
    if (auto done = write_tag_rating(context, out.id, u, now); !done)
        return std::unexpected(done.error());
    auto main_ids = write_artist_links(context, out.id, u);
    if (!main_ids)
        return std::unexpected(main_ids.error());
    out.main_ids = std::move(*main_ids);
    return out;
}

Result<std::int64_t> upsert(SaveContext& context, const TrackUpsert& u) {
    const std::int64_t now = ops::now_unix_ms();
    auto coming = prepare_new_row(context, u);
    if (!coming)
        return std::unexpected(coming.error());
    auto album = group_album(context, u);
    if (!album)
        return std::unexpected(album.error());
    auto written = write_row_and_artists(context, u, *album, now, *coming);
    if (!written)
        return std::unexpected(written.error());
    const std::int64_t track_id = written->id;
    if (auto done = write_sort_names(context, u, written->main_ids, *album); !done)
        return std::unexpected(done.error());
    if (!written->genres_written) {
        if (auto done = write_genre_links(context, track_id, u); !done)
            return std::unexpected(done.error());
    }
    auto cover_album = reapply_overrides(context, track_id, u, album->id);
    if (!cover_album)
        return std::unexpected(cover_album.error());
    if (auto done = write_cover_row(context, u, now); !done)
        return std::unexpected(done.error());
    if (auto cover = trimmed_or_absent(u.cover_hash); cover && *cover_album) {
        if (auto done = update_album_cover(context, **cover_album, *cover); !done)
            return std::unexpected(done.error());
    }
    if (auto done = write_lyrics(context, track_id, u, now); !done)
        return std::unexpected(done.error());
    // A narrow save leaves an unchanged stamp unwritten.
    const std::string_view stamp_sql =
        context.narrow_touch_updates
            ? "UPDATE tracks SET lyrics_stamp = ?2 WHERE id = ?1 AND lyrics_stamp IS NOT ?2"
            : "UPDATE tracks SET lyrics_stamp = ?2 WHERE id = ?1";
    if (auto done = context.statements.run(stamp_sql, track_id, u.lyrics_stamp); !done)
        return std::unexpected(done.error());
    return track_id;
}

}  // namespace

std::optional<std::string> trimmed_or_absent(const std::optional<std::string>& value) {
    if (!value)
        return std::nullopt;
    auto t = text::trim_white_space(*value);
    if (t.empty())
        return std::nullopt;
    return std::string(t);
}

std::optional<std::string> trimmed_or_absent(const std::string& value) {
    return trimmed_or_absent(std::optional<std::string>(value));
}

std::optional<std::int64_t> stored_tag_number(std::optional<std::uint32_t> value) {
    if (!value || *value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return std::int64_t{*value};
}

TrackUpsert to_track_upsert(std::int64_t root_id, std::string rel_path, const domain::Track& t) {
    TrackUpsert u;
    u.root_id = root_id;
    u.path = t.path;
    u.rel_path = std::move(rel_path);
    u.title = t.title;
    u.artist = t.artist;
    u.album = t.album;
    u.album_artist = t.album_artist;
    u.composer = t.composer;
    u.genre_text = t.genre;
    u.comment = t.comment;
    u.file_key = t.file_key;
    u.cover_hash = t.cover_hash;
    u.year = unsigned_tag(t.year);
    u.track_no = unsigned_tag(t.track_num);
    u.track_total = unsigned_tag(t.track_total);
    u.disc_no = unsigned_tag(t.disc_num);
    u.disc_total = unsigned_tag(t.disc_total);
    u.size_bytes = t.size;
    u.mtime_ms = t.mtime_ms;
    u.duration_ms = t.duration_ms < 0 ? 0 : t.duration_ms;
    u.lyrics_stamp = t.lyrics_stamp;
    for (const auto& candidate : t.lyrics) {
        if (text::trim_white_space(candidate.content).empty())
            continue;
        const auto kind = lyrics::parse_lrc(candidate.content).kind;
        u.lyrics.push_back({candidate.source, stored_lyrics_kind_of(kind), candidate.content,
                            candidate.file_mtime_ms});
    }
    u.extras = *t.extras;
    return u;
}

std::expected<std::int64_t, StoreError> upsert_scanned_track(SaveContext& context,
                                                             const TrackUpsert& upsert_record) {
    auto id = upsert(context, upsert_record);
    if (!id)
        return std::unexpected(ops::failed(kSaveCode, id.error()));
    return *id;
}

std::expected<void, StoreError> finish_track_saves(SaveContext& context) {
    if (context.lookup_lists && !context.lookup_list_ids.empty()) {
        if (auto done = refresh_lookup_lists(context.statements, LookupListTracks::Ids,
                                             ids_json_array(context.lookup_list_ids));
            !done)
            return std::unexpected(ops::failed(kSaveCode, done.error()));
        context.lookup_list_ids.clear();
    }
    if (!context.search_rows_pending)
        return {};
    if (auto done = write_pending_search_rows(context.statements); !done)
        return std::unexpected(ops::failed(kSaveCode, done.error()));
    context.search_rows_pending = false;
    return {};
}

}  // namespace zuno::store::tracks
