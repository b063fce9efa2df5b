// The player bar's commands through the headless host, over a real library.db and the test
// engine link: each reply, what reaches the engine, the unplayable streak, the volume saver,
// the analysis subscription and its frames, and the same commands with no engine at all.
#include <gtest/gtest.h>

#include <thread>

#include "helpers/manual_clock.hpp"
#include "playback/queue_playback_fixture.hpp"
#include "zuno/core/commands/playback/playback_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/store/settings_rows.hpp"

namespace zuno::core::playback {
namespace {

using namespace std::chrono_literals;
namespace commands = zuno::audio::engine_commands;
using nlohmann::json;
using Names = std::vector<std::string>;
using zuno::testing::engine_command_names;

// Builds an app state from the fixture's store, queue and engine link, registers the playback
// commands and calls them by name with JSON arguments. Replies are compared with what arrived at
// the engine link and what the shared state holds. Reading the link through sent() or take()
// empties it, so a check covers everything sent since the previous read. The volume saver works on
// a clock the tests move; its loop runs on a thread only after start_saver_task, and the
// destructor ends that thread.
class PlaybackCommands : public testing::QueuePlaybackFixture {
  protected:
    PlaybackCommands() {
        state_->engine = engine_.handle;
        state_->queue = queue_;
        state_->playback = context_;
        state_->store = std::make_shared<const store::Store>(store_);
        state_->volume_saver = std::make_shared<volume::VolumeSaver>(store_, clock_);
        // The host gets the same AppState object that `state_` points to, so a later change
        // through `state_`, such as dropping the engine, is seen by the commands.
        host_.app().states().manage(state_);
        ipc::register_playback_commands(host_.router());
    }
    ~PlaybackCommands() override {
        // Joinable only when the test started the saver loop; otherwise there is nothing to stop.
        if (saver_task_.joinable()) {
            // The flag is set before the notification, so a loop woken by it already finds the
            // stop requested.
            state_->volume_saver->stop().store(true);
            state_->volume_saver->wake().notify_one();
            // The loop may be asleep on the manual clock, which moves only when the test moves it.
            // The clock is therefore pushed on until the loop reports its end; a plain join could
            // wait forever.
            while (!saver_done_) {
                clock_->advance(500ms);
                std::this_thread::sleep_for(5ms);
            }
            // A std::thread destroyed while still joinable terminates the program, so the join has
            // to come before the members go.
            saver_task_.join();
        }
    }

