// Device changes and recovery in the engine core: lost devices under each policy, following
// the default, switching back to the chosen device, waiting for a device, and stream errors
// (an error too soon after an open attempt is kept and acted on later).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_rig.hpp"

namespace zuno::audio {
namespace {

using namespace testing;
using namespace engine_commands;
using namespace std::chrono_literals;
namespace de = decode_events;
namespace dc = decoder_commands;

// The policy as stored in the settings. The tests pass the number, so its conversion is covered
// too.
constexpr std::uint8_t kPause = 0;
constexpr std::uint8_t kFollowDefault = 1;

// A playing track 1 of 5 minutes at `position_ms` on the first output.
void play_track(EngineRig& rig, std::uint64_t position_ms) {
    // The answer from the decode side must carry the id of the load that was sent, so the id is
    // read back from the first command. The events of the start are cleared last, so that later
    // counts cover just what the device change caused.
    rig.start();
    rig.command(Load{track(1)});
    const auto load = std::get<dc::Load>(rig.sent().at(0));
    rig.decode(de::Opened{load.load_id, 300000});
    rig.play_at(position_ms);
    rig.events->events.clear();
}

// Takes the device away as a system would: if it was the default, the first device left becomes
// the default, or none if the list is empty. Nothing reaches the engine until the next poll or
// stream error.
void unplug(EngineRig& rig, const std::string& name) {
    std::erase(rig.world->present, name);
    if (rig.world->default_device == name) {
        rig.world->default_device =
            rig.world->present.empty() ? std::nullopt : std::optional(rig.world->present.front());
    }
}

// The reload the new output was given: its load and whether it was paused at once.
struct Reload {
    dc::Load load;
    bool paused;
};
// ASSERT macros need a function that returns void, so a missing load is reported with EXPECT and
// an empty load is returned. The caller then fails on its own checks and does not read through a
// null pointer.
Reload reload_sent(EngineRig& rig) {
    const auto sent = rig.sent();
    const auto* load = find_command<dc::Load>(sent);
    EXPECT_NE(load, nullptr);
    return Reload{load ? *load : dc::Load{}, find_command<dc::Pause>(sent) != nullptr};
}

TEST(EngineDevices, LostWithPauseWaitsQuietlyThenReopensPausedWhereItWas) {
    // No device is chosen, so the engine follows the default, which is Speakers at the start.
    EngineRig rig(std::nullopt, kPause);
    play_track(rig, 42000);
    unplug(rig, "Speakers");
    rig.world->default_device.reset();  // the server has not picked a new default yet
    rig.poll();

    // Losing the device closes the output and pauses, but it is neither an error nor the end of
    // the track. With no default known there is nothing to open, so the count of outputs stays at
    // 1.
    EXPECT_TRUE(rig.world->opened[0]->closed);
    EXPECT_EQ(rig.world->opened.size(), 1u);
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Paused);
    EXPECT_TRUE(rig.state().output_lost);
    EXPECT_EQ(rig.events->count<engine_events::Error>(), 0u);
    EXPECT_EQ(rig.events->count<engine_events::TrackEnded>(), 0u);

    // The next poll sees a default with no output open, which is the situation that makes the
    // engine open one.
    rig.world->default_device = "Headphones";
    rig.poll();
    ASSERT_EQ(rig.world->opened.size(), 2u);
    EXPECT_EQ(rig.side()->device, "Headphones");
    const auto reload = reload_sent(rig);
    EXPECT_EQ(reload.load.spec, track(1));
    EXPECT_TRUE(reload.paused) << "the reload stays paused";

    // The seek is sent once the decoder has opened the track, not along with the load. Positions
    // are in milliseconds here and in seconds for the decoder, so 42000 becomes 42.0.
    rig.decode(de::Opened{reload.load.load_id, 300000});
    const auto sent = rig.sent();
    ASSERT_NE(find_command<dc::Seek>(sent), nullptr);
    EXPECT_DOUBLE_EQ(find_command<dc::Seek>(sent)->seconds, 42.0);
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Paused);
    // It is still the same play of the track, so a second start is not announced.
    EXPECT_EQ(rig.events->count<engine_events::TrackStarted>(), 0u);
    EXPECT_EQ(rig.events->count<engine_events::Error>(), 0u);

