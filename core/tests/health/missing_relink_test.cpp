// missing_relink as the page calls it: the id checked before any dialog, a cancel that reads
// nothing, every reply and error after the dialog, the library:changed event only after a
// relink, the store's failures, and the search's failure and truncation through its seam.
#include <gtest/gtest.h>

#include <stdexcept>

#include "health/relink_rig.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::health {
namespace {

namespace stdfs = std::filesystem;
using dialogs::DialogStep;
using nlohmann::json;
using testing::key_of;
using testing::RelinkRig;
using testing::RelinkTrack;
using testing::write_seeded;

// The reply as a JSON text, or "<code> <severity>: <message>" of the wire error.
std::string reply_text(const ipc::InvokeOutcome& outcome) {
    // This has to come first, because an outcome without an answer has neither a result nor an
    // error to read.
    if (!outcome.answered) {
        return "no answer";
    }
    // The JSON is returned as sent, so a string reply keeps its quotes. That is why the tests
    // expect "relinked" with escaped quotes but null without.
    if (outcome.resolved()) {
        return outcome.json;
    }
    const auto wire = outcome.value();
    // A key absent from the error object becomes an empty part instead of an exception, so a
    // failed comparison still prints the rest.
    return wire.value("code", "") + " " + wire.value("severity", "") + ": " +
           wire.value("message", "");
}

TEST(MissingRelink, ABadIdIsRefusedBeforeAnyDialog) {
    RelinkRig rig;
    // Zero is the highest id that has to be refused. No dialog step is given to rig.call, and the
    // check after the loop covers both calls at once.
    for (const std::int64_t id : {0, -5}) {
        EXPECT_EQ(reply_text(rig.call("missing_relink", json{{"id", id}})),
                  "IPC_INVALID_ARGUMENT warning: Invalid argument: id")
            << id;
    }
    EXPECT_TRUE(rig.dialogs->folder_requests().empty());
}

TEST(MissingRelink, ACancelAnswersNullAndReadsNothing) {
    RelinkRig rig;
    rig.roots.add_root_row(rig.roots.folder("A"));
    const auto id = rig.add_track(RelinkTrack(1, "/m/a.flac", "k"));
    // Any read of the tracks or the roots would fail from here on.
    zuno::testing::fail_reads(rig.sql(), "tracks", "path");
    // The failures are placed only after the root and the track are stored, since they concern
    // later reads. A reply of null instead of a database error then shows that neither path column
    // was read.
    zuno::testing::fail_reads(rig.sql(), "library_roots", "path");
    for (auto step : {DialogStep::cancel(), DialogStep::drop()}) {
        EXPECT_EQ(reply_text(rig.relink(id, step)), "null");
        EXPECT_EQ(rig.library_changes(), 0u);
    }
    // One request for each step: the dialog was really shown both times, so the null replies do
    // not come from an earlier exit.
    EXPECT_EQ(rig.dialogs->folder_requests().size(), 2u);
}

// Four roots, one for each case a chosen folder can fall under: two enabled ones, to move a track
// within a root or across roots, a disabled one and an offline one.
class MissingRelinkReplies : public ::testing::Test {
  protected:
    MissingRelinkReplies() {
        a = rig.roots.add_root_row(disk("A"));
        b = rig.roots.add_root_row(disk("B"));
        disabled = rig.roots.add_root_row(disk("Off"), false);
        offline = rig.roots.add_root_row(disk("Usb"), true, "offline");
    }
    stdfs::path disk(const stdfs::path& relative) { return rig.roots.folder(relative); }
    std::string file(const stdfs::path& relative, char seed, std::size_t size) {
        return write_seeded(rig.roots.disk() / relative, seed, size).string();
    }