    ipc::InvokeOutcome call(std::string_view command, json args = json::object()) {
        return host_.invoke(command, std::move(args));
    }
    // A channel travels as a string: channel(2) gives "__CHANNEL__:2", and the same number comes
    // back as the channel_id of its frames.
    static json channel(int id) { return "__CHANNEL__:" + std::to_string(id); }
    json subscribe(int channel_id, json fps) {
        return json{{"onFrame", channel(channel_id)}, {"fps", std::move(fps)}, {"waveform", false}};
    }
    Names sent() { return engine_command_names(engine_.take()); }
    std::uint32_t streak() const { return context_->unplayable_streak.load(); }
    // The subscription kept beside the engine (the one a new analysis thread is told about).
    zuno::audio::StoredSubscription stored_subscription() {
        auto& book = engine_.handle->shared->subscriptions;
        const std::lock_guard lock(book.lock);
        // The return value is copied before the lock guard is destroyed, so the caller gets a
        // consistent copy it can read without the lock.
        return book.stored;
    }
    void start_saver_task() {
        saver_task_ = std::thread([this] {
            volume::volume_saver_loop(*state_->volume_saver);
            // Set only once the loop has returned; the destructor waits for it.
            saver_done_ = true;
        });
    }
    std::optional<std::string> stored_volume() {
        // The star unwraps the outer result; the optional inside stays empty until a volume row
        // has been written.
        return *store::read_settings_row(store_, "volume");
    }

    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<zuno::testing::ManualClock> clock_ =
        std::make_shared<zuno::testing::ManualClock>();
    std::thread saver_task_;
    // Atomic because the saver thread writes it while the destructor reads it on the test's
    // thread.
    std::atomic<bool> saver_done_{false};
};

TEST_F(PlaybackCommands, SetVolumeChecksItsRangeAndSendsWhatItAccepts) {
    struct Row {
        json volume;
        bool accepted;
    };
    // Both ends of the range are accepted; the refused values lie just outside them.
    const Row rows[] = {{0.0, true}, {1.0, true}, {-0.01, false}, {1.0001, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume.dump());
        const auto outcome = call("set_volume", {{"volume", row.volume}});
        if (row.accepted) {
            EXPECT_TRUE(outcome.resolved());
            EXPECT_EQ(sent(), Names{"SetVolume"});
            // take_pending also clears the value, so the refused rows that follow can expect
            // nothing pending.
            EXPECT_EQ(state_->volume_saver->take_pending(), row.volume.get<double>());
        } else {
            EXPECT_EQ(outcome.value()["message"], "Invalid argument: volume");
            EXPECT_TRUE(sent().empty()) << "nothing reaches the engine";
            EXPECT_EQ(state_->volume_saver->pending(), std::nullopt);
        }
    }
}

TEST_F(PlaybackCommands, TenVolumeChangesAreTenCommandsButOneStoredWrite) {
    start_saver_task();
    for (int i = 0; i < 10; ++i) {
        // Change i is made at 100 * i ms with volume 0.1 * (i + 1), so the last one comes at 900
        // ms and sets 1.0.
        clock_->set(std::chrono::milliseconds(100 * i));
        ASSERT_TRUE(call("set_volume", {{"volume", 0.1 * (i + 1)}}).resolved());
        if (i == 0 || i == 5) {
            // The task's sleeps end at 500 and 1000: let it reach each before going on.
            ASSERT_TRUE(clock_->wait_for_sleeper(std::chrono::milliseconds(i == 0 ? 500 : 1000)));
        }
        // At 500 ms the first sleep ends. The volume changed during it, so the loop sleeps again
        // until 1000 instead of writing. Waiting for that sleeper matters: if the clock moved on
        // first, the deadline would be counted from a later time and every step after it would
        // shift.
        if (i == 4) {
            clock_->set(500ms);
            ASSERT_TRUE(clock_->wait_for_sleeper(1000ms));
        }
    }
    EXPECT_EQ(sent().size(), 10u);
    clock_->set(1000ms);  // changed during that sleep too: one more
    ASSERT_TRUE(clock_->wait_for_sleeper(1500ms));
    EXPECT_EQ(stored_volume(), std::nullopt) << "nothing written while the slider moved";
    clock_->set(1500ms);  // 600 ms after the last change, unchanged over a whole sleep
    // The write happens on the saver thread after the clock has moved, so the row is polled in
    // real time, for up to 500 rounds of 5 ms.
    for (int i = 0; i < 500 && stored_volume() != "1.0000"; ++i) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(stored_volume(), "1.0000");
}

TEST_F(PlaybackCommands, AnalysisSubscribeChecksTheRateAndKeepsOneSubscription) {
    struct Row {
        json fps;
        const char* refusal;  // none: accepted
    };
    const Row rows[] = {
        {1, nullptr},
        {60, nullptr},
        {0, "Invalid argument: fps"},
        {61, "Invalid argument: fps"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fps.dump());
        const auto outcome = call("analysis_subscribe", subscribe(1, row.fps));
        if (row.refusal == nullptr) {
            EXPECT_TRUE(outcome.resolved());
        } else {
            EXPECT_EQ(outcome.value()["message"], row.refusal);
        }
    }
    // 256 does not fit a u8, so decoding the arguments fails and the reply is a plain string. 0
    // and 61 do fit and are refused by the command itself, with a message object.
    const auto decoding = call("analysis_subscribe", subscribe(1, 256));
    EXPECT_EQ(decoding.value(), json("invalid args `fps` for command `analysis_subscribe`: "
                                     "invalid value: integer `256`, expected u8"));

    // Two subscriptions answer consecutive ids; the second replaces the first.
    const auto first = call("analysis_subscribe", subscribe(1, 30)).value().get<std::uint64_t>();
    const auto second = call("analysis_subscribe", subscribe(2, 30)).value().get<std::uint64_t>();
    EXPECT_EQ(second, first + 1);
    // This is a copy, so its sink can still be called at the end of the test, after the
    // subscription itself is gone.
    const auto kept = stored_subscription();
    EXPECT_EQ(kept.id, second);
    EXPECT_EQ(kept.fps, 30);
    // The `false` of the request is stored as 0. After the unsubscribe below, the field reads 2,
    // which marks an empty slot.
    EXPECT_EQ(kept.waveform, 0);
    // The second subscription's frames leave for the second channel, a message's in order.
    const std::vector<std::vector<std::uint8_t>> message{{1, 2, 3}, {4, 5}};
    ASSERT_TRUE(kept.sink);
    // Each inner vector becomes a frame of its own, so this message of two arrives as two frames.
    EXPECT_TRUE((*kept.sink)(message));
    ASSERT_EQ(host_.frames().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(host_.frames()[i].channel_id, 2u);
        EXPECT_EQ(host_.frames()[i].bytes, message[i]);
    }

    // A stale id changes nothing; an unknown id answers null.
    EXPECT_EQ(call("analysis_unsubscribe", {{"id", first}}).json, "null");
    EXPECT_EQ(stored_subscription().id, second);
    EXPECT_EQ(call("analysis_unsubscribe", {{"id", 999'999}}).json, "null");
    EXPECT_EQ(call("analysis_unsubscribe", {{"id", second}}).json, "null");
    EXPECT_EQ(stored_subscription().waveform, 2) << "nothing stored any more";

    // Once no page takes the frames the sink says so, which ends the stream.
    host_.detach_page();
    EXPECT_FALSE((*kept.sink)(message));
}

TEST_F(PlaybackCommands, PlayTrackLoadsOneTrackAndLeavesTheQueueAlone) {
    const auto ids = add_tracks(2);
    const auto missing = add_track(false);
    // Entry 1 is current while the test plays ids[0], so a command that moved the queue to the
    // played track would show.
    set_queue(ids, 1);
    const auto revision_before = revision();

    struct Row {
        json track_id;
        const char* refusal;
    };
    const Row refused[] = {{0, "Invalid argument: track id"}, {-5, "Invalid argument: track id"}};
    for (const Row& row : refused) {
        SCOPED_TRACE(row.track_id.dump());
        // Set to a nonzero value before each call, so that the reset can be seen.
        context_->unplayable_streak = 2;
        const auto outcome = call("play_track", {{"trackId", row.track_id}});
        EXPECT_EQ(outcome.value()["message"], row.refusal);
        EXPECT_EQ(streak(), 0u) << "a refused call clears the streak too";
    }

    context_->unplayable_streak = 2;
    // This id passes the range check and is refused later, for want of the file, so the reply
    // carries a code of its own.
    const auto missing_file = call("play_track", {{"trackId", missing}});
    EXPECT_EQ(missing_file.value()["code"], "TRACK_NOT_FOUND");
    EXPECT_EQ(missing_file.value()["message"], "The file of this track is missing");
    // The link has not been read since the start of the test, so this also covers the two refused
    // ids above.
    EXPECT_TRUE(sent().empty());

    ASSERT_TRUE(call("play_track", {{"trackId", ids[0]}}).resolved());
    const auto loaded = engine_.take();
    ASSERT_EQ(engine_command_names(loaded), Names{"Load"});
    EXPECT_EQ(std::get<commands::Load>(loaded[0]).spec.track_id, ids[0]);
    EXPECT_EQ(current(), 1u) << "the queue's current entry stays";
    EXPECT_EQ(revision(), revision_before);
    EXPECT_TRUE(queue_events().empty());

    context_->unplayable_streak = 2;
    ASSERT_TRUE(call("resume_track").resolved());
    EXPECT_EQ(streak(), 0u);
    context_->unplayable_streak = 2;
    ASSERT_TRUE(call("toggle_play").resolved());
    EXPECT_EQ(streak(), 0u);
    ASSERT_TRUE(call("pause_track").resolved());
    // Nothing was read since the Load was taken, so this holds the three commands in the order of
    // the calls.
    EXPECT_EQ(sent(), (Names{"Resume", "Toggle", "Pause"}));
}

TEST_F(PlaybackCommands, SeekToTakesAtMostADay) {
    struct Row {
        json args;
        std::string reply;  // the rejection's message or text; empty when accepted
    };
    // A day is 24 * 60 * 60 * 1000 = 86,400,000 ms, and the limit itself is accepted. One
    // millisecond more is refused by the command, while a negative or fractional number or a
    // misspelt key already fails in decoding.
    const Row rows[] = {
        {{{"positionMs", 86'400'000}}, ""},
        {{{"positionMs", 86'400'001}}, "Invalid argument: position"},
        {{{"positionMs", -1}},
         "invalid args `positionMs` for command `seek_to`: invalid value: integer `-1`, "
         "expected u64"},
        {{{"positionMs", 1.5}},
         "invalid args `positionMs` for command `seek_to`: invalid type: floating point `1.5`, "
         "expected u64"},
        {{{"position_ms", 1000}}, "command seek_to missing required key positionMs"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.dump());
        const auto outcome = call("seek_to", row.args);
        if (row.reply.empty()) {
            EXPECT_TRUE(outcome.resolved());
            const auto seek = engine_.take();
            ASSERT_EQ(engine_command_names(seek), Names{"Seek"});
            EXPECT_EQ(std::get<commands::Seek>(seek[0]).position_ms, 86'400'000u);
            continue;
        }
        const auto value = outcome.value();
        // A refusal by the command is an object with a message and a decoding failure a bare
        // string; this brings both to one comparison.
        EXPECT_EQ(value.is_object() ? value["message"] : value, row.reply);
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(PlaybackCommands, WithNoEngineTheForwardingCommandsStillSucceed) {
    const auto ids = add_tracks(1);
    state_->engine = nullptr;
    for (const char* command : {"pause_track", "resume_track", "toggle_play"}) {
        EXPECT_TRUE(call(command).resolved()) << command;
    }
    EXPECT_TRUE(call("seek_to", {{"positionMs", 10}}).resolved());
    EXPECT_TRUE(call("set_volume", {{"volume", 0.5}}).resolved());
    EXPECT_EQ(state_->volume_saver->pending(), 0.5) << "the volume is still kept";

    const auto audio_state = call("get_audio_state").value();
    EXPECT_EQ(audio_state["status"], "stopped");
    // The volume of 0.5 set just before is held by the saver only; without an engine the reply
    // shows 1.0.
    EXPECT_EQ(audio_state["volume"], 1.0);
    // The key has to be present with a null value. It is checked first because reading a missing
    // key from a const json object is not allowed.
    ASSERT_TRUE(audio_state.contains("outputDevice"));
    EXPECT_TRUE(audio_state["outputDevice"].is_null());
    EXPECT_EQ(call("list_output_devices").value(), json::array());

    // The track exists and has its file, and the rate is in range, so only the absent engine can
    // cause the refusal.
    for (const auto& [command, args] : {std::pair{"play_track", json{{"trackId", ids[0]}}},
                                        std::pair{"analysis_subscribe", subscribe(1, 30)}}) {
        const auto outcome = call(command, args);
        EXPECT_EQ(outcome.value()["message"], "The audio engine is unavailable") << command;
    }
}

TEST_F(PlaybackCommands, TheAudioStateAndTheDevicesComeFromTheEngine) {
    zuno::audio::EngineState playing;
    playing.status = domain::PlaybackStatus::Playing;
    // The library has no track 7 here: the id is reported as the engine published it.
    playing.track_id = 7;
    playing.volume = 0.25;
    playing.output_device = "Null Output";
    engine_.publish(playing);
    // The last number of each device comes out as isDefault, 1 as true and 0 as false, and the
    // list keeps this order.
    engine_.handle->shared->devices.store({{"Null Output", {}, 1}, {"USB DAC", {}, 0}});

    const auto audio_state = call("get_audio_state").value();
    EXPECT_EQ(audio_state["status"], "playing");
    EXPECT_EQ(audio_state["currentTrackId"], 7);
    EXPECT_EQ(audio_state["volume"], 0.25);
    EXPECT_EQ(audio_state["outputDevice"], "Null Output");
    EXPECT_EQ(call("list_output_devices").value(),
              json::parse(R"([{"name":"Null Output","isDefault":true},)"
                          R"({"name":"USB DAC","isDefault":false}])"));

    // The handle stays in place but its engine is closed, which gives a different message from
    // having no engine at all.
    engine_.close();
    const auto stopped = call("analysis_subscribe", subscribe(1, 30)).value();
    EXPECT_EQ(stopped["message"], "The audio engine has stopped");
    EXPECT_EQ(stopped["code"], "AUDIO_DEVICE_NOT_FOUND");
}

}  // namespace
}  // namespace zuno::core::playback