    // The reopen's seek back to 42 s is not skipped time: the decode side puts the output at
    // 42 s and the track then plays out.
    rig.decode(de::Seeked{true});
    rig.command(Resume{});
    rig.play_at(300000);
    rig.decode(de::Ended{reload.load.load_id});
    const auto ended = rig.events->all<engine_events::TrackEnded>();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].reason, EndReason::Finished);
    // 42000 ms were heard before the loss and 258000 ms after the return. Counting the seek as a
    // skip would give 258000, and starting over from 0 would count the first part twice.
    EXPECT_EQ(ended[0].listened_ms, 300000u);
}

// From the loss of the device to the reopened output reaching the track's position again, every
// state report and every snapshot carries the position the engine holds, never the new
// output's 0. The output runs 50 ms behind what it has played, as a real one does.
TEST(EngineDevices, WhileTheOutputReopensThePositionIsHeld) {
    const struct {
        const char* reason;
        std::uint8_t policy;
    } rows[] = {
        {"pause: the device returns and the track comes back paused", kPause},
        {"follow the default: reopened at once", kFollowDefault},
    };
    for (const auto& r : rows) {
        // Each row gets a fresh rig, so reports and outputs of one policy do not leak into the
        // other.
        EngineRig rig(std::nullopt, r.policy);
        play_track(rig, 950);
        // The position shown is what was heard: 950 ms played less 50 ms of latency is 900 ms, the
        // value expected throughout.
        rig.shared->output->latency_frames.store(50);
        auto [tx, rx] = make_channel<EngineCommand>();
        // The handle is put together by hand around the rig's shared state, so that snapshots can
        // be read beside the reported events. The two take separate paths and both must hold the
        // position.
        EngineHandle handle;
        handle.commands = tx;
        handle.shared = rig.shared;
        std::vector<std::uint64_t> snapshots;

        unplug(rig, "Speakers");
        // The pause policy needs two polls, one that loses the device and one that finds the new
        // default. Following the default does both in the single poll below.
        if (r.policy == kPause) {
            rig.world->default_device.reset();
            rig.poll();  // lost: no output
            snapshots.push_back(engine_state_snapshot(handle).position_ms);
            rig.world->default_device = "Headphones";
        }
        rig.poll();  // reopened
        snapshots.push_back(engine_state_snapshot(handle).position_ms);
        const auto reload = reload_sent(rig);
        rig.decode(de::Opened{reload.load.load_id, 300000});
        snapshots.push_back(engine_state_snapshot(handle).position_ms);
        // The output is already at 900 when the seek is confirmed. Until that confirmation the
        // held value is used, so an output that is still at 0 does not show.
        rig.play_at(900);  // the decode side has put the output at the track's position
        rig.decode(de::Seeked{true});
        rig.play_at(1000);
        snapshots.push_back(engine_state_snapshot(handle).position_ms);

        std::vector<std::uint64_t> reported;
        for (const auto& state : rig.events->all<engine_events::StateChanged>()) {
            reported.push_back(state.state.position_ms);
        }
        // The exact number of reports is compared as well, so a missing or an additional state
        // report fails the test.
        const std::size_t reports = r.policy == kPause ? 4 : 3;  // lost, reopened, opened, seeked
        EXPECT_EQ(reported, std::vector<std::uint64_t>(reports, 900)) << r.reason;
        // The pause row takes four snapshots and the other row three. All but the last must be
        // 900; the last is taken after the seek is confirmed and follows the output to 1000.
        std::vector<std::uint64_t> expected(snapshots.size() - 1, 900);
        expected.push_back(1000);  // the output tells the position again
        EXPECT_EQ(snapshots, expected) << r.reason;
    }
}

TEST(EngineDevices, PolicyValuesAboveOnePause) {
    // 7 has no meaning of its own and must act like 0, the pause policy.
    EngineRig rig(std::nullopt, 7);
    play_track(rig, 1000);
    unplug(rig, "Speakers");
    // One poll is enough to see the pause; a second one would already reopen on the new default.
    rig.poll();
    // Pausing closes the output; the next poll finds the default and reopens paused.
    EXPECT_TRUE(rig.world->opened[0]->closed);
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Paused);
}

