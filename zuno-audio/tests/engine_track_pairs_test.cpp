// Every reported start of a track is followed by exactly one end, whatever ends it.
#include <gtest/gtest.h>

#include <functional>

#include "engine_rig.hpp"

namespace zuno::audio {
namespace {

using namespace testing;
using namespace engine_commands;
namespace de = decode_events;
namespace dc = decoder_commands;

// Scans the commands taken from rig.sent() and keeps the id of the latest one that carries a
// track, either a Load or a SetNext with a spec. A SetNext without a spec is passed over, since it
// withdraws a track. Reading the commands also empties them, so a second call with no load in
// between returns 0; scripts that need an id twice keep it in a variable.
std::uint64_t last_load_id(EngineRig& rig) {
    std::uint64_t id = 0;
    for (const auto& c : rig.sent()) {
        if (auto* load = std::get_if<dc::Load>(&c)) {
            id = load->load_id;
        } else if (auto* next = std::get_if<dc::SetNext>(&c); next && next->spec) {
            id = next->load_id;
        }
    }
    return id;
}

// Starts and ends alternate, each end names the track started last, and nothing is owed once
// the engine has finished.
void expect_paired(const std::vector<EngineEvent>& events) {
    // Holds the track whose end is outstanding. A start fills it and the matching end clears it,
    // so a value here means a track is running.
    std::optional<TrackSpec> owed;
    for (const auto& e : events) {
        if (auto* started = std::get_if<engine_events::TrackStarted>(&e)) {
            EXPECT_FALSE(owed.has_value()) << "a start while an end is owed";
            owed = started->spec;
        } else if (auto* ended = std::get_if<engine_events::TrackEnded>(&e)) {
            // Must stop here, because the next line dereferences owed. The assertion returns from
            // this helper alone; the calling test goes on to compare the reasons.
            ASSERT_TRUE(owed.has_value()) << "an end without a start";
            EXPECT_EQ(ended->spec, *owed);
            owed.reset();
        }
    }
    EXPECT_FALSE(owed.has_value()) << "a start was never ended";
}

std::vector<EndReason> end_reasons(const RecordingEvents& events) {
    std::vector<EndReason> out;
    for (const auto& e : events.all<engine_events::TrackEnded>()) {
        out.push_back(e.reason);
    }
    return out;
}

TEST(EngineTrackPairs, OneEndPerStart) {
    struct Case {
        std::function<void(EngineRig&)> script;
        std::vector<EndReason> ends;
        const char* reason;
    };
    const Case cases[] = {
        {[](EngineRig& rig) {
             rig.command(Load{track(1)});
             rig.decode(de::Opened{last_load_id(rig), 1000});
             rig.command(Load{track(2)});
             rig.command(Load{track(3)});
             // By now last_load_id gives the id of track 3. Track 2 was never answered, so it
             // never started and owes no end: Replaced belongs to track 1, and Stopped to track 3
             // when the engine finishes.
             rig.decode(de::Opened{last_load_id(rig), 1000});
         },
         {EndReason::Replaced, EndReason::Stopped},
         "a load replaces; a second load before the answer owes nothing more"},
        {[](EngineRig& rig) {
             rig.command(Load{track(1)});
             rig.decode(de::Opened{last_load_id(rig), 1000});
             rig.command(Stop{});
             rig.command(Stop{});
         },
         {EndReason::Stopped},
         "stop ends once"},
        {[](EngineRig& rig) {
             rig.command(Load{track(1)});
             const auto id = last_load_id(rig);
             rig.decode(de::Opened{id, 1000});
             rig.decode(de::Failed{audio_errors::Read{}, id});
             // The repeated failure names the same load, but the first one already settled the
             // end, so neither this nor the Stop below may add another.
             rig.decode(de::Failed{audio_errors::Read{}, id});
             rig.command(Stop{});
         },
         {EndReason::Failed},
         "a failure ends once; the stop after it owes nothing"},
        {[](EngineRig& rig) {
             rig.command(SetGapless{true});
             rig.command(Load{track(1)});
             const auto first = last_load_id(rig);
             rig.decode(de::Opened{first, 1000});
             rig.command(SetNext{track(2), false});
             const auto second = last_load_id(rig);
             rig.decode(de::NextStarted{track(2), first, second, 1000, 1000});
             // The first copy made the second load current. This one still names the first load as
             // the one it follows, so it must be dropped; otherwise track 2 would end as Advanced
             // and start again.
             rig.decode(de::NextStarted{track(2), first, second, 1000, 1000});
             rig.decode(de::Ended{second});
         },
         {EndReason::Advanced, EndReason::Finished},
         "advance, a stale advance, then the end"},
        {[](EngineRig& rig) {
             rig.command(SetRepeat{domain::RepeatMode::One});
             rig.command(Load{track(1)});
             const auto id = last_load_id(rig);
             rig.decode(de::Opened{id, 1000});
             for (int i = 0; i < 3; ++i) {
                 rig.decode(de::Ended{id});
                 // A successful restart seek is what reports the new start. Three rounds give
                 // three Finished ends and four starts, and the fourth start is closed by finish()
                 // as Stopped.
                 rig.decode(de::Seeked{true});
             }
         },
         {EndReason::Finished, EndReason::Finished, EndReason::Finished, EndReason::Stopped},
         "repeat one: each round ends and starts again"},
        {[](EngineRig& rig) {
             rig.command(Load{track(1)});
             rig.decode(de::Opened{last_load_id(rig), 1000});
             rig.world->present = {"Headphones"};
             rig.world->default_device = "Headphones";
             rig.command(SetOutputOptions{1, 0});
             rig.poll();  // follows the default: the same track continues
             // The poll caused a fresh load for the same track, so its id has to be read again.
             // Answering it must stay silent, which leaves the single Stopped from finish().
             rig.decode(de::Opened{last_load_id(rig), 1000});
         },
         {EndReason::Stopped},
         "a reopen after a device change neither starts nor ends"},
        {[](EngineRig& rig) {
             rig.command(Load{track(1)});
             rig.decode(de::Opened{last_load_id(rig), 1000});
             rig.play_at(400);
             rig.world->present = {"Headphones"};
             rig.world->default_device = "Headphones";
             rig.command(SetOutputOptions{1, 0});
             rig.poll();
             // The start reported by the first Opened is still owed here, so a failed reopen has
             // to settle it, unlike a failed first open, which owes nothing.
             rig.decode(
                 de::OpenFailed{audio_errors::OpenFile{"/music/1.flac", {}}, last_load_id(rig)});
         },
         {EndReason::Failed},
         "the continued track failing to reopen still ends it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EngineRig rig;
        rig.start();
        c.script(rig);
        // Ends whatever still plays and so supplies the trailing Stopped in several cases. It has
        // to run before the checks, or expect_paired would find an end still owed.
        rig.core->finish();
        expect_paired(rig.events->events);
        EXPECT_EQ(end_reasons(*rig.events), c.ends);
    }
}

}  // namespace
}  // namespace zuno::audio
