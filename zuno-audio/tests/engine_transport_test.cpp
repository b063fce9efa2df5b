// The engine core's transport over a scripted decode side: loads, pause and resume, seeks and
// listened time, repeat one, failures and the next track.
#include <gtest/gtest.h>

#include "engine_rig.hpp"

namespace zuno::audio {
namespace {

using namespace testing;
using namespace engine_commands;
namespace de = decode_events;
namespace dc = decoder_commands;

// Loads `id`, answers it opened with `duration_ms` and returns its load id.
std::uint64_t load_and_open(EngineRig& rig, std::int64_t id, std::uint64_t duration_ms) {
    // Goes through the real command path and leaves the sent commands drained, so a test that
    // calls rig.sent() afterwards sees what followed the load.
    rig.command(Load{track(id)});
    auto sent = rig.sent();
    const auto* load = find_command<dc::Load>(sent);
    // A function that returns a value cannot use the ASSERT macros, so a missing Load is recorded
    // as a failure and the id falls back to 0 instead of dereferencing null.
    EXPECT_NE(load, nullptr);
    const std::uint64_t load_id = load ? load->load_id : 0;
    rig.decode(de::Opened{load_id, duration_ms});
    return load_id;
}

TEST(EngineTransport, LoadOpensAndStartsTheTrack) {
    EngineRig rig;
    rig.start();
    rig.command(Load{track(7)});
    auto sent = rig.sent();
    ASSERT_EQ(sent.size(), 1u);
    // A fresh engine numbers its loads from 1. Several tests below rely on this and answer with a
    // literal 1 or 2.
    EXPECT_EQ(std::get<dc::Load>(sent[0]).load_id, 1u);
    EXPECT_TRUE(rig.events->events.empty()) << "nothing is reported before the answer";

    rig.decode(de::Opened{1, 300000});
    // The order matters as well as the count: the state that names the track is reported before
    // its start, so a listener handling TrackStarted has already been given the matching state.
    ASSERT_EQ(rig.events->events.size(), 2u);
    const auto& changed = std::get<engine_events::StateChanged>(rig.events->events[0]);
    EXPECT_EQ(changed.state.track_id, 7);
    EXPECT_EQ(changed.state.status, domain::PlaybackStatus::Playing);
    EXPECT_EQ(changed.state.duration_ms, 300000u);
    EXPECT_EQ(changed.state.output_device, "Speakers");
    EXPECT_FALSE(changed.state.output_lost);
    EXPECT_EQ(std::get<engine_events::TrackStarted>(rig.events->events[1]).spec, track(7));
}

TEST(EngineTransport, LoadWhilePlayingKeepsTheOldTrackUntilTheAnswer) {
    EngineRig rig;
    rig.start();
    load_and_open(rig, 1, 200000);
    rig.play_at(50000);
    // Drops the reports of the first load, so the indices below count from the end of track 1: end
    // at 0, new state at 1, start at 2.
    rig.events->events.clear();

    rig.command(Load{track(2)});
    ASSERT_EQ(rig.events->events.size(), 1u);
    const auto& ended = std::get<engine_events::TrackEnded>(rig.events->events[0]);
    EXPECT_EQ(ended.spec.track_id, 1);
    EXPECT_EQ(ended.reason, EndReason::Replaced);
    // The position is fixed when the replacing load is sent, not when it is answered.
    EXPECT_EQ(ended.position_ms, 50000u);
    EXPECT_EQ(rig.state().track_id, 1) << "the old track is shown until the new one opens";

    // The helper drained the earlier commands, so index 0 is the new load. The id is copied out
    // before the temporary list is destroyed at the end of the statement.
    const auto load_id = std::get<dc::Load>(rig.sent().at(0)).load_id;
    rig.decode(de::Opened{load_id, 100000});
    ASSERT_EQ(rig.events->events.size(), 3u);
    EXPECT_EQ(std::get<engine_events::StateChanged>(rig.events->events[1]).state.track_id, 2);
    EXPECT_EQ(std::get<engine_events::TrackStarted>(rig.events->events[2]).spec.track_id, 2);
}

TEST(EngineTransport, PauseAndToggleWhileALoadIsPending) {
    struct Case {
        // Commands sent between the Load and its Opened answer; together they decide the status
        // the track opens with.
        std::vector<EngineCommand> meanwhile;
        domain::PlaybackStatus opens;
        const char* reason;
    };
    const Case cases[] = {
        {{Pause{}}, domain::PlaybackStatus::Paused, "a pause during the load opens paused"},
        {{Toggle{}}, domain::PlaybackStatus::Paused, "one toggle pauses the pending load"},
        {{Toggle{}, Toggle{}}, domain::PlaybackStatus::Playing, "two toggles cancel out"},
        {{Pause{}, Resume{}}, domain::PlaybackStatus::Playing, "resume after pause plays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EngineRig rig;
        rig.start();
        rig.command(Load{track(3)});
        for (const auto& command : c.meanwhile) {
            rig.command(command);
        }
        // The commands change what is wanted for the pending load, but no track is open yet, so
        // there is no state to report. The effect shows up in the first StateChanged after the
        // answer.
        EXPECT_TRUE(rig.events->events.empty()) << "no report before the track opens";
        rig.decode(de::Opened{1, 1000});
        EXPECT_EQ(std::get<engine_events::StateChanged>(rig.events->events.at(0)).state.status,
                  c.opens);
    }
}

TEST(EngineTransport, PauseDuringALoadIsSentWithoutAFade) {
    EngineRig rig;
    rig.start();
    rig.command(Load{track(3)});
    rig.command(Pause{});
    auto sent = rig.sent();
    ASSERT_NE(find_command<dc::Pause>(sent), nullptr);
    // Nothing of the new track is audible before it opens, so there is nothing to fade out.
    EXPECT_FALSE(find_command<dc::Pause>(sent)->fade);
    rig.decode(de::Opened{1, 1000});
    // The track opened paused because of the earlier command. Without this resume, the next pause
    // would not be acting on a playing track.
    rig.command(Resume{});
    rig.command(Pause{});
    // Reading again replaces the old list, so the search finds the second Pause and not the one
    // sent during the load.
    sent = rig.sent();
    ASSERT_NE(find_command<dc::Pause>(sent), nullptr);
    EXPECT_TRUE(find_command<dc::Pause>(sent)->fade) << "a playing track fades out";
}

TEST(EngineListenedTime, SeeksAreTakenOffThePlayedPosition) {
    struct Step {
        std::uint64_t at_ms;      // audible position when the seek is sent
        std::uint64_t target_ms;  // requested position
        bool answered_ok;
    };
    struct Case {
        std::uint64_t duration_ms;
        std::vector<Step> seeks;
        bool answers_after_all;  // every seek is sent before the first answer
        std::uint64_t ends_at;
        std::uint64_t listened;
        const char* reason;
    };
    // Listened time is the end position minus the sum of target minus origin over the successful
    // seeks. Forward: 300000 - (70000 - 10000) = 240000. Back: 300000 - (40000 - 100000) = 360000.
    // Two pending seeks: the second starts from 70000, not from the audible 10000, so 300000 -
    // 60000 - 30000 = 210000. Past the end: the target counts as 240000, so 240000 - 240000 = 0.
    const Case cases[] = {
        {300000,
         {{10000, 70000, true}},
         false,
         300000,
         240000,
         "a 60 s jump forward is not listened time"},
        {300000,
         {{100000, 40000, true}},
         false,
         300000,
         360000,
         "a jump back counts the replayed part twice"},
        {300000, {{10000, 70000, false}}, false, 300000, 300000, "a failed seek skips nothing"},
        {300000,
         {{10000, 70000, true}, {10000, 100000, true}},
         true,
         300000,
         210000,
         "a second seek before the answer is measured from the first target"},
        {240000,
         {{0, 600000, true}},
         false,
         240000,
         0,
         "a seek past the end is measured to the clamped target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EngineRig rig;
        rig.start();
        const auto load_id = load_and_open(rig, 5, c.duration_ms);
        for (const auto& s : c.seeks) {
            // The position has to be set before the seek is sent, because that is the moment the
            // skipped distance is measured from.
            rig.play_at(s.at_ms);
            rig.command(Seek{s.target_ms});
            if (!c.answers_after_all) {
                rig.decode(de::Seeked{s.answered_ok});
            }
        }
        // Answers come back in the order the seeks were sent. Holding them until now makes the
        // second seek start while the first is still pending.
        if (c.answers_after_all) {
            for (const auto& s : c.seeks) {
                rig.decode(de::Seeked{s.answered_ok});
            }
        }
        // Moves playback to the end before Ended arrives, since the reported position comes from
        // what was played and not from the duration.
        rig.play_at(c.ends_at);
        rig.decode(de::Ended{load_id});
        const auto ended = rig.events->all<engine_events::TrackEnded>();
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].reason, EndReason::Finished);
        EXPECT_EQ(ended[0].position_ms, c.ends_at);
        EXPECT_EQ(ended[0].listened_ms, c.listened);
    }
}

TEST(EngineListenedTime, ATrackPlayedToItsEndCountsWhatTheDeviceStillHolds) {
    // Ended leads to different follow-ups, a restart seek with repeat one and nothing otherwise,
    // yet both must report the finished round with the same numbers.
    for (const bool repeat_one : {false, true}) {
        SCOPED_TRACE(repeat_one ? "repeat one" : "nothing follows");
        EngineRig rig;
        rig.start();
        if (repeat_one) {
            rig.command(SetRepeat{domain::RepeatMode::One});
        }
        const auto load_id = load_and_open(rig, 5, 2145);
        rig.play_at(2145);  // the ring is empty: all of it was handed to the device
        rig.shared->output->paused.store(0);
        // The rig runs at 1000 frames/s, so 300 frames are 300 ms. Taking the latency off the
        // played position would give 2145 - 300 = 1845, which is right for a track cut short but
        // not for one that plays out.
        rig.shared->output->latency_frames.store(300);  // which still holds 300 ms of it
        rig.decode(de::Ended{load_id});
        const auto ended = rig.events->all<engine_events::TrackEnded>();
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].reason, EndReason::Finished);
        EXPECT_EQ(ended[0].position_ms, 2145u);
        EXPECT_EQ(ended[0].listened_ms, 2145u) << "the device plays what it holds";
    }
}