TEST(EngineDevices, FollowDefaultContinuesAtOnce) {
    EngineRig rig(std::nullopt, kFollowDefault);
    play_track(rig, 42000);
    unplug(rig, "Speakers");
    // A single poll both notices the loss and opens the new default, unlike the pause policy,
    // which waits for a later poll.
    rig.poll();
    ASSERT_EQ(rig.world->opened.size(), 2u);
    EXPECT_EQ(rig.side()->device, "Headphones");
    const auto reload = reload_sent(rig);
    EXPECT_FALSE(reload.paused) << "a playing track keeps playing";
    rig.decode(de::Opened{reload.load.load_id, 300000});
    // The status is checked after the new load has opened, the point at which the track goes on.
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Playing);
    EXPECT_EQ(rig.state().output_device, "Headphones");
    const auto sent = rig.sent();
    ASSERT_NE(find_command<dc::Seek>(sent), nullptr);
    // The new output has to continue where the old one stopped, so the same seek is needed as
    // after a pause.
    EXPECT_DOUBLE_EQ(find_command<dc::Seek>(sent)->seconds, 42.0);
    EXPECT_EQ(rig.events->count<engine_events::Error>(), 0u);
}

TEST(EngineDevices, TheChosenDeviceComesBack) {
    // Headphones is chosen although Speakers is the default, so going to one or the other can be
    // told apart.
    EngineRig rig("Headphones", kFollowDefault);
    play_track(rig, 1000);
    EXPECT_EQ(rig.side()->device, "Headphones");
    unplug(rig, "Headphones");
    rig.poll();
    EXPECT_EQ(rig.side()->device, "Speakers") << "the default stands in";
    EXPECT_EQ(rig.world->opened.size(), 2u);
    // The situation is unchanged and the open device is the default, so the action is Keep and no
    // further output is opened.
    rig.poll();
    EXPECT_EQ(rig.world->opened.size(), 2u) << "staying on the stand-in";

    // The default stays at Speakers. The return of the chosen device alone is the reason to
    // switch.
    rig.world->present.push_back("Headphones");
    rig.play_at(5000);
    rig.poll();
    ASSERT_EQ(rig.world->opened.size(), 3u);
    EXPECT_EQ(rig.side()->device, "Headphones");
}

TEST(EngineDevices, NoDeviceAtAllReportsOnceThenWaits) {
    EngineRig rig(std::nullopt, kFollowDefault);
    play_track(rig, 42000);
    // The list is emptied directly, so even the policy that follows the default finds nothing to
    // open.
    rig.world->present.clear();
    rig.world->default_device.reset();
    rig.poll();
    const auto errors = rig.events->all<engine_events::Error>();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, "AUDIO_DEVICE_NOT_FOUND");
    // The error names the track that was interrupted, so it can be tied to what was playing.
    EXPECT_EQ(errors[0].track_id, 1);
    // With nothing to play on, following the default ends in a pause as well.
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Paused);
    EXPECT_TRUE(rig.state().output_lost);
    // Attempts are counted apart from opened outputs, because a failed try opens nothing and would
    // otherwise go unnoticed.
    const int attempts = rig.world->attempts;
    for (int i = 0; i < 5; ++i) {
        // The five polls cover 10 s, longer than the 5 s wait that holds back stream errors, so
        // the quiet does not come from that wait.
        rig.advance(2s);
        rig.poll();
    }
    EXPECT_EQ(rig.world->attempts, attempts) << "polls with no device try nothing";
    EXPECT_EQ(rig.events->count<engine_events::Error>(), 1u);

    // A seek while waiting moves where the track continues.
    rig.command(Seek{90000});
    rig.world->present = {"Speakers"};
    rig.world->default_device = "Speakers";
    rig.poll();
    const auto reload = reload_sent(rig);
    // Sound should not start by itself after a wait. This holds even under the policy that follows
    // the default; the user resumes.
    EXPECT_TRUE(reload.paused) << "a poll brings the track back paused";
    rig.decode(de::Opened{reload.load.load_id, 300000});
    const auto sent = rig.sent();
    ASSERT_NE(find_command<dc::Seek>(sent), nullptr);
    EXPECT_DOUBLE_EQ(find_command<dc::Seek>(sent)->seconds, 90.0);
}

