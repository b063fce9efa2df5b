// What happens between the search and the write (through the step between them): a scan that
// brings the track back, a root that goes offline, another track that takes the path, and a
// second relink to the same file all end as pathTaken with nothing changed. Then the slices of a
// CUE sheet: each is searched by its audio file's key and keeps its own slice of the file found.
#include <gtest/gtest.h>

#include <functional>

#include "health/relink_rig.hpp"
#include "zuno/core/health/relink_missing_track.hpp"
#include "zuno/domain/cue/cue_path.hpp"

namespace zuno::core::health {
namespace {

namespace stdfs = std::filesystem;
using domain::RelinkResultDto;
using testing::key_of;
using testing::RelinkRig;
using testing::RelinkTrack;
using testing::write_seeded;

// The relink is called directly, without the dialog or the event, so that a test can run code at
// the step before the write. The one file in A/New is what the missing tracks here are searched
// for.
class RelinkRaces : public ::testing::Test {
  protected:
    RelinkRaces() {
        a = rig.roots.add_root_row(rig.roots.folder("A"));
        found = write_seeded(rig.roots.disk() / "A/New/song.flac", 'r', 2'500).string();
        roots = {librarysync::RootSyncConfig{rig.roots.folder("A"), {}, a}};
    }
    // Each track made here has the key and size of the same file and differs only in name, so
    // several of them can compete for it.
    std::int64_t missing_track(const std::string& name) {
        return rig.add_track(
            RelinkTrack(a, rig.roots.folder("A").string() + "/" + name, key_of(found))
                .rel(name)
                .size(2'500));
    }
    // An empty function leaves the step unset, and the relink then goes straight from the search
    // to the write; calling an empty std::function would throw.
    std::expected<RelinkResultDto, domain::AppError> relink(std::int64_t id,
                                                            std::function<void()> meanwhile) {
        RelinkSteps steps;
        steps.before_write = std::move(meanwhile);
        return relink_missing_track(rig.roots.store(), id, rig.roots.folder("A"), roots, steps);
    }

    RelinkRig rig;
    std::int64_t a = 0;
    std::string found;
    std::vector<librarysync::RootSyncConfig> roots;
};

TEST_F(RelinkRaces, WhatHappensMeanwhileEndsAsPathTakenAndChangesNothing) {
    struct Row {
        const char* reason;
        std::function<void(std::int64_t track)> meanwhile;
    };
    auto exec = [this](std::string sql) { rig.sql().exec(sql); };
    // In all four cases the search has already found the file, so it is the write that has to
    // notice the change. The 99 in the first case is the scan's own stamp, which the relink must
    // not overwrite.
    const Row rows[] = {
        {"a scan marks the track present, with its own values",
         [&](std::int64_t track) {
             exec("UPDATE tracks SET missing_since = NULL, updated_at = 99 WHERE id = " +
                  std::to_string(track));
         }},
        {"the root goes offline",
         [&](std::int64_t) {
             exec("UPDATE tracks SET root_offline = 1 WHERE root_id = " + std::to_string(a));
         }},
        {"a present track takes the found path",
         [&](std::int64_t) { rig.add_track(RelinkTrack(a, found, "x").present()); }},
        {"a missing track takes the found path",
         [&](std::int64_t) { rig.add_track(RelinkTrack(a, found, "x")); }},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        // Each row starts from a single missing track. Without the delete, a track that took the
        // found path in one row would still hold it in the next, and that row would pass for the
        // wrong reason.
        exec("DELETE FROM tracks");
        exec("UPDATE library_roots SET status = 'ok'");
        const auto track = missing_track("old" + std::to_string(++n) + ".flac");
        std::vector<std::string> after_meanwhile;
        auto outcome = relink(track, [&] {
            row.meanwhile(track);
            // The snapshot is taken inside the step, after the change, so it already contains what
            // happened meanwhile. Equality at the end then means that the relink itself wrote
            // nothing. If the step never ran, the list stays empty and the check below fails.
            after_meanwhile = rig.all_tracks();
        });
        ASSERT_TRUE(outcome.has_value()) << outcome.error().message();
        EXPECT_EQ(*outcome, RelinkResultDto::PathTaken);
        EXPECT_FALSE(after_meanwhile.empty()) << "the step ran between the search and the write";
        EXPECT_EQ(rig.all_tracks(), after_meanwhile);
    }
}

TEST_F(RelinkRaces, TheFileAtTheTracksOwnPathIsTakenByTheTrackItself) {
    // The track is marked missing although its file is where it always was. The path counts as
    // taken even when the holder is the track itself, so the row stays missing and is not
    // refreshed.
    const auto track =
        rig.add_track(RelinkTrack(a, found, key_of(found)).rel("New/song.flac").size(2'500));
    const auto before = rig.all_tracks();
    auto outcome = relink(track, {});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, RelinkResultDto::PathTaken);
    EXPECT_EQ(rig.all_tracks(), before);
}

TEST_F(RelinkRaces, TwoRelinksToOneFileMoveOneTrack) {
    const auto first = missing_track("first.flac");
    const auto second = missing_track("second.flac");
    // The optional tells a step that never ran from an inner relink that ran and returned an
    // error.
    std::optional<std::expected<RelinkResultDto, domain::AppError>> inner;
    std::vector<std::string> after_inner;
    // The whole second relink runs while the first stands between its search and its write, so
    // both have found the same file. The inner one writes first and wins.
    auto outer = relink(first, [&] {
        inner = relink(second, {});
        after_inner = rig.all_tracks();
    });
    ASSERT_TRUE(outer.has_value() && inner && inner->has_value());
    EXPECT_EQ(**inner, RelinkResultDto::Relinked) << "the relink that wrote first";
    EXPECT_EQ(*outer, RelinkResultDto::PathTaken);
    EXPECT_EQ(rig.all_tracks(), after_inner);
    // The path has to belong to the second track, the one relinked inside the step.
    EXPECT_EQ(
        rig.sql().one("SELECT id FROM tracks WHERE path = " + zuno::testing::sql_quote(found)),
        std::to_string(second));
}

TEST_F(RelinkRaces, CueSlicesKeepTheirOwnSliceOfTheFileFound) {
    const auto folder_a = rig.roots.folder("A").string();
    const std::string sheet_audio = folder_a + "/Album/disc.flac";
    const auto moved = write_seeded(rig.roots.disk() / "A/Moved/disc-renamed.flac", 'c', 9'000);
    const std::string key = key_of(moved);
    std::vector<std::int64_t> slices;
    // Each slice has the audio file's key with its own suffix and a virtual path with its own
    // number. For slice 2 the search has to use the key without "#cue2", since the file on disk
    // gives only the plain key.
    for (std::uint8_t n = 1; n <= 3; ++n) {
        slices.push_back(rig.add_track(RelinkTrack(a, domain::cue::virtual_path(sheet_audio, n),
                                                   key + "#cue" + std::to_string(n))
                                           .rel("Album/disc.flac")
                                           .size(9'000)));
    }
    const std::string plain_audio = folder_a + "/Album/plain.flac";
    const auto plain_moved = write_seeded(rig.roots.disk() / "A/Moved/plain.flac", 'p', 7'000);
    // This slice has a virtual path but a plain key, so there is no suffix to take off before the
    // search.
    const auto unsuffixed =
        rig.add_track(RelinkTrack(a, domain::cue::virtual_path(plain_audio, 4), key_of(plain_moved))
                          .rel("Album/plain.flac")
                          .size(7'000));
    struct Row {
        const char* reason;
        std::int64_t id;
        std::string location;
    };
    const std::string moved_dir = folder_a + "/Moved/";
    // The three slices share rel_path and dir, which name the audio file and its folder. Only the
    // path carries the slice number, and that keeps it different for each.
    const auto slice_at = [&](std::uint8_t n) {
        return std::to_string(a) + "|" + domain::cue::virtual_path(moved.string(), n) +
               "|Moved/disc-renamed.flac|" + moved_dir + "|-|0|-";
    };
    // The middle slice goes first, so its siblings are relinked to an audio file that is already
    // in use. They must not end as pathTaken, because slice 1 and slice 2 of one file are
    // different paths.
    const Row rows[] = {
        {"the middle slice first", slices[1], slice_at(2)},
        {"its first sibling, to its own slice", slices[0], slice_at(1)},
        {"its last sibling", slices[2], slice_at(3)},
        {"a slice keyed without the suffix is searched by its key as stored", unsuffixed,
         std::to_string(a) + "|" + domain::cue::virtual_path(plain_moved.string(), 4) +
             "|Moved/plain.flac|" + moved_dir + "|-|0|-"},
    };
    for (const auto& row : rows) {
        auto outcome = relink(row.id, {});
        ASSERT_TRUE(outcome.has_value()) << row.reason;
        EXPECT_EQ(*outcome, RelinkResultDto::Relinked) << row.reason;
        EXPECT_EQ(rig.location(row.id), row.location) << row.reason;
    }
}

}  // namespace
}  // namespace zuno::core::health