TEST(EngineListenedTime, TheDecoderIsAskedForTheRequestedPosition) {
    EngineRig rig;
    rig.start();
    load_and_open(rig, 5, 240000);
    rig.command(Seek{600000});
    const auto sent = rig.sent();
    ASSERT_NE(find_command<dc::Seek>(sent), nullptr);
    // 600000 ms go out as 600 s although the track lasts 240 s. Clamping to the duration is
    // applied to the listened time, not to the request the decoder receives.
    EXPECT_DOUBLE_EQ(find_command<dc::Seek>(sent)->seconds, 600.0);
}

TEST(EngineTransport, RepeatOneRestartsInPlace) {
    for (const bool restart_ok : {true, false}) {
        SCOPED_TRACE(restart_ok ? "the restart seek succeeds" : "the restart seek fails");
        EngineRig rig;
        rig.start();
        rig.command(SetRepeat{domain::RepeatMode::One});
        const auto load_id = load_and_open(rig, 9, 1000);
        // Discards what was sent up to the opening, so the Seek found below can only be the
        // restart.
        rig.sent();
        rig.play_at(1000);
        rig.decode(de::Ended{load_id});
        auto ended = rig.events->all<engine_events::TrackEnded>();
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].reason, EndReason::Finished);
        const auto sent = rig.sent();
        ASSERT_NE(find_command<dc::Seek>(sent), nullptr);
        // Repeating reuses the open file: the track goes back to 0 with a seek instead of a new
        // Load.
        EXPECT_EQ(find_command<dc::Seek>(sent)->seconds, 0.0);

        rig.decode(de::Seeked{restart_ok});
        // The second start waits for the seek's answer. When the seek fails no new round begins,
        // so the count stays at 1.
        EXPECT_EQ(rig.events->count<engine_events::TrackStarted>(), restart_ok ? 2u : 1u);
        // With a successful restart a second round is running and finish() ends it. After a failed
        // one the Finished end was already reported, so finish() has nothing to add.
        rig.core->finish();
        EXPECT_EQ(rig.events->count<engine_events::TrackEnded>(), restart_ok ? 2u : 1u)
            << "a failed restart ends the track as done without a second end";
        if (!restart_ok) {
            EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Stopped);
        }
    }
}