TEST(EngineDevices, ResumeWhileWaitingOpensAndPlays) {
    EngineRig rig(std::nullopt, kFollowDefault);
    play_track(rig, 42000);
    rig.world->present.clear();
    rig.world->default_device.reset();
    rig.poll();
    rig.world->present = {"Speakers"};
    rig.world->default_device = "Speakers";
    // No poll comes between the return of the device and this command, so Resume itself has to
    // open the output and load the track again.
    rig.command(Resume{});
    const auto sent = rig.sent();
    ASSERT_NE(find_command<dc::Load>(sent), nullptr);
    // The decoder gets a Resume in addition to the Load, in contrast to a return through a poll,
    // where a Pause is sent.
    EXPECT_NE(find_command<dc::Resume>(sent), nullptr);
    rig.decode(de::Opened{find_command<dc::Load>(sent)->load_id, 300000});
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Playing);
}

TEST(EngineDevices, TheDefaultMovesOnceWhileFollowingIt) {
    EngineRig rig(std::nullopt, kPause);
    play_track(rig, 1000);
    // Speakers is still present, so this is a move of the default and not a loss, and the pause
    // policy does not apply.
    rig.world->default_device = "Headphones";
    rig.poll();
    EXPECT_EQ(rig.world->opened.size(), 2u);
    EXPECT_EQ(rig.side()->device, "Headphones");
    // After the switch the open device equals the default, so further polls choose Keep.
    rig.poll();
    rig.poll();
    EXPECT_EQ(rig.world->opened.size(), 2u);
}

TEST(EngineDevices, AFailedSwitchIsNotRetriedForTheSameSituation) {
    EngineRig rig("Headphones", kPause);
    play_track(rig, 1000);
    unplug(rig, "Headphones");
    rig.poll();  // lost: paused, no output
    // The poll lists the chosen device, but nothing can be opened.
    rig.world->present.clear();
    const std::vector<DeviceInfo> listed = {{"Headphones", {}, 0}, {"Speakers", {}, 1}};
    // Headphones is chosen and listed while no output is open, so the engine tries to switch. The
    // try fails and is reported once.
    rig.command(DevicesPolled{listed});
    EXPECT_EQ(rig.events->count<engine_events::Error>(), 1u);
    const int attempts = rig.world->attempts;
    rig.command(DevicesPolled{listed});
    rig.command(DevicesPolled{listed});
    EXPECT_EQ(rig.world->attempts, attempts) << "the same situation is not tried again";
    EXPECT_EQ(rig.events->count<engine_events::Error>(), 1u);
    // Both the names and the default differ from the last list, so the situation is no longer
    // equal and one more attempt is made, which fails too.
    rig.command(DevicesPolled{{{"Headphones", {}, 1}}});
    EXPECT_EQ(rig.world->attempts, attempts + 1) << "a new situation is";
}

TEST(EngineDevices, OutputChoicesFromSettings) {
    EngineRig rig;
    rig.start();
    // No chosen device is what the rig started with, so this is not a change and must not
    // interrupt the output.
    rig.command(SetOutputDevice{std::nullopt});
    EXPECT_EQ(rig.world->opened.size(), 1u) << "the same choice does nothing";
    rig.command(SetOutputDevice{"Headphones"});
    // Nothing is loaded here, so the reopen does not depend on a track.
    EXPECT_EQ(rig.world->opened.size(), 2u) << "another device reopens even when idle";
    EXPECT_EQ(rig.side()->device, "Headphones");
    rig.command(SetOutputDevice{"Headphones"});
    EXPECT_EQ(rig.world->opened.size(), 2u);

    // The first value is the policy and the second the buffer setting. The policy can be changed
    // while the output runs, but a buffer size takes effect only through a new open.
    rig.command(SetOutputOptions{kPause, 3});
    EXPECT_EQ(rig.world->opened.size(), 3u) << "a new buffer size reopens an open output";
    EXPECT_EQ(rig.side()->buffer, 3u);
    rig.command(SetOutputOptions{kFollowDefault, 3});
    EXPECT_EQ(rig.world->opened.size(), 3u) << "only the policy changed";

    // Without an output the buffer is only stored and used by the next open.
    unplug(rig, "Headphones");
    unplug(rig, "Speakers");
    rig.poll();
    EXPECT_TRUE(rig.state().output_lost);
    const int attempts = rig.world->attempts;
    // With no output there is nothing to reopen, and trying would only fail. The stored 4 shows up
    // in the buffer of the next output that is opened.
    rig.command(SetOutputOptions{kFollowDefault, 4});
    EXPECT_EQ(rig.world->attempts, attempts);
    rig.world->present = {"Headphones"};
    rig.world->default_device = "Headphones";
    rig.poll();
    EXPECT_EQ(rig.side()->buffer, 4u);
}

