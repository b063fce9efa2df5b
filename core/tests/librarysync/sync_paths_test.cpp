/*
 * Checks two small rules of the sync code without touching the disk: that copies of a CUE track
 * share one album record, and which paths below a root are ignored. The path cases run through a
 * table, each row with its own excludes and a root of /music. Two further roots, one with a
 * trailing slash and one inside a dot-folder, check how the root itself is read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "zuno/core/librarysync/scanned_file.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;

// Copying a ScannedFile must copy the shared pointer and not the album behind it. The count of 2
// is the original plus the one copy.
TEST(ScanRecords, ACopiedCueEntrySharesItsSheet) {
    ScannedFile original;
    original.cue = CueTrackInfo{};
    original.cue->album = std::make_shared<const CueAlbumInfo>(CueAlbumInfo{"Live", {}, {}, {}});
    const ScannedFile copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(copy.cue->album.get(), original.cue->album.get())
        << "the tracks of one sheet hold one record, never a copy of it";
    EXPECT_EQ(original.cue->album.use_count(), 2);
}

// Excludes are compared name by name from the root down, not as text prefixes: Live/Old covers
// live/old/a.mp3 and Live/Old/x/b.flac but not Live/Older/c.mp3. An exclude left without names,
// such as "/" or an empty string, must match nothing; taken as an empty prefix it would ignore the
// whole root.
TEST(SyncPaths, IgnoredPathsOfARoot) {
    const struct {
        const char* reason;
        std::vector<std::string> excludes;
        const char* path;
        bool ignored;
    } cases[] = {
        {"a plain file below the root", {}, "/music/Album/a.flac", false},
        {"a dot-folder below the root", {}, "/music/.cache/a.flac", true},
        {"a dot-file below the root", {}, "/music/Album/.a.flac", true},
        {"outside the root", {}, "/other/a.flac", true},
        {"a sibling whose name starts like the root", {}, "/music2/a.flac", true},
        {"a relative path is never inside an absolute root", {}, "music/a.flac", true},
        {"a step back out of the root", {}, "/music/../etc/a.flac", true},
        {"an exclude in another letter case", {"Live/Old"}, "/music/live/old/a.mp3", true},
        {"deeper below an exclude", {"Live/Old"}, "/music/Live/Old/x/b.flac", true},
        {"a folder that only starts with the exclude's name",
         {"Live"},
         "/music/Live 2001/a.mp3",
         false},
        {"a longer last name", {"Live/Old"}, "/music/Live/Older/c.mp3", false},
        {"empty names in an exclude are dropped", {"/Live//Old/"}, "/music/Live/Old/a.mp3", true},
        {"an empty exclude excludes nothing", {""}, "/music/Album/a.flac", false},
        {"an exclude of only slashes excludes nothing", {"/"}, "/music/Album/a.flac", false},
    };
    for (const auto& c : cases) {
        const RootSyncConfig config{"/music", c.excludes, 1};
        EXPECT_EQ(is_ignored_sync_path(config, c.path), c.ignored) << c.reason;
    }
    const RootSyncConfig trailing{"/music/", {}, 1};
    EXPECT_FALSE(is_ignored_sync_path(trailing, "/music/Album/a.flac"))
        << "a root written with a trailing slash is the same folder";
    // The root path holds the dot-name .local, which would hide every file if the whole path were
    // tested.
    const RootSyncConfig dotted{"/home/.local/music", {}, 1};
    EXPECT_FALSE(is_ignored_sync_path(dotted, "/home/.local/music/a.flac"))
        << "only the names below the root are looked at";
}

}  // namespace
}  // namespace zuno::core::librarysync
