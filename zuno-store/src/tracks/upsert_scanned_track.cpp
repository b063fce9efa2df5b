#include <algorithm>
#include <limits>

#include "catalog/albums.hpp"
#include "lyrics/insert_lyrics_row.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "overrides/override_store.hpp"
#include "tracks/track_upsert.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/lyrics/parse.hpp"

namespace zuno::store::tracks {

namespace {

constexpr std::string_view kSaveCode = "DB_SAVE_TRACK_FAILED";

template <class T>
using Result = std::expected<T, sqlite::Error>;

namespace text = domain::text;

// Trimmed; absent when empty.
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

std::optional<std::int64_t> widen(std::optional<std::uint32_t> v) {
    if (!v)
        return std::nullopt;
    return std::int64_t{*v};
}

std::int64_t flag(bool b) {
    return b ? 1 : 0;
}

constexpr std::string_view kInsertTrack =
    "INSERT INTO tracks ( root_id, path, rel_path, file_key, size_bytes, mtime_ms, title, "
    "album_id, disc_no, disc_total, track_no, track_total, year, genre_text, composer, comment, "
    "duration_ms, cover_hash, added_at, updated_at, missing_since, sort_title, date_text, bpm, "
    "compilation, codec, container, bitrate_kbps, sample_rate_hz, bit_depth, channels, "
    "rg_track_gain_db, rg_track_peak, rg_album_gain_db, rg_album_peak, mb_recording_id, "
    "mb_track_id, mb_release_id, isrc, has_embedded_lyrics, dir, cue_start_ms, cue_end_ms )\n"
    " VALUES (?1, ?2, ?3, ?19, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
    "?18, ?18, NULL, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, "
    "?35, ?36, ?37, ?38, rtrim(?2, replace(replace(?2, '/', ''), '\\', '')), ?39, ?40)\n"
    " ON CONFLICT(path) DO UPDATE SET root_id = excluded.root_id, rel_path = excluded.rel_path, "
    "file_key = COALESCE(excluded.file_key, tracks.file_key), size_bytes = excluded.size_bytes, "
    "mtime_ms = excluded.mtime_ms, title = excluded.title, album_id = excluded.album_id, "
    "disc_no = excluded.disc_no, disc_total = excluded.disc_total, track_no = excluded.track_no, "
    "track_total = excluded.track_total, year = excluded.year, genre_text = excluded.genre_text, "
    "composer = excluded.composer, comment = excluded.comment, duration_ms = "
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

Result<std::int64_t> insert_track_row(SaveContext& context, const TrackUpsert& u,
                                      std::optional<std::int64_t> album_id, std::int64_t now) {
    const auto& x = u.extras;
    auto statement = context.statements.query(
        kInsertTrack, u.root_id, u.path, u.rel_path, u.size_bytes, u.mtime_ms, u.title, album_id,
        stored_tag_number(u.disc_no), stored_tag_number(u.disc_total),
        stored_tag_number(u.track_no), stored_tag_number(u.track_total), stored_tag_number(u.year),
        trimmed_or_absent(u.genre_text), u.composer, u.comment, u.duration_ms,
        trimmed_or_absent(u.cover_hash), now, u.file_key, trimmed_or_absent(x.sort_title),
        trimmed_or_absent(x.date_text), x.bpm, flag(x.compilation), x.codec, x.container,
        widen(x.bitrate_kbps), widen(x.sample_rate_hz), widen(x.bit_depth), widen(x.channels),
        x.rg_track_gain_db, x.rg_track_peak, x.rg_album_gain_db, x.rg_album_peak, x.mb_recording_id,
        x.mb_track_id, x.mb_release_id, x.isrc, flag(x.has_embedded_lyrics),
        x.cue ? std::optional<std::int64_t>(x.cue->cue_start_ms) : std::nullopt,
        x.cue ? std::optional<std::int64_t>(x.cue->cue_end_ms) : std::nullopt);
    if (!statement)
        return std::unexpected(statement.error());
    auto row = (*statement)->step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::unexpected(sqlite::mismatch_error("the track upsert gave no id"));
    auto id = (*statement)->int64_at(0);
    if (!id)
        return std::unexpected(id.error());
    if (auto done = (*statement)->run(); !done)
        return std::unexpected(done.error());
    (*statement)->reset();
    return *id;
}

struct Role {
    std::string_view name;
    std::vector<std::string> names;
};

// One row of `track_artists` for the track.
struct ArtistLink {
    std::int64_t artist_id = 0;
    std::string role;
    std::int64_t position = 0;
    auto operator<=>(const ArtistLink&) const = default;
};

// The track's stored links of the four roles, sorted.
Result<std::vector<ArtistLink>> stored_artist_links(SaveContext& context, std::int64_t track_id) {
    auto query = context.statements.query(
        "SELECT artist_id, role, position FROM track_artists WHERE track_id = ?1 AND role IN "
        "('main', 'feat', 'composer', 'album_artist')",
        track_id);
    if (!query)
        return std::unexpected(query.error());
    auto* statement = *query;
    const sqlite::ResetOnExit reset(*statement);
    std::vector<ArtistLink> links;
    while (true) {
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            break;
        auto artist = statement->int64_at(0);
        auto role = statement->text_at(1);
        auto position = statement->int64_at(2);
        if (!artist)
            return std::unexpected(artist.error());
        if (!role)
            return std::unexpected(role.error());
        if (!position)
            return std::unexpected(position.error());
        links.push_back({*artist, std::move(*role), *position});
    }
    std::sort(links.begin(), links.end());
    return links;
}

// The links the names give, in the order they are written. A name given twice in one role keeps
// its first position (the insert ignores the second), but still counts for the positions after
// it and is remembered twice among the main artist ids.
struct WantedLinks {
    std::vector<ArtistLink> links;
    std::vector<std::int64_t> main_ids;
};

Result<WantedLinks> wanted_artist_links(SaveContext& context, const TrackUpsert& u) {
    const auto& x = u.extras;
    const std::vector<Role> roles = {
        {"main", x.artists.empty() ? std::vector<std::string>{u.artist} : x.artists},
        {"feat", x.featured},
        {"composer", x.composers},
        {"album_artist", x.album_artists.empty()
                             ? std::vector<std::string>{u.album_artist.value_or(std::string{})}
                             : x.album_artists},
    };
    WantedLinks wanted;
    for (const auto& role : roles) {
        std::int64_t position = 0;
        for (const auto& raw : role.names) {
            const auto name = text::trim_white_space(raw);
            if (name.empty())
                continue;
            auto artist = catalog::intern_artist(context.statements, name, &context.names);
            if (!artist)
                return std::unexpected(artist.error());
            if (role.name == "main")
                wanted.main_ids.push_back(*artist);
            const bool linked = std::any_of(
                wanted.links.begin(), wanted.links.end(),
                [&](const ArtistLink& l) { return l.artist_id == *artist && l.role == role.name; });
            if (!linked)
                wanted.links.push_back({*artist, std::string(role.name), position});
            ++position;
        }
    }
    return wanted;
}

// Every link of the four roles is rewritten, unless the stored ones already equal the new ones:
// then the rows stay as they are and the triggers that follow the links are not fired for
// nothing. A track without stored links has nothing to delete.
Result<std::vector<std::int64_t>> write_artist_links(SaveContext& context, std::int64_t track_id,
                                                     const TrackUpsert& u) {
    auto& s = context.statements;
    auto wanted = wanted_artist_links(context, u);
    if (!wanted)
        return std::unexpected(wanted.error());
    auto stored = stored_artist_links(context, track_id);
    if (!stored)
        return std::unexpected(stored.error());
    auto sorted = wanted->links;
    std::sort(sorted.begin(), sorted.end());
    if (*stored == sorted)
        return std::move(wanted->main_ids);
    if (!stored->empty()) {
        if (auto done = s.run("DELETE FROM track_artists WHERE track_id = ?1 AND role IN ('main', "
                              "'feat', 'composer', 'album_artist')",
                              track_id);
            !done)
            return std::unexpected(done.error());
    }
    for (const auto& link : wanted->links) {
        if (auto done = s.run("INSERT OR IGNORE INTO track_artists (track_id, artist_id, role, "
                              "position) VALUES (?1, ?2, ?3, ?4)",
                              track_id, link.artist_id, link.role, link.position);
            !done)
            return std::unexpected(done.error());
    }
    return std::move(wanted->main_ids);
}

Result<std::vector<std::int64_t>> stored_genre_ids(SaveContext& context, std::int64_t track_id) {
    auto query =
        context.statements.query("SELECT genre_id FROM track_genres WHERE track_id = ?1", track_id);
    if (!query)
        return std::unexpected(query.error());
    auto* statement = *query;
    const sqlite::ResetOnExit reset(*statement);
    std::vector<std::int64_t> ids;
    while (true) {
        auto row = statement->step();
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            break;
        auto id = statement->int64_at(0);
        if (!id)
            return std::unexpected(id.error());
        ids.push_back(*id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// As the artist links: rewritten unless the stored genres are already the new ones.
Result<void> write_genre_links(SaveContext& context, std::int64_t track_id, const TrackUpsert& u) {
    auto& s = context.statements;
    const auto names = u.extras.genres.empty()
                           ? std::vector<std::string>{u.genre_text.value_or(std::string{})}
                           : u.extras.genres;
    std::vector<std::int64_t> wanted;
    for (const auto& raw : names) {
        const auto name = text::trim_white_space(raw);
        if (name.empty())
            continue;
        auto genre = catalog::intern_genre(s, name, &context.names);
        if (!genre)
            return std::unexpected(genre.error());
        if (std::find(wanted.begin(), wanted.end(), *genre) == wanted.end())
            wanted.push_back(*genre);
    }
    auto stored = stored_genre_ids(context, track_id);
    if (!stored)
        return std::unexpected(stored.error());
    auto sorted = wanted;
    std::sort(sorted.begin(), sorted.end());
    if (*stored == sorted)
        return {};
    if (!stored->empty()) {
        if (auto done = s.run("DELETE FROM track_genres WHERE track_id = ?1", track_id); !done)
            return done;
    }
    for (const auto genre : wanted) {
        if (auto done = s.run("INSERT OR IGNORE INTO track_genres (track_id, genre_id) VALUES "
                              "(?1, ?2)",
                              track_id, genre);
            !done)
            return done;
    }
    return {};
}

Result<std::optional<std::int64_t>> album_of_track(SaveContext& context, std::int64_t track_id) {
    return context.statements.first_row(
        "SELECT album_id FROM tracks WHERE id = ?1", "the saved track is missing",
        [](const sqlite::Statement& s) { return s.optional_int64_at(0); }, track_id);
}

Result<void> update_album_cover(SaveContext& context, std::int64_t album_id,
                                const std::string& cover_hash) {
    auto& s = context.statements;
    std::optional<std::string> album_cover;
    bool chosen = false;
    {
        auto statement = s.query(
            "SELECT cover_hash, EXISTS (SELECT 1 FROM album_cover_choice "
            "WHERE album_id = ?1) FROM albums WHERE id = ?1",
            album_id);
        if (!statement)
            return std::unexpected(statement.error());
        auto row = (*statement)->step();
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            return std::unexpected(sqlite::mismatch_error("the track's album is missing"));
        auto cover = (*statement)->optional_text_at(0);
        auto has_choice = (*statement)->int64_at(1);
        if (!cover)
            return std::unexpected(cover.error());
        if (!has_choice)
            return std::unexpected(has_choice.error());
        album_cover = std::move(*cover);
        chosen = *has_choice != 0;
        (*statement)->reset();
    }
    if (chosen || album_cover == cover_hash)
        return {};
    std::optional<std::string> most;
    {
        auto statement = s.query(
            "SELECT cover_hash FROM tracks WHERE album_id = ?1 AND cover_hash "
            "IS NOT NULL GROUP BY cover_hash ORDER BY COUNT(*) DESC, MIN(id) "
            "LIMIT 1",
            album_id);
        if (!statement)
            return std::unexpected(statement.error());
        auto row = (*statement)->step();
        if (!row)
            return std::unexpected(row.error());
        if (*row) {
            auto hash = (*statement)->text_at(0);
            if (!hash)
                return std::unexpected(hash.error());
            most = std::move(*hash);
        }
        (*statement)->reset();
    }
    return s.run(
        "UPDATE albums SET cover_hash = ?2, accent_color = (SELECT accent FROM covers "
        "WHERE hash = ?2) WHERE id = ?1",
        album_id, most);
}

Result<bool> has_lyrics_row(SaveContext& context, std::int64_t track_id,
                            lyrics::LyricsSource source) {
    auto exists = context.statements.first_row(
        "SELECT EXISTS (SELECT 1 FROM lyrics WHERE track_id = ?1 AND source = ?2)",
        "the lyrics look-up gave no row", [](const sqlite::Statement& s) { return s.int64_at(0); },
        track_id, lyrics::lyrics_source_name(source));
    if (!exists)
        return std::unexpected(exists.error());
    return *exists != 0;
}

Result<void> write_lyrics(SaveContext& context, std::int64_t track_id, const TrackUpsert& u,
                          std::int64_t now) {
    for (auto source : {lyrics::LyricsSource::Sidecar, lyrics::LyricsSource::Embedded}) {
        const NewLyricsRow* last = nullptr;
        for (const auto& candidate : u.lyrics) {
            if (candidate.source == source)
                last = &candidate;
        }
        Result<void> done;
        if (last) {
            done = lyrics_rows::insert_lyrics_row(context.statements, track_id, *last, now);
        } else {
            // Deleting a row that is not there changes nothing; the look-up spares the delete.
            auto stored = has_lyrics_row(context, track_id, source);
            if (!stored)
                return std::unexpected(stored.error());
            if (*stored) {
                done =
                    context.statements.run("DELETE FROM lyrics WHERE track_id = ?1 AND source = ?2",
                                           track_id, lyrics::lyrics_source_name(source));
            }
        }
        if (!done)
            return done;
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

Result<std::int64_t> upsert(SaveContext& context, const TrackUpsert& u) {
    const std::int64_t now = ops::now_unix_ms();
    auto& s = context.statements;
    const auto& x = u.extras;

    catalog::AlbumGroupingInput grouping;
    if (auto year = stored_tag_number(u.year))
        grouping.year = static_cast<std::int32_t>(*year);
    grouping.album_title = u.album;
    grouping.folder = folder_of(u.path);
    grouping.album_artist_tag = trimmed_or_absent(u.album_artist);
    grouping.artist_text = trimmed_or_absent(u.artist);
    grouping.compilation = x.compilation;
    grouping.saved_track_path = u.path;
    auto album = catalog::regroup_track_album(s, grouping, &context.names);
    if (!album)
        return std::unexpected(album.error());
    std::optional<std::int64_t> album_id;
    std::optional<std::int64_t> album_artist_id;
    if (*album) {
        album_id = (*album)->album_id;
        album_artist_id = (*album)->album_artist_id;
    }

    auto track_id = insert_track_row(context, u, album_id, now);
    if (!track_id)
        return track_id;

    if (x.rating && *x.rating >= 1 && *x.rating <= 10) {
        if (auto done = s.run("INSERT OR IGNORE INTO ratings (track_id, stars, updated_at) VALUES "
                              "(?1, ?2, ?3)",
                              *track_id, std::int64_t{*x.rating}, now);
            !done)
            return std::unexpected(done.error());
    }

    auto main_ids = write_artist_links(context, *track_id, u);
    if (!main_ids)
        return std::unexpected(main_ids.error());

    if (auto sort = trimmed_or_absent(x.artist_sort); sort && main_ids->size() == 1) {
        if (auto done = catalog::set_artist_sort_name(s, *sort, main_ids->front()); !done)
            return std::unexpected(done.error());
    }
    if (auto sort = trimmed_or_absent(x.album_artist_sort); sort && album_artist_id) {
        if (auto done = catalog::set_artist_sort_name(s, *sort, *album_artist_id); !done)
            return std::unexpected(done.error());
    }
    if (auto sort = trimmed_or_absent(x.album_sort); sort && album_id) {
        if (auto done = s.run("UPDATE albums SET sort_title = ?1 WHERE id = ?2 AND sort_title IS "
                              "NULL",
                              *sort, *album_id);
            !done)
            return std::unexpected(done.error());
    }

    if (auto done = write_genre_links(context, *track_id, u); !done)
        return std::unexpected(done.error());

    auto had_overrides = overrides::reapply(s, *track_id, file_tags_of(u), &context.names);
    if (!had_overrides)
        return std::unexpected(had_overrides.error());
    std::optional<std::int64_t> cover_album = album_id;
    if (*had_overrides) {
        auto reread = album_of_track(context, *track_id);
        if (!reread)
            return std::unexpected(reread.error());
        cover_album = *reread;
    }

    if (x.cover) {
        const auto& c = *x.cover;
        if (auto done = s.run("INSERT INTO covers (hash, source, width, height, accent, "
                              "accent_dark, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON "
                              "CONFLICT(hash) DO UPDATE SET width = excluded.width, height = "
                              "excluded.height, accent = excluded.accent, accent_dark = "
                              "excluded.accent_dark",
                              c.hash, domain::cover_source_name(c.source), std::int64_t{c.width},
                              std::int64_t{c.height}, c.accent, c.accent_dark, now);
            !done)
            return std::unexpected(done.error());
    }

    if (auto cover = trimmed_or_absent(u.cover_hash); cover && cover_album) {
        if (auto done = update_album_cover(context, *cover_album, *cover); !done)
            return std::unexpected(done.error());
    }

    if (auto done = write_lyrics(context, *track_id, u, now); !done)
        return std::unexpected(done.error());

    if (auto done =
            s.run("UPDATE tracks SET lyrics_stamp = ?2 WHERE id = ?1", *track_id, u.lyrics_stamp);
        !done)
        return std::unexpected(done.error());
    return *track_id;
}

}  // namespace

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
    u.extras = t.extras;
    return u;
}

std::expected<std::int64_t, StoreError> upsert_scanned_track(SaveContext& context,
                                                             const TrackUpsert& upsert_record) {
    auto id = upsert(context, upsert_record);
    if (!id)
        return std::unexpected(ops::failed(kSaveCode, id.error()));
    return *id;
}

}  // namespace zuno::store::tracks
