// The cover and lyrics rows of a saved track, and the album cover its tracks give.
#include "lib/sqlite/rows.hpp"
#include "lyrics/insert_lyrics_row.hpp"
#include "tracks/upsert_steps.hpp"

namespace zuno::store::tracks {
namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

Result<bool> has_lyrics_row(SaveContext& context, std::int64_t track_id,
                            lyrics::LyricsSource source) {
    auto exists = sqlite::one_value<std::int64_t>(
        context.statements,
        "SELECT EXISTS (SELECT 1 FROM lyrics WHERE track_id = ?1 AND source = ?2)",
        "the lyrics look-up gave no row", track_id, lyrics::lyrics_source_name(source));
    if (!exists)
        return std::unexpected(exists.error());
    return *exists != 0;
}

}  // namespace

// The cover row; an existing one keeps its source and creation time.
Result<void> write_cover_row(SaveContext& context, const TrackUpsert& u, std::int64_t now) {
    if (!u.extras.cover)
        return {};
    const auto& c = *u.extras.cover;
    if (context.covers_once) {
        // The row already holds these values since this save wrote them.
        const auto written = context.covers_written.find(c.hash);
        if (written != context.covers_written.end() && written->second == c)
            return {};
    }
    using sqlite::named;
    // A cover row that already holds these values is left unwritten (narrow saves only).
    const std::string_view sql =
        context.narrow_touch_updates
            ? "INSERT INTO covers (hash, source, width, height, accent, accent_dark, created_at) "
              "VALUES (:hash, :source, :width, :height, :accent, :accent_dark, :created_at) ON "
              "CONFLICT(hash) DO UPDATE SET width = excluded.width, height = excluded.height, "
              "accent = excluded.accent, accent_dark = excluded.accent_dark WHERE covers.width IS "
              "NOT excluded.width OR covers.height IS NOT excluded.height OR covers.accent IS NOT "
              "excluded.accent OR covers.accent_dark IS NOT excluded.accent_dark"
            : "INSERT INTO covers (hash, source, width, height, accent, accent_dark, created_at) "
              "VALUES (:hash, :source, :width, :height, :accent, :accent_dark, :created_at) ON "
              "CONFLICT(hash) DO UPDATE SET width = excluded.width, height = excluded.height, "
              "accent = excluded.accent, accent_dark = excluded.accent_dark";
    auto done = context.statements.run_named(
        sql, named("hash", c.hash), named("source", domain::cover_source_name(c.source)),
        named("width", std::int64_t{c.width}), named("height", std::int64_t{c.height}),
        named("accent", c.accent), named("accent_dark", c.accent_dark), named("created_at", now));
    if (done && context.covers_once)
        context.covers_written.insert_or_assign(c.hash, c);
    return done;
}

// The album shows the cover most of its tracks have, unless the user chose one.
Result<void> update_album_cover(SaveContext& context, std::int64_t album_id,
                                const std::string& cover_hash) {
    auto& s = context.statements;
    auto album =
        sqlite::one_row(s,
                        "SELECT cover_hash, EXISTS (SELECT 1 FROM album_cover_choice "
                        "WHERE album_id = ?1) FROM albums WHERE id = ?1",
                        "the track's album is missing",
                        sqlite::columns<std::optional<std::string>, std::int64_t>(), album_id);
    if (!album)
        return std::unexpected(album.error());
    const auto& [album_cover, chosen] = *album;
    if (chosen != 0 || album_cover == cover_hash)
        return {};
    auto most =
        sqlite::optional_row(s,
                             "SELECT cover_hash FROM tracks WHERE album_id = ?1 AND cover_hash "
                             "IS NOT NULL GROUP BY cover_hash ORDER BY COUNT(*) DESC, MIN(id) "
                             "LIMIT 1",
                             sqlite::column<std::string>(0), album_id);
    if (!most)
        return std::unexpected(most.error());
    return s.run(
        "UPDATE albums SET cover_hash = ?2, accent_color = (SELECT accent FROM covers "
        "WHERE hash = ?2) WHERE id = ?1",
        album_id, *most);
}

// The sidecar and embedded lyrics rows follow the files; user and online rows stay.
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

}  // namespace zuno::store::tracks
