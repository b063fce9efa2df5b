// Whether a library root can be used now, and recording it through the store on a real
// library.db: the status, the tracks' offline mark, the log line and the event.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <latch>

#include "librarysync/log_lines.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/root_availability.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using testing::count_log_lines;
using testing::ScanRig;

std::size_t availability_change_events(const testing::RecordingEventSink& sink) {
    std::size_t n = 0;
    for (const auto& event : sink.events()) {
        n += std::holds_alternative<ipc::events::DomainLibraryChanged>(event) ? 1 : 0;
    }
    return n;
}

TEST(RootProbe, WhatCountsAsReachable) {
    zuno::testing::TempFolder folder("zuno-probe");
    const auto empty = folder.path() / "empty";
    stdfs::create_directories(empty);
    std::ofstream(folder.path() / "file") << "x";
    stdfs::create_directory_symlink(empty, folder.path() / "link");
    // The link's target is never created; making a symlink does not check that it exists.
    stdfs::create_symlink(folder.path() / "missing", folder.path() / "dangling");
    runtime::AsyncRuntime runtime(runtime::RuntimeOptions{1, {}});

    struct Row {
        stdfs::path root;
        bool reachable;
        const char* why;
    } rows[] = {
        {empty, true, "an empty folder"},
        {folder.path() / "link", true, "a link to a folder is followed"},
        {folder.path() / "file", false, "a file is no folder"},
        {folder.path() / "missing", false, "nothing there"},
        {folder.path() / "dangling", false, "a link to nothing"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(probe_root_reachable(&runtime, row.root), row.reachable) << row.why;
        // The check run through the runtime and the direct one must give the same answer for every
        // row.
        EXPECT_EQ(root_is_listable(row.root), row.reachable) << row.why;
    }
}

TEST(RootProbe, AProbeHangingPastTheLimitAnswersUnreachableAndIsLeftRunning) {
    runtime::AsyncRuntime runtime(runtime::RuntimeOptions{1, {}});
    std::latch release(1);
    std::atomic<bool> finished{false};
    // Blocks on the latch, so the probe below can only come back through its 50 ms limit.
    const RootCheck hanging = [&](const stdfs::path&) {
        release.wait();
        finished = true;
        return true;
    };
    EXPECT_FALSE(probe_root_reachable(&runtime, "/", std::chrono::milliseconds(50), hanging));
    EXPECT_FALSE(finished) << "answered at the limit, before the check ended";
    // Lets the held check run to its end; it would otherwise wait on the latch forever.
    release.count_down();

    // An exception in the check counts as unreachable and does not get out to the caller. The
    // limit of five seconds is long, so the answer comes from the throw and not from the time
    // running out.
    const RootCheck throwing = [](const stdfs::path&) -> bool { throw std::runtime_error("x"); };
    EXPECT_FALSE(probe_root_reachable(&runtime, "/", std::chrono::seconds(5), throwing));
}

// Gives each test a root with one track, and a second way into the same library.db, so the rows
// can be set up and read without going through the store.
class RootAvailabilityRecord : public ::testing::Test {
  protected:
    RootAvailabilityRecord() {
        sql_.exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at) "
            "VALUES (" +
            std::to_string(rig_.root_id()) + ", '/m/a.mp3', 'a.mp3', 'A', 1, 1)");
    }
    // Joins the root's status and the track's offline mark, for example "offline 1". front() needs
    // a row in each table: the rig's root and the track inserted by the constructor.
    std::string state() {
        return sql_.rows("SELECT status FROM library_roots WHERE id = " +
                         std::to_string(rig_.root_id()))
                   .front() +
               " " + sql_.rows("SELECT root_offline FROM tracks").front();
    }
    void record(bool online) { record_root_availability(rig_.syncer(), rig_.config(), online); }

    // Must stay declared before sql_, which opens the library.db inside this rig's folder.
    ScanRig rig_{"zuno-availability"};
    zuno::testing::SqlFile sql_{rig_.folder() / "library.db"};
    zuno::testing::ScopedRecordingSink log_;
};

TEST_F(RootAvailabilityRecord, OnlineTwiceChangesLogsAndEmitsOnce) {
    record(false);
    ASSERT_EQ(state(), "offline 1");
    rig_.events().clear();
    // Going offline has logged a line too, so the count starts from here; the events were cleared
    // for the same reason.
    const auto lines = count_log_lines(*log_, "Library root availability changed");
    record(true);
    record(true);
    EXPECT_EQ(state(), "ok 0");
    EXPECT_EQ(count_log_lines(*log_, "Library root availability changed"), lines + 1);
    EXPECT_EQ(availability_change_events(rig_.events()), 1u);
}

TEST_F(RootAvailabilityRecord, ARemovedRootIsLeftAsItIs) {
    sql_.exec("UPDATE library_roots SET status = 'removed'");
    record(false);
    EXPECT_EQ(state(), "removed 0");
    EXPECT_EQ(count_log_lines(*log_, "Library root availability changed"), 0u);
    EXPECT_EQ(availability_change_events(rig_.events()), 0u);
}

TEST_F(RootAvailabilityRecord, AReachableRootThatIsSwitchedOffKeepsItsTracksHidden) {
    record(false);
    // The track was marked while the root was offline. Switching the root off now lets its status
    // go back to ok but keeps the mark at 1.
    sql_.exec("UPDATE library_roots SET enabled = 0");
    record(true);
    EXPECT_EQ(state(), "ok 1");
}

}  // namespace
}  // namespace zuno::core::librarysync
