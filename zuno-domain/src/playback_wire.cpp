// The wire declarations of the playback records: play sources and the timers' state.
#include "zuno/domain/playback.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// The strings repeat the member names in snake case, and CamelCase rewrites them for the wire.
// Here they are single words, so "kind", "id" and "label" come out unchanged.
template <>
struct Declare<PlaySource> {
    static const auto& get() {
        // The label is stored beside the id because it is the name at the time of queueing: if a
        // playlist is renamed later, entries that are already queued still show the old name.
        static const auto d =
            record<PlaySource>("PlaySource", "zuno_domain::playback")
                .doc({"Where one queue entry came from. `id` names the album, artist, playlist, …",
                      "when the kind has one; `label` is the display name captured at the time."})
                .rename_all(Rename::CamelCase)
                .fields(field(&PlaySource::kind, "kind"), field(&PlaySource::id, "id"),
                        field(&PlaySource::label, "label"));
        return d;
    }
};

// Record types use the record form of the macro, enums the choice form, and the tagged
// SleepTimerSpec below the plain one.
ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaySource)

template <>
struct Declare<SleepTimerSpec> {
    static const auto& get() {
        // The tag sits among the alternative's own fields. A 15-minute timer has kind "duration"
        // and durationMs 900000, while the end-of-track timer has just kind "end_of_track". The
        // outer SnakeCase names the alternatives and the inner CamelCase names the fields of
        // Duration, so the two rules do not affect each other. The bounds on the duration appear
        // here as doc text; sleep_timer_in_range makes the comparison.
        static const auto d =
            tagged<SleepTimerSpec>("SleepTimerSpec", "zuno_domain::playback")
                .doc({"When the sleep timer pauses playback."})
                .rename_all(Rename::SnakeCase)
                .internal_tag("kind")
                .alternatives(
                    struct_alt(record<SleepDuration>("Duration", "zuno_domain::playback")
                                   .rename_all(Rename::CamelCase)
                                   .expected_text("struct variant SleepTimerSpec::Duration")
                                   .fields(field(&SleepDuration::duration_ms, "duration_ms")
                                               .doc({"After this long (between "
                                                     "[`MIN_SLEEP_TIMER_MS`] and "
                                                     "[`MAX_SLEEP_TIMER_MS`])."}))),
                    unit_alt<SleepEndOfTrack>("EndOfTrack")
                        .doc({"When the track now playing ends."}),
                    unit_alt<SleepEndOfQueue>("EndOfQueue")
                        .doc({"When the last track of the queue ends (even under repeat-all)."}));
        return d;
    }
};

// SleepTimerSpec is a std::variant, neither a plain record nor an enum, hence the general form of
// the macro.
ZUNO_WIRE_DEFINE_CODEC(SleepTimerSpec)

template <>
struct Declare<SleepTimerState> {
    static const auto& get() {
        // The spec is nested whole under "spec", with its own kind tag, and is not merged into
        // this record. remainingMs is a snapshot from the moment of sending, so the receiver has
        // to count down by itself between two states.
        static const auto d =
            record<SleepTimerState>("SleepTimerState", "zuno_domain::playback")
                .doc({"A sleep timer that is running."})
                .rename_all(Rename::CamelCase)
                .fields(field(&SleepTimerState::spec, "spec"),
                        field(&SleepTimerState::remaining_ms, "remaining_ms")
                            .doc({"Time left for a duration timer; `None` for the others. The "
                                  "webview",
                                  "counts down from the moment it received this."}),
                        field(&SleepTimerState::fading, "fading")
                            .doc({"The sound is being lowered now."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SleepTimerState)

template <>
struct Declare<TimersState> {
    static const auto& get() {
        // The two timers are independent fields, so a stop after the current track can be set
        // while a sleep timer runs. The sleep field holds the SleepTimerState declared above.
        static const auto d =
            record<TimersState>("TimersState", "zuno_domain::playback")
                .doc({"Everything the player bar needs to show about the stop timers."})
                .rename_all(Rename::CamelCase)
                .fields(field(&TimersState::stop_after_current, "stop_after_current")
                            .doc({"Playback stops when the current track ends (it resets after "
                                  "use)."}),
                        field(&TimersState::sleep, "sleep"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimersState)

}  // namespace zuno::domain::wire
