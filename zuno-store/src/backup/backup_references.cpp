/*
 * Tests that the entries of a BackupDoc point at rows that exist in its own tracks and albums
 * lists, which they refer to by zero-based index. The sections are walked in a fixed order, and
 * the first bad entry ends the check with a short label for its kind. An empty optional means that
 * no bad reference was found. The folder that a playlist names is not examined.
 */
#include "zuno/store/backup/backup_reader.hpp"

namespace zuno::store::backup {

std::optional<std::string_view> check_backup_references(const BackupDoc& doc) {
    const std::uint64_t tracks = doc.tracks.size();
    const std::uint64_t albums = doc.albums.size();
    // With 3 tracks, index 2 passes and 3 fails; an empty list admits no index.
    auto in_tracks = [tracks](std::uint64_t index) { return index < tracks; };
    auto in_albums = [albums](std::uint64_t index) { return index < albums; };

    for (const auto& like : doc.likes) {
        // The kind picks which target must be present; the other targets are ignored even when
        // set.
        bool valid = false;
        switch (like.kind) {
            case LikeKind::Track:
                valid = like.track && in_tracks(*like.track);
                break;
            case LikeKind::Album:
                valid = like.album && in_albums(*like.album);
                break;
            case LikeKind::Artist:
                valid = like.artist.has_value();
                break;
        }
        if (!valid)
            return "liked item";
    }
    for (const auto& rating : doc.ratings) {
        if (!in_tracks(rating.track))
            return "rated track";
    }
    for (const auto& override_entry : doc.overrides) {
        if (!in_tracks(override_entry.track))
            return "edited track";
    }
    // One label is tested whole, tracks then albums, before the next.
    for (const auto& label : doc.labels) {
        for (const auto index : label.tracks) {
            if (!in_tracks(index))
                return "labelled track";
        }
        for (const auto index : label.albums) {
            if (!in_albums(index))
                return "labelled album";
        }
    }
    for (const auto& playlist : doc.playlists) {
        for (const auto& item : playlist.items) {
            if (!in_tracks(item.track))
                return "playlist track";
        }
    }
    for (const auto& entry : doc.history) {
        if (!in_tracks(entry.track))
            return "played track";
    }
    return std::nullopt;
}

}  // namespace zuno::store::backup