TEST(EngineTransport, FailedThenResumeReloadsFromTheStart) {
    EngineRig rig;
    rig.start();
    const auto load_id = load_and_open(rig, 4, 1000);
    // A failure after opening, unlike a failed open, reports the error and stops but keeps the
    // track, which is what lets Resume load it again.
    rig.decode(de::Failed{audio_errors::Decode{}, load_id});
    const auto errors = rig.events->all<engine_events::Error>();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, "AUDIO_DECODE_FAILED");
    EXPECT_EQ(errors[0].track_id, 4);
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Stopped);
    EXPECT_EQ(rig.state().track_id, 4) << "a failed track stays loaded";
    rig.sent();

    rig.command(Seek{500});
    // The decoder no longer has a running track to move, so the seek is dropped rather than
    // remembered for the reload.
    EXPECT_TRUE(rig.sent().empty()) << "a done track ignores seeks";
    rig.command(Resume{});
    const auto sent = rig.sent();
    const auto* reload = find_command<dc::Load>(sent);
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->spec, track(4));
    // The reload takes a new, higher id, so a late answer to the failed load cannot be mistaken
    // for one to this load.
    EXPECT_GT(reload->load_id, load_id);
}

TEST(EngineTransport, OpenFailedEmptiesTheTransport) {
    EngineRig rig;
    rig.start();
    rig.command(Load{track(4)});
    rig.decode(de::OpenFailed{audio_errors::NoSupportedTrack{}, 1});
    const auto errors = rig.events->all<engine_events::Error>();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, "AUDIO_TRACK_NOT_FOUND");
    // The track never opened, so none is kept and a later resume has nothing to reload. No start
    // was reported either, which means no end is owed.
    EXPECT_EQ(rig.state().track_id, std::nullopt);
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Stopped);
    EXPECT_EQ(rig.events->count<engine_events::TrackStarted>(), 0u);
}

