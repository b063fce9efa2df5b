// The volume saver task on a real library.db and a manual clock: a dragged slider is written
// once, after it has rested a whole 500 ms sleep; the shutdown writes at once what is pending;
// a write that fails stays pending for the shutdown, and a newer value wins over it.
#include <gtest/gtest.h>

#include <thread>

#include "helpers/manual_clock.hpp"
#include "helpers/temp_folder.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::volume {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

class VolumeSaverTask : public ::testing::Test {
  protected:
    VolumeSaverTask() {
        store::OpenOptions options;
        options.limits.busy_timeout = 300ms;  // a held writer fails the write quickly
        auto opened = store::open_store(folder / "library.db", options);
        EXPECT_TRUE(opened.has_value());
        db = opened->store;
        saver = std::make_shared<VolumeSaver>(db, clock);
    }
    ~VolumeSaverTask() override {
        stop_task();
        store::close_store_pools(db);
    }

    void start_task() {
        task = std::thread([this] {
            volume_saver_loop(*saver);
            task_done = true;
        });
    }
    // The shutdown's flag and wake, then the clock moves on until the task has ended.
    void stop_task() {
        if (!task.joinable()) {
            return;
        }
        saver->stop().store(true);
        saver->wake().notify_one();
        while (!finished(task_done)) {
            clock->advance(500ms);
        }
        task.join();
    }
    bool finished(std::atomic<bool>& done) {
        if (!done) {
            std::this_thread::sleep_for(5ms);
        }
        return done;
    }

    void put_row(const std::string& text) {
        const store::SettingsUpsert upsert{"volume", text};
        ASSERT_TRUE(store::write_settings_row(db, std::span(&upsert, 1), {}).has_value());
    }
    std::optional<std::string> stored_row() { return *store::read_settings_row(db, "volume"); }

    zuno::testing::TempFolder folder;
    store::Store db;
    std::shared_ptr<zuno::testing::ManualClock> clock =
        std::make_shared<zuno::testing::ManualClock>();
    std::shared_ptr<VolumeSaver> saver;
    std::thread task;
    std::atomic<bool> task_done{false};
};

TEST_F(VolumeSaverTask, ADraggedSliderIsWrittenOnceWithItsLastValue) {
    start_task();
    // Twenty changes within 300 ms: the first wakes the task, which sleeps until 500.
    saver->record_change(0.01);
    ASSERT_TRUE(clock->wait_for_sleeper(Ms(500)));
    for (int i = 2; i <= 20; ++i) {
        clock->set(Ms(15 * i));
        saver->record_change(0.01 * i);
    }
    clock->set(Ms(500));  // changed during the sleep: another whole sleep
    ASSERT_TRUE(clock->wait_for_sleeper(Ms(1000)));
    EXPECT_EQ(stored_row(), std::nullopt) << "nothing written while the slider moved";

    clock->set(Ms(1000));  // unchanged over the sleep: one write of the last value
    // The later changes left one permit: a further pass starts at once.
    ASSERT_TRUE(clock->wait_for_sleeper(Ms(1500)));
    EXPECT_EQ(stored_row(), "0.2000");

    put_row("0.9000");
    clock->set(Ms(1500));
    // The extra pass finds nothing pending and the task waits for a change again.
    ASSERT_TRUE(zuno::testing::eventually([&] { return saver->wake().waiting() == 1; }));
    // A new change starts the next pass.
    saver->record_change(0.5);
    ASSERT_TRUE(clock->wait_for_sleeper(Ms(2000)));
    EXPECT_EQ(stored_row(), "0.9000") << "the permit's extra pass wrote nothing";
}

TEST_F(VolumeSaverTask, AShutdownSoonAfterAChangeWritesItAtOnce) {
    start_task();
    saver->record_change(0.42);
    ASSERT_TRUE(clock->wait_for_sleeper(Ms(500)));
    clock->set(Ms(100));
    flush_volume_on_exit(*saver);
    EXPECT_EQ(stored_row(), "0.4200") << "written by the shutdown step, not after the sleep";

    put_row("0.1000");
    stop_task();  // the task ends without writing again
    EXPECT_EQ(stored_row(), "0.1000");
}

TEST_F(VolumeSaverTask, AFailedWriteIsLeftToTheShutdownAndANewerValueWins) {
    start_task();
    zuno::testing::SqlFile writer(folder / "library.db");
    writer.exec("BEGIN IMMEDIATE");  // holds the write lock
    zuno::testing::ScopedRecordingSink sink;

    saver->record_change(0.4);
    ASSERT_TRUE(clock->wait_for_sleeper(Ms(500)));
    clock->set(Ms(500));
    // The task has taken the value and waits on the held writer; a newer value comes in.
    while (saver->pending().has_value()) {
        std::this_thread::sleep_for(1ms);
    }
    saver->record_change(0.6);
    ASSERT_TRUE(clock->wait_for_sleeper(Ms(1000))) << "the permit of 0.6 starts a pass";
    EXPECT_TRUE(sink->has_message("Saving the volume failed"));
    EXPECT_EQ(saver->pending(), 0.6) << "the put-back 0.4 does not replace the newer value";

    writer.exec("COMMIT");
    flush_volume_on_exit(*saver);
    EXPECT_EQ(stored_row(), "0.6000");
}

}  // namespace
}  // namespace zuno::core::volume
