// The wire declarations of the types in playback.hpp: their descriptions and codecs.
#include "zuno/domain/playback.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<PlaybackStatus> {
    static const auto& get() {
        static const auto d =
            choice<PlaybackStatus>("PlaybackStatus", "zuno_domain::playback")
                .doc({"Coarse state of the audio engine."})
                .rename_all(Rename::Lowercase)
                .variants({
                    variant(PlaybackStatus::Stopped, "Stopped")
                        .doc({"Nothing is loaded or playback finished."}),
                    variant(PlaybackStatus::Playing, "Playing").doc({"Audio is being output."}),
                    variant(PlaybackStatus::Paused, "Paused")
                        .doc({"A track is loaded and halted."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(PlaybackStatus)

template <>
struct Declare<RepeatMode> {
    static const auto& get() {
        static const auto d =
            choice<RepeatMode>("RepeatMode", "zuno_domain::playback")
                .doc({"What happens when the current track ends."})
                .rename_all(Rename::Lowercase)
                .variants({
                    variant(RepeatMode::None, "None")
                        .doc({"Stop after the last track of the queue."}),
                    variant(RepeatMode::All, "All")
                        .doc({"Wrap around to the first track after the last."}),
                    variant(RepeatMode::One, "One").doc({"Replay the current track."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(RepeatMode)

template <>
struct Declare<QueuePosition> {
    static const auto& get() {
        static const auto d =
            choice<QueuePosition>("QueuePosition", "zuno_domain::playback")
                .doc({"Where `add_to_queue` puts new entries."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(QueuePosition::Next, "Next")
                        .doc({"Right after the current entry, after earlier \"play next\" "
                              "entries."}),
                    variant(QueuePosition::End, "End").doc({"At the very end of the queue."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(QueuePosition)

template <>
struct Declare<ShuffleMode> {
    static const auto& get() {
        static const auto d =
            choice<ShuffleMode>("ShuffleMode", "zuno_domain::playback")
                .doc({"Where a shuffled queue draws its tracks from."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(ShuffleMode::Standard, "Standard")
                        .doc({"Random order of the tracks already in the queue."}),
                    variant(ShuffleMode::Favorites, "Favorites")
                        .doc({"Weighted towards the most played tracks."}),
                    variant(ShuffleMode::DustOff, "DustOff")
                        .doc({"Tracks that have not been played in a long time."}),
                    variant(ShuffleMode::TimeMachine, "TimeMachine")
                        .doc({"Tracks from the user's listening history."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ShuffleMode)

template <>
struct Declare<PlaySourceKind> {
    static const auto& get() {
        static const auto d =
            choice<PlaySourceKind>("PlaySourceKind", "zuno_domain::playback")
                .doc({"What a queue was built from, for \"Playing from …\" and listening history."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(PlaySourceKind::Album, "Album"),
                    variant(PlaySourceKind::Artist, "Artist"),
                    variant(PlaySourceKind::Playlist, "Playlist"),
                    variant(PlaySourceKind::Search, "Search"),
                    variant(PlaySourceKind::Tracks, "Tracks")
                        .doc({"A plain list of tracks (the Tracks screen, a selection)."}),
                    variant(PlaySourceKind::Folder, "Folder"),
                    variant(PlaySourceKind::Genre, "Genre"),
                    variant(PlaySourceKind::Shuffle, "Shuffle")
                        .doc({"A queue Zuno built for a shuffle mode."}),
                    variant(PlaySourceKind::External, "External")
                        .doc({"A file opened from outside Zuno."}),
                    variant(PlaySourceKind::Radio, "Radio")
                        .doc({"Tracks Zuno chose by similarity to what was playing (library "
                              "radio)."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(PlaySourceKind)

template <>
struct Declare<PlaySource> {
    static const auto& get() {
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

ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaySource)

template <>
struct Declare<SleepTimerSpec> {
    static const auto& get() {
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

ZUNO_WIRE_DEFINE_CODEC(SleepTimerSpec)

template <>
struct Declare<SleepTimerState> {
    static const auto& get() {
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
