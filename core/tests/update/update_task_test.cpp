// The update task in virtual time: its first minute, its hourly evaluations, the day between
// successful checks and the hour after a failed one, and the old downloads it removes.
#include <gtest/gtest.h>

#include <fstream>

#include "update_rig.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::update::test_rig {
namespace {

using std::chrono::seconds;

class UpdateTask : public UpdateRig {};

TEST_F(UpdateTask, NothingIsCheckedWhileChecksAreOffOrInSafeMode) {
    serve_signed("1.5.0");
    build();
    start_task();
    run_until(seconds(60), 1);
    run_until(seconds(60 + 3600), 2);
    safe_mode_->store(true);
    set_check_updates(true);
    wake_update_service(*service);
    run_until(seconds(60 + 3600), 3);  // the wake: evaluated at once
    run_until(seconds(60 + 7200), 4);
    EXPECT_EQ(signature_hits(), 0u);
    EXPECT_EQ(service->client()->online->opened_sockets(), 0u) << "not one socket opened";
    EXPECT_EQ(update_status_snapshot(*service).phase, UpdatePhase::Idle);
}

TEST_F(UpdateTask, TheFirstCheckAfterAMinuteThenDaily) {
    serve_signed("1.5.0");
    set_check_updates(true);
    build();
    start_task();
    run_until(seconds(59), 0);
    EXPECT_EQ(signature_hits(), 0u) << "the build's wake does not cut the first minute short";
    run_until(seconds(60), 1);
    EXPECT_EQ(signature_hits(), 1u);
    EXPECT_EQ(update_status_snapshot(*service).phase, UpdatePhase::Available);
    for (int hour = 1; hour < 24; ++hour) {
        run_until(seconds(60 + 3600 * hour), 1 + hour);
    }
    EXPECT_EQ(signature_hits(), 1u) << "not due before a day has passed";
    run_until(seconds(60 + 86'400), 25);
    EXPECT_EQ(signature_hits(), 2u) << "due a day after the last check started";
}

TEST_F(UpdateTask, AFailedCheckIsRetriedAfterAnHour) {
    service_->route(std::string(kHost), std::string(kSignaturePath),
                    json::array({{{"status", 404}}}));
    set_check_updates(true);
    build();
    start_task();
    run_until(seconds(60), 1);
    EXPECT_EQ(update_status_snapshot(*service).error, "ONLINE_REQUEST_FAILED");
    serve_signed("1.5.0");
    run_until(seconds(60 + 3600), 2);
    // Replacing the route counts its hits afresh.
    EXPECT_EQ(signature_hits(), 1u) << "due at the first hourly evaluation an hour on";
    EXPECT_EQ(update_status_snapshot(*service).phase, UpdatePhase::Available);
}

TEST_F(UpdateTask, AWakeBeforeTheHourAfterAFailureChecksNothing) {
    service_->route(std::string(kHost), std::string(kSignaturePath),
                    json::array({{{"status", 404}}}));
    set_check_updates(true);
    build();
    start_task();
    run_until(seconds(60), 1);
    clock_->set(seconds(60 + 3599));
    wake_update_service(*service);
    run_until(seconds(60 + 3599), 2);
    EXPECT_EQ(signature_hits(), 1u);
    run_until(seconds(60 + 3599 + 3600), 3);
    EXPECT_EQ(signature_hits(), 2u);
}

TEST_F(UpdateTask, AManualCheckResetsTheDay) {
    serve_signed("1.5.0");
    set_check_updates(true);
    build();
    start_task();
    run_until(seconds(60), 1);
    clock_->set(seconds(60 + 7200));
    ASSERT_TRUE(check_for_update(*service, true).has_value());
    // The manual check's busy count went up and down with a wake each: the task evaluated.
    ASSERT_TRUE(testing::eventually([&] { return service->wake().waiting() == 1; }));
    const auto after_manual = service->evaluations();
    EXPECT_EQ(signature_hits(), 2u);
    run_until(seconds(60 + 86'400), after_manual + 1);
    EXPECT_EQ(signature_hits(), 2u) << "a day from the manual check, not from the first";
    run_until(seconds(60 + 7200 + 86'400), after_manual + 2);
    EXPECT_EQ(signature_hits(), 3u);
}

TEST_F(UpdateTask, SwitchingChecksOnWakesTheTaskForItsFirstCheck) {
    serve_signed("1.5.0");
    build();
    start_task();
    run_until(seconds(60), 1);
    EXPECT_FALSE(service->gate()->load());
    set_check_updates(true);
    wake_update_service(*service);
    EXPECT_TRUE(service->gate()->load());
    run_until(seconds(60), 2);
    EXPECT_EQ(signature_hits(), 1u);
}

TEST_F(UpdateTask, OldDownloadsGoAndLinksAreNotFollowed) {
    const auto updates = folders_->local / "updates";
    const auto outside = folder_ / "kept.deb";
    std::filesystem::create_directories(updates / "partial");
    std::ofstream(updates / "Zuno_1.5.0_amd64.deb") << "old";
    std::ofstream(outside) << "the user's file";
    std::filesystem::create_symlink(outside, updates / "link.deb");
    testing::ScopedRecordingSink sink;
    build();
    start_task();
    EXPECT_FALSE(std::filesystem::exists(updates));
    EXPECT_TRUE(std::filesystem::exists(outside)) << "what the link pointed to stays";
    stop_task();

    // A missing folder logs nothing; a file where the folder's parent should be does.
    build();
    start_task();
    stop_task();
    EXPECT_FALSE(sink->has_message("Old update downloads could not be removed"));
    std::filesystem::remove_all(folders_->local);
    std::ofstream(folders_->local) << "a file, not a folder";
    build();
    start_task();
    stop_task();
    EXPECT_TRUE(sink->has_message("Old update downloads could not be removed"));
}

TEST_F(UpdateTask, NoLocalFolderRemovesNothingAndSaysSo) {
    // An empty folder path would make "updates" a path in the working folder.
    auto no_local = std::make_shared<ipc::AppFolders>();
    folders_ = no_local;
    testing::ScopedRecordingSink sink;
    build();
    start_task();
    EXPECT_TRUE(sink->has_message("Old update downloads could not be removed"));
}

TEST_F(UpdateTask, ALinkInPlaceOfTheFolderIsRemovedNotItsTarget) {
    const auto elsewhere = folder_ / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "keep") << "kept";
    std::filesystem::create_directories(folders_->local);
    std::filesystem::create_directory_symlink(elsewhere, folders_->local / "updates");
    build();
    start_task();
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(folders_->local / "updates")));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "keep"));
}

TEST_F(UpdateTask, TheExitPathEndsTheTaskAtOnce) {
    build();
    start_task();
    stop_task();  // joins: the first minute's wait ended on the stop
    build();
    set_check_updates(true);
    serve_signed("1.5.0");
    start_task();
    run_until(seconds(60), 1);
    stop_task();
    EXPECT_TRUE(service->stopping());
}

}  // namespace
}  // namespace zuno::core::update::test_rig