TEST(EngineTransport, AnswersToSupersededLoadsAreIgnored) {
    EngineRig rig;
    rig.start();
    rig.command(Load{track(1)});
    rig.command(Load{track(2)});
    // Load 1 was superseded when load 2 was sent. Both kinds of late answer are tried, as a stale
    // success must not show track 1 and a stale failure must not raise an error or clear load 2.
    rig.decode(de::Opened{1, 1000});
    rig.decode(de::OpenFailed{audio_errors::NoSupportedTrack{}, 1});
    EXPECT_TRUE(rig.events->events.empty());
    rig.decode(de::Opened{2, 1000});
    EXPECT_EQ(rig.state().track_id, 2);
}

TEST(EngineTransport, StopResetsThePlayedFrames) {
    EngineRig rig;
    rig.start();
    load_and_open(rig, 1, 100000);
    rig.play_at(40000);
    rig.command(Stop{});
    // The counter is shared with the output, so it is checked directly as well as through the
    // position computed from it; a leftover value would make the next track begin at 40 s.
    EXPECT_EQ(rig.shared->output->frames_played.load(), 0u);
    EXPECT_EQ(audible_position_ms(*rig.shared->output), 0u);
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Stopped);
    EXPECT_EQ(rig.state().track_id, std::nullopt);
    const auto ended = rig.events->all<engine_events::TrackEnded>();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].reason, EndReason::Stopped);
    // Still 40000 although the counter is now 0: the end has to take its position before the
    // reset.
    EXPECT_EQ(ended[0].position_ms, 40000u);
}

TEST(EngineTransport, NextStartedAdvancesToTheAnnouncedTrack) {
    EngineRig rig;
    rig.start();
    rig.command(SetGapless{true});
    const auto first = load_and_open(rig, 1, 1000);
    rig.command(SetNext{track(2), true});
    const auto sent = rig.sent();
    const auto* next = find_command<dc::SetNext>(sent);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->spec.has_value());
    // The prepared track is tied to the load it follows, so the join is meant for that load and no
    // other.
    EXPECT_EQ(next->after_load_id, first);

    // The answer carries the new track's duration, 2000, and the position where the old one ended,
    // 1003. That position is taken as given, even though it lies past the old track's 1000 ms.
    rig.decode(de::NextStarted{track(2), first, next->load_id, 2000, 1003});
    const auto ended = rig.events->all<engine_events::TrackEnded>();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].reason, EndReason::Advanced);
    EXPECT_EQ(ended[0].position_ms, 1003u);
    EXPECT_EQ(rig.state().track_id, 2);
    EXPECT_EQ(rig.state().duration_ms, 2000u);
    EXPECT_EQ(rig.events->all<engine_events::TrackStarted>().back().spec.track_id, 2);

    // The old track's answers no longer apply.
    rig.decode(de::Ended{first});
    EXPECT_EQ(rig.state().status, domain::PlaybackStatus::Playing);
}

