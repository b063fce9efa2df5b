// The artist and genre links of a saved track. Each set of links is rewritten only when the
// stored one differs: rows that stay as they are fire none of the triggers that follow the links.
#include <algorithm>

#include "catalog/names.hpp"
#include "lib/sqlite/rows.hpp"
#include "tracks/upsert_steps.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::tracks {
namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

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
    auto links = sqlite::collect_rows(
        context.statements,
        "SELECT artist_id, role, position FROM track_artists WHERE track_id = ?1 AND role IN "
        "('main', 'feat', 'composer', 'album_artist')",
        [](const sqlite::Statement& row) -> Result<ArtistLink> {
            auto read = sqlite::columns<std::int64_t, std::string, std::int64_t>()(row);
            if (!read)
                return std::unexpected(read.error());
            auto& [artist, role, position] = *read;
            return ArtistLink{artist, std::move(role), position};
        },
        track_id);
    if (links)
        std::sort(links->begin(), links->end());
    return links;
}

// The links the names give, in the order they are written. A name given twice in one role keeps
// its first position (the insert ignores the second), but still counts for the positions after
// it and is remembered twice among the main artist ids.
struct WantedLinks {
    std::vector<ArtistLink> links;
    std::vector<std::int64_t> main_ids;
};

// The roles in their order: main, feat, composer, album artist; the one-text tags stand in for
// empty lists of main and album artists.
std::vector<Role> roles_of(const TrackUpsert& u) {
    const auto& x = u.extras;
    return {
        {"main", x.artists.empty() ? std::vector<std::string>{u.artist} : x.artists},
        {"feat", x.featured},
        {"composer", x.composers},
        {"album_artist", x.album_artists.empty()
                             ? std::vector<std::string>{u.album_artist.value_or(std::string{})}
                             : x.album_artists},
    };
}

Result<WantedLinks> wanted_artist_links(SaveContext& context, const TrackUpsert& u) {
    WantedLinks wanted;
    for (const auto& role : roles_of(u)) {
        std::int64_t position = 0;
        for (const auto& raw : role.names) {
            const auto name = domain::text::trim_white_space(raw);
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

Result<std::vector<std::int64_t>> stored_genre_ids(SaveContext& context, std::int64_t track_id) {
    auto ids = sqlite::collect_rows(context.statements,
                                    "SELECT genre_id FROM track_genres WHERE track_id = ?1",
                                    sqlite::column<std::int64_t>(0), track_id);
    if (ids)
        std::sort(ids->begin(), ids->end());
    return ids;
}

}  // namespace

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

Result<void> write_genre_links(SaveContext& context, std::int64_t track_id, const TrackUpsert& u) {
    auto& s = context.statements;
    const auto names = u.extras.genres.empty()
                           ? std::vector<std::string>{u.genre_text.value_or(std::string{})}
                           : u.extras.genres;
    std::vector<std::int64_t> wanted;
    for (const auto& raw : names) {
        const auto name = domain::text::trim_white_space(raw);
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

}  // namespace zuno::store::tracks
