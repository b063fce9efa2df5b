// The likes, ratings, overrides and labels of a backup's row export.
#include <string>
#include <unordered_map>

#include "backup/export_references.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/store/override_value.hpp"

namespace zuno::store::backup {

namespace {

using sqlite::Error;

constexpr std::string_view kFavoritesSql =
    "SELECT entity, entity_id, created_at FROM favorites ORDER BY created_at, entity_id";
constexpr std::string_view kArtistNamesSql = "SELECT id, name FROM artists";
constexpr std::string_view kRatingsSql =
    "SELECT track_id, stars, updated_at FROM ratings ORDER BY track_id";
constexpr std::string_view kOverridesSql =
    "SELECT track_id, field, value, source, updated_at\n"
    "  FROM metadata_overrides ORDER BY track_id, field";
constexpr std::string_view kLabelsSql =
    "SELECT id, name, color, position FROM labels ORDER BY position, id";
constexpr std::string_view kLabelTracksSql =
    "SELECT label_id, track_id FROM label_tracks ORDER BY label_id, track_id";
constexpr std::string_view kLabelAlbumsSql =
    "SELECT label_id, album_id FROM label_albums ORDER BY label_id, album_id";

// An override row that passed every check but the track's: the field's name and the value in
// its typed JSON form.
struct CheckedOverride {
    // Still the library's row id here. export_override_rows turns it into a reference position
    // after the last row has been checked.
    std::int64_t track_id = 0;
    // Text produced by override_field_text for the recognised field, not the string that was read
    // from the row.
    std::string field;
    nlohmann::json value;
    std::string source;
    std::int64_t at = 0;
};

// The row's checks in their order: a known field, one JSON value that fits the field, a known
// source. The track is not looked at here.
std::optional<CheckedOverride> check_override_row(std::int64_t track_id, const std::string& field,
                                                  const std::string& value,
                                                  const std::string& source, std::int64_t at) {
    // Each failed check returns none, which the caller treats as "leave this row out". One bad
    // override therefore never stops the export.
    const auto known = override_field_from_text(field);
    if (!known)
        return std::nullopt;
    // Passing false turns exceptions off, so malformed text comes back as a discarded value
    // instead of throwing out of the export.
    const auto parsed = nlohmann::json::parse(value, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    // Valid JSON can still be the wrong kind of value for the field, and such a row ends here. The
    // typed result is later written back with override_value_to_json, so the document holds the
    // typed form and not the row's own JSON.
    const auto typed = override_value_from_json(*known, parsed);
    if (!typed)
        return std::nullopt;
    // The comparison is exact and case-sensitive, so a source stored as "User" drops the row.
    if (source != "user" && source != "musicbrainz")
        return std::nullopt;
    return CheckedOverride{track_id, std::string(override_field_text(*known)),
                           override_value_to_json(*typed), source, at};
}

}  // namespace

// Both queries finish before the first reference is made, so a failed read leaves doc and refs as
// they were. One pass over the favorites then maps each row by its entity. Rows with a missing
// target or another entity are skipped without an error.
std::expected<void, Error> export_like_rows(sqlite::Connection& connection, ExportReferences& refs,
                                            BackupDoc& doc) {
    auto favorites = sqlite::collect_rows(
        connection, kFavoritesSql,
        sqlite::columns<std::optional<std::string>, std::int64_t, std::int64_t>());
    if (!favorites)
        return std::unexpected(favorites.error());
    auto artists = sqlite::collect_rows(
        connection, kArtistNamesSql, sqlite::columns<std::int64_t, std::optional<std::string>>());
    if (!artists)
        return std::unexpected(artists.error());
    // Artists have no reference table in this export. A liked artist is written by name, so the
    // names are gathered by id first.
    std::unordered_map<std::int64_t, std::string> artist_names;
    artist_names.reserve(artists->size());
    for (auto& [id, name] : *artists)
        artist_names.emplace(id, std::move(name).value_or(""));
    for (const auto& [entity_text, entity_id, at] : *favorites) {
        const std::string entity = entity_text.value_or("");
        LikeEntry like;
        like.at = at;
        if (entity == "track") {
            like.kind = LikeKind::Track;
            // Makes the track's reference if this is its first use. With no references yet, the
            // first liked track gets index 0, the next new one gets 1, and a later rating of the
            // first gets 0 again. The sort order of the query therefore also shapes the document's
            // track order.
            like.track = refs.track_ref_index(entity_id);
            if (!like.track)
                continue;
        } else if (entity == "album") {
            like.kind = LikeKind::Album;
            like.album = refs.album_ref_index(entity_id);
            if (!like.album)
                continue;
        } else if (entity == "artist") {
            // Only an id without an artist row drops the like. An artist whose name is NULL still
            // has an entry in the map, so that like is kept.
            const auto name = artist_names.find(entity_id);
            if (name == artist_names.end())
                continue;
            like.kind = LikeKind::Artist;
            like.artist = name->second;
        } else {
            continue;
        }
        doc.likes.push_back(std::move(like));
    }
    return {};
}

std::expected<void, Error> export_rating_rows(sqlite::Connection& connection,
                                              ExportReferences& refs, BackupDoc& doc) {
    auto ratings = sqlite::collect_rows(
        connection, kRatingsSql, sqlite::columns<std::int64_t, std::int64_t, std::int64_t>());
    if (!ratings)
        return std::unexpected(ratings.error());
    for (const auto& [track_id, stars, at] : *ratings) {
        // The track first: its reference stays even when the stars are out of range.
        const auto track = refs.track_ref_index(track_id);
        // The range check is what makes the cast to eight bits lossless: 255 passes, while 256
        // would wrap to 0 and is skipped instead.
        if (!track || stars < 0 || stars > 255)
            continue;
        doc.ratings.push_back(RatingEntry{*track, static_cast<std::uint8_t>(stars), at});
    }
    return {};
}

// Works in three passes: read, check, resolve. A row that fails a check makes no reference, so its
// track does not enter the document on account of that row. This differs from ratings, where the
// reference is made before the stars are checked.
std::expected<void, Error> export_override_rows(sqlite::Connection& connection,
                                                ExportReferences& refs, BackupDoc& doc) {
    auto rows = sqlite::collect_rows(
        connection, kOverridesSql,
        sqlite::columns<std::int64_t, std::optional<std::string>, std::optional<std::string>,
                        std::optional<std::string>, std::int64_t>());
    if (!rows)
        return std::unexpected(rows.error());
    // Every row is checked before any track is resolved; the passing rows then resolve in
    // query order.
    std::vector<CheckedOverride> passed;
    for (const auto& [track_id, field, value, source, at] : *rows) {
        if (auto checked = check_override_row(track_id, field.value_or(""), value.value_or(""),
                                              source.value_or(""), at))
            passed.push_back(std::move(*checked));
    }
    // The passed rows own copies of their strings, so the raw rows can be released before the
    // output is built.
    rows->clear();
    for (auto& row : passed) {
        const auto track = refs.track_ref_index(row.track_id);
        if (!track)
            continue;
        doc.overrides.push_back(OverrideEntry{*track, std::move(row.field), std::move(row.value),
                                              std::move(row.source), row.at});
    }
    return {};
}

// Labels must be written before the links, because a link finds its label by index in doc.labels.
// If a link query fails, the labels written so far stay in doc, so after an error the document is
// only partly filled.
std::expected<void, Error> export_label_rows(sqlite::Connection& connection, ExportReferences& refs,
                                             BackupDoc& doc) {
    auto labels = sqlite::collect_rows(connection, kLabelsSql,
                                       sqlite::columns<std::int64_t, std::optional<std::string>,
                                                       std::optional<std::string>, std::int64_t>());
    if (!labels)
        return std::unexpected(labels.error());
    // Maps a label's row id to its index in doc.labels. An index stays right when push_back
    // reallocates the vector, which a pointer would not.
    std::unordered_map<std::int64_t, std::size_t> label_positions;
    for (auto& [id, name, color, position] : *labels) {
        // Taken before the push, the size is the index the new entry is about to get: with two
        // labels present, the third is recorded as 2.
        label_positions.emplace(id, doc.labels.size());
        doc.labels.push_back(LabelEntry{
            std::move(name).value_or(""), std::move(color).value_or(""), position, {}, {}});
    }
    auto track_links = sqlite::collect_rows(connection, kLabelTracksSql,
                                            sqlite::columns<std::int64_t, std::int64_t>());
    if (!track_links)
        return std::unexpected(track_links.error());
    for (const auto& [label_id, track_id] : *track_links) {
        // Resolved before the label is looked up, so a link to an unknown label still makes the
        // track's reference although nothing is added to a label.
        const auto track = refs.track_ref_index(track_id);
        if (!track)
            continue;
        if (auto label = label_positions.find(label_id); label != label_positions.end())
            doc.labels[label->second].tracks.push_back(*track);
    }
    auto album_links = sqlite::collect_rows(connection, kLabelAlbumsSql,
                                            sqlite::columns<std::int64_t, std::int64_t>());
    if (!album_links)
        return std::unexpected(album_links.error());
    for (const auto& [label_id, album_id] : *album_links) {
        // Same order as for tracks: the album's reference is made first and stays even when the
        // label is unknown.
        const auto album = refs.album_ref_index(album_id);
        if (!album)
            continue;
        if (auto label = label_positions.find(label_id); label != label_positions.end())
            doc.labels[label->second].albums.push_back(*album);
    }
    return {};
}

}  // namespace zuno::store::backup
