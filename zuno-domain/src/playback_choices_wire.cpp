// The wire declarations of the playback choices: status, repeat, queue position, shuffle, source
// kind.
#include "zuno/domain/playback.hpp"

#include "zuno/domain/wire/choice.hpp"

namespace zuno::domain::wire {

// rename_all turns the variant string into the wire value, so "Stopped" travels as "stopped". The
// string decides, not the enumerator: renaming the enumerator in C++ leaves the wire as it is,
// while editing the string changes it.
template <>
struct Declare<PlaybackStatus> {
    // The return type is deduced from the builder chain, so code that calls get() needs this
    // definition above it in the same translation unit.
    static const auto& get() {
        // Built on the first call, not at program start. The language initializes a local static
        // once, even when several threads get here together.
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
        // The static outlives the call, so callers may keep the reference.
        return d;
    }
};

// Stands below the specialization because Declare<PlaybackStatus> must be specialized before
// anything causes it to be instantiated.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(PlaybackStatus)

template <>
struct Declare<RepeatMode> {
    static const auto& get() {
        // None is a real mode with its own wire value, "none"; it does not mean that the mode is
        // unset.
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
        // Say A is playing, B was added earlier with Next and C follows. Adding D with Next gives
        // A B D C, and with End A B C D. The values travel as "next" and "end".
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
        // Two of the names have two words, so the rename rule matters here: SnakeCase sends
        // "DustOff" as "dust_off" and "TimeMachine" as "time_machine", where the Lowercase rule of
        // PlaybackStatus would run the words together.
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
        // PlaySource carries this value in its kind field, so a new enumerator needs a variant in
        // this list before it has a wire name. The present names are single words and come out in
        // plain lowercase, such as "album"; a two-word name would get an underscore.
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

}  // namespace zuno::domain::wire