    RelinkRig rig;
    std::int64_t a = 0, b = 0, disabled = 0, offline = 0;
};

// All rows share one database and run in order. Each track that gets relinked is used by a single
// row, while the lost track can serve several because none of its rows changes it.
TEST_F(MissingRelinkReplies, EachOutcomeAfterTheDialog) {
    const std::string moved = file("B/New/moved.flac", 'm', 4'000);
    const std::string empty = file("A/Empty/zero.flac", 'z', 0);
    const std::string again = file("A/Again/f.flac", 'f', 2'000);
    const std::string taken = file("A/T/taken.flac", 't', 1'000);
    // Both folders hold a file of the lost track's size, so the refusal further down is about the
    // state of the root and not about an empty folder.
    file("Off/x.flac", 'x', 1'000);
    file("Usb/x.flac", 'x', 1'000);
    const auto root_a = std::to_string(a);
    const std::string disk_a = disk("A").string();

    const auto present = rig.add_track(RelinkTrack(a, disk_a + "/p.flac", "k").present());
    const auto on_offline =
        rig.add_track(RelinkTrack(a, disk_a + "/o.flac", key_of(moved)).size(4'000).offline());
    const auto null_key = rig.add_track(RelinkTrack(a, disk_a + "/n.flac"));
    const auto empty_key = rig.add_track(RelinkTrack(a, disk_a + "/e.flac", ""));
    // The size equals that of A/T/taken.flac, so a search of A meets a file of the right length
    // whose key differs, and still has to answer notFound.
    const auto lost = rig.add_track(RelinkTrack(a, disk_a + "/lost.flac", "0123").size(1'000));
    // The search takes an unsigned size. Converted as it is, -3 would become
    // 18,446,744,073,709,551,613 and match no file; taken as 0 it matches the empty file, whose
    // key this track has.
    const auto negative =
        rig.add_track(RelinkTrack(a, disk_a + "/neg.flac", key_of(empty)).size(-3));
    const auto mover = rig.add_track(RelinkTrack(a, disk_a + "/Old/moved.flac", key_of(moved))
                                         .rel("Old/moved.flac")
                                         .size(4'000));
    const auto forgotten = rig.add_track(
        RelinkTrack(a, disk_a + "/Gone/f.flac", key_of(again)).rel("Gone/f.flac").size(2'000));
    // The stamp 7 comes back as the last part of this track's expected location, where the other
    // relinked tracks have "-".
    rig.sql().exec("UPDATE tracks SET forgotten_at = 7 WHERE id = " + std::to_string(forgotten));
    // The content matches the file at A/T, but the present track added next already holds that
    // path under another key. The search succeeds and the write has to be refused.
    const auto loser =
        rig.add_track(RelinkTrack(a, disk_a + "/was-taken.flac", key_of(taken)).size(1'000));
    rig.add_track(RelinkTrack(a, taken, "other").present());

    const std::string outside =
        "HEALTH_FOLDER_OUTSIDE_LIBRARY warning: The folder is not inside "
        "a library folder";
    const std::string not_missing = "HEALTH_TRACK_NOT_MISSING warning: The track is not missing";
    // An empty location marks a row that must change nothing. The loop uses it to choose both the
    // expected event count and the comparison to make.
    struct Row {
        const char* reason;
        std::int64_t id;
        DialogStep step;
        std::string reply;
        std::string location;  // afterwards, for a relinked track
    };
    // The order of the checks shows in these rows: the NULL key is paired with a folder above all
    // the roots, and noContentKey has to win over the reply for a folder outside the library.
    const Row rows[] = {
        {"a present track", present, DialogStep::choose(disk("A")), not_missing, ""},
        {"no track has the id", 999, DialogStep::choose(disk("A")), not_missing, ""},
        {"a missing track of an offline root", on_offline, DialogStep::choose(disk("B")),
         not_missing, ""},
        {"a NULL key, even for a folder outside the library", null_key,
         DialogStep::choose(rig.roots.disk()), "\"noContentKey\"", ""},
        {"an empty key", empty_key, DialogStep::choose(disk("A")), "\"noContentKey\"", ""},
        {"a folder only under a disabled root", lost, DialogStep::choose(disk("Off")), outside, ""},
        {"a folder only under an offline root", lost, DialogStep::choose(disk("Usb")), outside, ""},
        {"an answer without a local path", lost, DialogStep::no_local_path(),
         "DIALOG_PATH_ERROR high: Failed to process selected folder path", ""},
        {"no file has the content", lost, DialogStep::choose(disk("A")), "\"notFound\"", ""},
        {"the file found is another track's", loser, DialogStep::choose(disk("A/T")),
         "\"pathTaken\"", ""},
        {"a negative size is searched as 0", negative, DialogStep::choose(disk("A")),
         "\"relinked\"", root_a + "|" + empty + "|Empty/zero.flac|" + disk_a + "/Empty/|-|0|-"},
        {"found under another root: root, path, rel_path and dir all move", mover,
         DialogStep::choose(disk("B")), "\"relinked\"",
         std::to_string(b) + "|" + moved + "|New/moved.flac|" + disk("B/New").string() + "/|-|0|-"},
        {"a forgotten track relinks and keeps its forget stamp", forgotten,
         DialogStep::choose(disk("A/Again")), "\"relinked\"",
         root_a + "|" + again + "|Again/f.flac|" + disk_a + "/Again/|-|0|7"},
    };
    std::size_t dialogs_shown = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        const auto before = rig.all_tracks();
        EXPECT_EQ(reply_text(rig.relink(row.id, row.step)), row.reply);
        // The count runs on over the rows and grows by one even for id 999, so the dialog comes
        // before the track is looked up.
        EXPECT_EQ(rig.dialogs->folder_requests().size(), ++dialogs_shown);
        // Unlike the dialogs, the events are expected per row: the three relinks at the end each
        // expect 1, not 1, 2 and 3.
        EXPECT_EQ(rig.library_changes(), row.location.empty() ? 0u : 1u);
        if (row.location.empty()) {
            EXPECT_EQ(rig.all_tracks(), before) << "nothing changed";
        } else {
            EXPECT_EQ(rig.location(row.id), row.location);
        }
    }
    for (const auto& request : rig.dialogs->folder_requests()) {
        EXPECT_EQ(request.title, "Find the missing file");
    }
}

TEST_F(MissingRelinkReplies, AFailingReadIsTheHealthReadError) {
    const auto id = rig.add_track(RelinkTrack(a, "/m/a.flac", "k"));
    // Placed after the track is stored and on the key column, so the call gets through the dialog
    // and then fails on reading the track.
    zuno::testing::fail_reads(rig.sql(), "tracks", "file_key");
    EXPECT_EQ(reply_text(rig.relink(id, DialogStep::choose(disk("A")))),
              "DB_HEALTH_READ_FAILED high: database operation failed (DB_HEALTH_READ_FAILED)");
    EXPECT_EQ(rig.library_changes(), 0u);
}

TEST_F(MissingRelinkReplies, AFailingWriteIsTheHealthWriteErrorAndChangesNothing) {
    const std::string found = file("A/found.flac", 'w', 1'500);
    const auto id =
        rig.add_track(RelinkTrack(a, disk("A").string() + "/old.flac", key_of(found)).size(1'500));
    const auto before = rig.all_tracks();
    // Only updates of tracks fail, so the reads and the search for the real file succeed and the
    // error can come from the final write alone. The snapshot above shows that no part of the row
    // was changed.
    zuno::testing::fail_writes(rig.sql(), "tracks", "UPDATE");
    EXPECT_EQ(reply_text(rig.relink(id, DialogStep::choose(disk("A")))),
              "DB_HEALTH_WRITE_FAILED high: database operation failed (DB_HEALTH_WRITE_FAILED)");
    EXPECT_EQ(rig.all_tracks(), before);
    EXPECT_EQ(rig.library_changes(), 0u);
}

TEST(MissingRelink, TheSearchSeamThrowingOrTruncating) {
    bool throws = true;
    RelinkSteps steps;
    // The lambda holds throws by reference, so flipping the local variable switches the behaviour
    // after steps has been moved into the rig. An exception has to come back as a wire error and
    // must not escape the call.
    steps.search = [&](const stdfs::path&, std::span<const librarysync::RootSyncConfig>,
                       std::string_view,
                       std::uint64_t) -> std::expected<RelinkSearchOutcome, domain::AppError> {
        if (throws) {
            throw std::runtime_error("the walker broke");
        }
        return RelinkTruncated{};
    };
    RelinkRig rig(std::move(steps));
    rig.roots.add_root_row(rig.roots.folder("A"));
    const auto id = rig.add_track(RelinkTrack(1, "/m/a.flac", "k"));
    EXPECT_EQ(reply_text(rig.relink(id, DialogStep::choose(rig.roots.folder("A")))),
              "HEALTH_RELINK_FAILED warning: The relink search task failed");
    // The same track is used again: the failed search left it missing, so the second call gets as
    // far as the search once more.
    throws = false;
    EXPECT_EQ(reply_text(rig.relink(id, DialogStep::choose(rig.roots.folder("A")))),
              "\"searchTruncated\"");
    EXPECT_EQ(rig.library_changes(), 0u);
}

}  // namespace
}  // namespace zuno::core::health
