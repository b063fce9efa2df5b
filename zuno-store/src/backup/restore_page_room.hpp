#pragma once
// The pages a restore's chosen sections may change at most, so the writer's page cache can hold
// them until the commit: when the changed pages outgrow the cache, SQLite writes them to the log
// in the middle of the transaction and reads back those it needs again (for the whole backup of
// the 100,000-track library, a sixth of the restore's time). Per play its row, its three indexes
// and its track's statistics; per playlist item its row and two indexes; per label link, like
// or rating its row and index; per override its track's row, the track's list indexes and its
// search rows. The cache only holds pages that are read or written, so the room is a bound, not
// an allocation; it stops at 1 GiB of 4 KiB pages.
#include <algorithm>
#include <cstddef>

#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/backup/backup_restore.hpp"

namespace zuno::store::backup::restore {

inline constexpr std::size_t kPagesChangedPerPlay = 5;
inline constexpr std::size_t kPagesChangedPerItem = 3;
inline constexpr std::size_t kPagesChangedPerLink = 2;
inline constexpr std::size_t kPagesChangedPerOverride = 12;
inline constexpr std::size_t kRestorePagesAtMost = 262'144;

inline std::size_t restore_pages_changed_at_most(const BackupDoc& doc, RestoreSections sections) {
    std::size_t pages = 0;
    if (sections.likes)
        pages += doc.likes.size() * kPagesChangedPerLink;
    if (sections.ratings)
        pages += doc.ratings.size() * kPagesChangedPerLink;
    if (sections.overrides)
        pages += doc.overrides.size() * kPagesChangedPerOverride;
    if (sections.labels) {
        for (const auto& label : doc.labels)
            pages += (label.tracks.size() + label.albums.size()) * kPagesChangedPerLink;
    }
    if (sections.playlists) {
        for (const auto& playlist : doc.playlists)
            pages += playlist.items.size() * kPagesChangedPerItem;
    }
    if (sections.history)
        pages += doc.history.size() * kPagesChangedPerPlay;
    return std::min(pages, kRestorePagesAtMost);
}

}  // namespace zuno::store::backup::restore
