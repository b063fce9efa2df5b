/*
 * Counts what a backup holds and how much of it this library can match, for the preview shown
 * before a restore. One `TrackUses` goes through likes, ratings, overrides, labels, playlists and
 * history, so each section gets its own counts while the distinct tracks are gathered across all
 * of them. The totals are kept in 64 bits and narrowed when the preview is filled in. Document and
 * matches are only read.
 */
#include "zuno/core/backup/backup_preview.hpp"

#include <array>
#include <unordered_set>

#include "zuno/domain/text/clean_display_text.hpp"

namespace zuno::core::backup {
namespace {

constexpr std::array<std::string_view, 9> kSettingsGroupNames{
    "general", "playback", "audio",  "library",  "appearance",
    "layout",  "lyrics",   "online", "advanced",
};

// `matched` never exceeds `found`. `wire` caps a count too big for 32 bits at the maximum, where a
// plain cast would wrap to a small number.
struct WideCounts {
    std::uint64_t found = 0;
    std::uint64_t matched = 0;

    domain::BackupCountsDto wire() const {
        return {domain::saturating_u32(found), domain::saturating_u32(matched)};
    }
};

// Counts the entries that name tracks, gathering their distinct references on the way.
class TrackUses {
  public:
    // Holds a reference, so the matches have to outlive this object.
    explicit TrackUses(const store::backup::BackupMatches& matches) : matches_(matches) {}

    bool has_track(std::uint64_t index) const {
        // Indexes come from the backup file and may point past the end; such a reference counts as
        // found but not matched.
        return index < matches_.tracks.size() && matches_.tracks[index].has_value();
    }
    bool has_album(std::uint64_t index) const {
        return index < matches_.albums.size() && matches_.albums[index].has_value();
    }
    // One entry naming track `index`, counted in `counts`.
    void use(WideCounts& counts, std::uint64_t index) {
        ++counts.found;
        counts.matched += has_track(index) ? 1 : 0;
        // The set ignores repeats: two likes and one rating of track 3 add 3 to the section counts
        // but a single distinct track.
        distinct_.insert(index);
    }
    WideCounts distinct() const {
        WideCounts counts;
        counts.found = distinct_.size();
        for (const auto index : distinct_) {
            counts.matched += has_track(index) ? 1 : 0;
        }
        return counts;
    }

  private:
    const store::backup::BackupMatches& matches_;
    std::unordered_set<std::uint64_t> distinct_;
};

}  // namespace

std::uint64_t count_settings_groups(const store::backup::BackupSettings& settings) {
    std::uint64_t count = 0;
    // Goes through the known names instead of taking the map's size, so unknown groups in a file
    // do not raise the count.
    for (const auto name : kSettingsGroupNames) {
        count += settings.contains(name) ? 1 : 0;
    }
    return count;
}

domain::BackupPreviewDto count_backup_preview(const store::backup::BackupDoc& doc,
                                              const store::backup::BackupMatches& matches) {
    using store::backup::LikeKind;
    TrackUses uses(matches);
    WideCounts likes;
    for (const auto& like : doc.likes) {
        // A track like without a track index falls through to the lines below and counts as found,
        // never as matched.
        if (like.kind == LikeKind::Track && like.track) {
            uses.use(likes, *like.track);
            continue;
        }
        ++likes.found;
        if (like.kind == LikeKind::Album) {
            // Albums and artists bypass `use`, because the distinct set holds track indexes only
            // and an album index would be mistaken for one.
            likes.matched += like.album && uses.has_album(*like.album) ? 1 : 0;
        } else if (like.kind == LikeKind::Artist) {
            // The same name key as the restore's, so both count the same artists.
            const bool known =
                like.artist && store::find_artist_by_name_key(matches.artists, *like.artist);
            likes.matched += known ? 1 : 0;
        }
    }
    WideCounts ratings;
    for (const auto& rating : doc.ratings) {
        uses.use(ratings, rating.track);
    }
    WideCounts overrides;
    for (const auto& entry : doc.overrides) {
        uses.use(overrides, entry.track);
    }
    WideCounts assignments;
    for (const auto& label : doc.labels) {
        for (const auto track : label.tracks) {
            uses.use(assignments, track);
        }
        // One label's tracks and albums both count as assignments: 2 tracks and 3 albums add 5 to
        // `found`, and the matched ones are added one by one.
        assignments.found += label.albums.size();
        for (const auto album : label.albums) {
            assignments.matched += uses.has_album(album) ? 1 : 0;
        }
    }
    WideCounts items;
    for (const auto& playlist : doc.playlists) {
        for (const auto& item : playlist.items) {
            uses.use(items, item.track);
        }
    }
    WideCounts history;
    for (const auto& entry : doc.history) {
        uses.use(history, entry.track);
    }

    domain::BackupPreviewDto preview;
    preview.created_at_ms = doc.created_at_ms;
    // The version is text from the file, so it is cleaned and limited in length before it is
    // shown.
    preview.app_version = domain::clean_display_text(doc.app_version, kPreviewAppVersionBytes);
    // Correct only after the loops above, when the sections have all added their tracks.
    preview.tracks = uses.distinct().wire();
    preview.likes = likes.wire();
    preview.ratings = ratings.wire();
    preview.overrides = overrides.wire();
    preview.label_count = domain::saturating_u32(doc.labels.size());
    preview.label_assignments = assignments.wire();
    preview.folder_count = domain::saturating_u32(doc.folders.size());
    preview.playlist_count = domain::saturating_u32(doc.playlists.size());
    preview.playlist_items = items.wire();
    preview.history = history.wire();
    preview.settings_groups = domain::saturating_u32(count_settings_groups(doc.settings));
    preview.themes = domain::saturating_u32(doc.themes.size());
    return preview;
}

}  // namespace zuno::core::backup