TEST(EngineTransport, WhenTheNextTrackMayBePrepared) {
    struct Case {
        bool crossfade;
        bool crossfade_same_album;
        bool gapless;
        domain::RepeatMode repeat;
        bool same_album;
        bool prepared;
        std::uint32_t crossfade_ms;
        const char* reason;
    };
    // Repeat one rules out preparing. Otherwise a fade applies when crossfade is on and the albums
    // differ or album fades are allowed; if no fade applies, gapless has to be on and the join
    // gets 0 ms. The fade length is worked out apart from that decision, so the last row still
    // carries 3000 with no track prepared.
    const Case cases[] = {
        {false, false, true, domain::RepeatMode::None, false, true, 0, "gapless join"},
        {false, false, false, domain::RepeatMode::None, false, false, 0,
         "neither gapless nor fade"},
        {false, false, true, domain::RepeatMode::One, false, false, 0, "repeat one never prepares"},
        {true, false, false, domain::RepeatMode::None, false, true, 3000,
         "crossfade to another album"},
        {true, false, true, domain::RepeatMode::None, true, true, 0,
         "same album without album fades: a gapless join"},
        {true, false, false, domain::RepeatMode::None, true, false, 0,
         "same album, no album fades, no gapless"},
        {true, true, false, domain::RepeatMode::None, true, true, 3000,
         "same album with album fades"},
        {true, true, true, domain::RepeatMode::One, true, false, 3000, "repeat one with fades"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EngineRig rig;
        rig.start();
        rig.command(SetCrossfade{3000, c.crossfade, c.crossfade_same_album});
        rig.command(SetGapless{c.gapless});
        rig.command(SetRepeat{c.repeat});
        load_and_open(rig, 1, 1000);
        // Changing settings and loading may send commands of their own. Draining them here makes
        // the count of one below refer to SetNext alone.
        rig.sent();
        rig.command(SetNext{track(2), c.same_album});
        const auto sent = rig.sent();
        // A command goes out even when nothing may be prepared. It then has no spec and a load id
        // of 0, which tells the decode side that no track follows.
        ASSERT_EQ(sent.size(), 1u);
        const auto& next = std::get<dc::SetNext>(sent[0]);
        EXPECT_EQ(next.spec.has_value(), c.prepared);
        EXPECT_EQ(next.load_id != 0, c.prepared);
        EXPECT_EQ(next.crossfade_ms, c.crossfade_ms);
    }
}

TEST(EngineTransport, SettingsWithdrawTheNextTrackOnlyWhenTheyChange) {
    EngineRig rig;
    rig.start();
    rig.command(SetGapless{true});
    load_and_open(rig, 1, 1000);
    rig.command(SetNext{track(2), false});
    rig.sent();
    const auto before = rig.state().at_monotonic_ms;

    rig.command(SetGapless{true});
    EXPECT_TRUE(rig.sent().empty()) << "the same value withdraws nothing";
    // Equal is accepted because both readings can fall in the same millisecond.
    EXPECT_GE(rig.state().at_monotonic_ms, before);

    rig.command(SetGapless{false});
    auto sent = rig.sent();
    ASSERT_EQ(sent.size(), 1u);
    // Withdrawing means sending SetNext with an empty spec. Without it the decode side would still
    // join the track announced earlier under the old setting.
    EXPECT_FALSE(std::get<dc::SetNext>(sent[0]).spec.has_value());

    // Crossfade stays off here, yet the requested 0 is raised to 500 and differs from the stored
    // length. That change alone is enough to withdraw.
    rig.command(SetCrossfade{0, false, true});
    sent = rig.sent();
    EXPECT_EQ(sent.size(), 1u) << "the length changed: withdrawn";
    EXPECT_EQ(rig.state().crossfade_ms, 500u) << "below 501 becomes 500";
}

TEST(EngineTransport, VolumeAndSleepFade) {
    EngineRig rig;
    rig.start();
    rig.command(SetVolume{0.25});
    EXPECT_EQ(rig.state().volume, 0.25);
    // 0.25 is exact in both float and double, so the published value can be compared without a
    // tolerance.
    EXPECT_EQ(rig.shared->output->volume.load(), 0.25f);
    // NaN fails every ordered comparison and could slip through a plain range clamp, so it has to
    // be refused outright; the last volume stays.
    rig.command(SetVolume{std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(rig.state().volume, 0.25);
    EXPECT_TRUE(rig.events->events.empty()) << "volume is published without a report";

    auto& fade = rig.shared->output->sleep_fade;
    const auto generation = fade.generation.load();
    rig.command(SleepFade{true, 300000});
    // Compared with the value read before, so the test does not depend on where the counter
    // begins. Each new fade request has to raise it.
    EXPECT_EQ(fade.generation.load(), generation + 1);
    EXPECT_EQ(fade.target.load(), 0.0f);
    // 300000 ms would be 300000 frames at this rate; the length is capped at 120000.
    EXPECT_EQ(fade.length_frames.load(), 120000u) << "2 min at 1000 frames/s";
    EXPECT_TRUE(std::isnan(fade.start.load()));
    // The first member picks the direction: true fades to 0, false back to 1. A length of 0 is
    // raised to 300 frames, 300 ms here, so the sound does not jump back.
    rig.command(SleepFade{false, 0});
    EXPECT_EQ(fade.target.load(), 1.0f);
    EXPECT_EQ(fade.length_frames.load(), 300u);
}

}  // namespace
}  // namespace zuno::audio