TEST(EngineDevices, ChangedDeviceListsAreReportedAndShared) {
    EngineRig rig;
    rig.start();
    // The list found at start is the base for later comparisons. It is stored without an event, so
    // the first poll with the same two devices is silent.
    EXPECT_EQ(rig.shared->devices.load()->size(), 2u) << "the probe's list at start";
    EXPECT_EQ(rig.events->count<engine_events::DevicesChanged>(), 0u);
    rig.poll();
    EXPECT_EQ(rig.events->count<engine_events::DevicesChanged>(), 0u) << "same list";
    rig.world->present.push_back("USB DAC");
    // The second poll repeats the list of three, so the event count must stay at 1.
    rig.poll();
    rig.poll();
    ASSERT_EQ(rig.events->count<engine_events::DevicesChanged>(), 1u);
    EXPECT_EQ(rig.shared->devices.load()->size(), 3u);
}

TEST(EngineStreamErrors, AnErrorSoonAfterAnOpenAttemptIsHandledLater) {
    struct Case {
        // This and the polls below are measured from the same point, the reopen attempt, and not
        // from each other.
        std::chrono::milliseconds error_after;  // since the reopen attempt
        std::vector<std::chrono::milliseconds> polls_after;
        std::size_t reopens;  // further outputs opened by the end
        const char* reason;
    };
    // The limit is 5 s after the last attempt. For an error at 2 s, the poll at 4 s is too early
    // and the one at 6 s reopens. In the last row the poll at 6 s handles the error, so the poll
    // at 8 s finds nothing pending.
    const Case cases[] = {
        {6s, {}, 1, "6 s after the attempt: the probe runs and the output reopens"},
        {2s, {}, 0, "2 s after: not handled at once"},
        {2s, {4s}, 0, "a poll within 5 s of the attempt leaves it pending"},
        {2s, {4s, 6s}, 1, "the first poll 5 s or more after the attempt handles it"},
        {2s, {6s, 8s}, 1, "handled once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EngineRig rig;
        play_track(rig, 1000);
        // The reopen marks the start of the waiting time. It also makes Headphones the chosen
        // device, which the last check relies on.
        rig.command(SetOutputDevice{"Headphones"});  // a reopen attempt, now
        const auto attempt = rig.now;
        const auto before = rig.world->opened.size();
        rig.now = attempt + c.error_after;
        // The flag is set by hand, as if the output had reported an error. It must be cleared even
        // when the error is put off, so that a later error can be reported again.
        rig.shared->stream_error_reported.store(true);
        rig.command(StreamError{});
        EXPECT_FALSE(rig.shared->stream_error_reported.load()) << "the flag is cleared each time";
        for (const auto at : c.polls_after) {
            // Sets the clock to an absolute time after the attempt; the steps do not add up.
            rig.now = attempt + at;
            rig.poll();
        }
        EXPECT_EQ(rig.world->opened.size() - before, c.reopens);
        if (c.reopens > 0) {
            // Headphones is still listed, so a broken stream leads to a new stream on it and not
            // to the default.
            EXPECT_EQ(rig.side()->device, "Headphones") << "the same device is tried again";
        }
    }
}

TEST(EngineStreamErrors, APendingErrorIsHandledAtTheNextLoadOrResume) {
    for (const bool by_load : {true, false}) {
        SCOPED_TRACE(by_load ? "Load" : "Resume");
        EngineRig rig;
        play_track(rig, 1000);
        rig.command(Pause{});
        rig.command(SetOutputDevice{"Headphones"});
        const auto before = rig.world->opened.size();
        // 1 s after the attempt is inside the 5 s wait, so the error stays pending and the number
        // of outputs does not change.
        rig.advance(1s);
        rig.command(StreamError{});
        EXPECT_EQ(rig.world->opened.size(), before);
        // The wait does not hold back a load or a resume: the track would otherwise go to a stream
        // that no longer plays.
        rig.command(by_load ? EngineCommand(Load{track(2)}) : EngineCommand(Resume{}));
        EXPECT_EQ(rig.world->opened.size(), before + 1) << "the dead stream is replaced first";
        auto sent = rig.sent();
        if (by_load) {
            // find_command gives the first match. Several loads may have been sent by now, so the
            // list is turned round to find the last one.
            std::reverse(sent.begin(), sent.end());  // the newest load
        }
        const auto* load = find_command<dc::Load>(sent);
        ASSERT_NE(load, nullptr);
        // A load must end with the new track, while a resume must bring back the old one on the
        // replaced output.
        EXPECT_EQ(load->spec.track_id, by_load ? 2 : 1);
    }
}

TEST(EngineStreamErrors, APendingErrorIsDroppedWhenTheOutputIsReopenedAnyway) {
    EngineRig rig;
    play_track(rig, 1000);
    rig.command(SetOutputDevice{"Headphones"});
    rig.advance(1s);
    rig.command(StreamError{});
    // This replaces the stream that failed, so the pending error no longer concerns the open
    // output. Keeping it would make a later poll reopen a working stream.
    rig.command(SetOutputDevice{"Speakers"});  // reopened for another reason
    const auto opened = rig.world->opened.size();
    // Well past the 5 s wait, so a pending error would be acted on by the poll or the resume that
    // follow. The count staying the same proves that it was dropped.
    rig.advance(10s);
    rig.poll();
    rig.command(Resume{});
    EXPECT_EQ(rig.world->opened.size(), opened);
}

TEST(EngineStreamErrors, WithoutAProbeStreamErrorsAreOnlyCleared) {
    // Without a probe the engine cannot ask which devices exist, so it has no situation to decide
    // on.
    EngineRig rig(std::nullopt, kPause, /*with_probe=*/false);
    play_track(rig, 1000);
    // The time passes first, so that the unchanged output count cannot be put down to the 5 s
    // wait.
    rig.advance(10s);
    rig.shared->stream_error_reported.store(true);
    rig.command(StreamError{});
    EXPECT_FALSE(rig.shared->stream_error_reported.load());
    EXPECT_EQ(rig.world->opened.size(), 1u);
}

TEST(EngineStreamErrors, AStreamErrorOnAVanishedDeviceCountsAsLost) {
    EngineRig rig(std::nullopt, kPause);
    play_track(rig, 1000);
    rig.advance(10s);
    unplug(rig, "Speakers");
    rig.world->default_device.reset();
    // No poll is sent: handling the error runs the probe, which finds the open device gone. The
    // result is then treated like a loss seen by a poll, here with a pause.
    rig.command(StreamError{});
    EXPECT_TRUE(rig.world->opened[0]->closed);
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Paused);
    // The check for changed lists belongs to the polls, so the next poll can still report the
    // change.
    EXPECT_EQ(rig.events->count<engine_events::DevicesChanged>(), 0u)
        << "the probed list is neither stored nor reported";
}

TEST(EngineStreamErrors, ADeviceThatFailsAfterEveryOpenIsRetriedEverySixSeconds) {
    EngineRig rig;
    play_track(rig, 1000);
    const auto first = rig.world->opened.size();
    std::size_t seen = first;
    // The first error is acted on at once, which opens one output at 0 s and starts the waiting
    // time.
    rig.command(StreamError{});  // long after any attempt: handled at once
    for (int poll = 0; poll < 10; ++poll) {
        // A grown count means that a new stream was opened since the last round. It is made to
        // fail straight away, so its error is held back by the wait.
        if (rig.world->opened.size() != seen) {
            seen = rig.world->opened.size();
            rig.command(StreamError{});  // the new stream fails at once
        }
        // Polls come at 2, 4 and 6 s after each reopen. The first two are within the 5 s wait and
        // the third is past it, which turns the 5 s into steps of 6 s.
        rig.advance(2s);
        rig.poll();
    }
    // Reopened at 0 s, then at the polls of 6, 12 and 18 s.
    EXPECT_EQ(rig.world->opened.size() - first, 4u);
}

}  // namespace
}  // namespace zuno::audio
