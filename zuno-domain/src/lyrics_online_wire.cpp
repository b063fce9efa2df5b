// The wire declarations of the online lyrics answers.
#include "zuno/domain/lyrics_online.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<OnlineLyricsOutcome> {
    static const auto& get() {
        // Only `Saved` is described as changing the track's lyrics, so it is the answer after
        // which shown lyrics are out of date. `NotNeeded` is about this track, while `Off` is
        // about the feature as a whole. The camel case rule gives `saved`, `notFound`, `notNeeded`
        // and `off`.
        static const auto d =
            wire::choice<OnlineLyricsOutcome>("OnlineLyricsOutcome", "zuno_lib::lyrics_online")
                .doc({"What an automatic lookup did."})
                .rename_all(wire::Rename::CamelCase)
                .variants({
                    wire::variant(OnlineLyricsOutcome::Saved, "Saved")
                        .doc({"A text was found and stored; the lyrics of the track changed."}),
                    wire::variant(OnlineLyricsOutcome::NotFound, "NotFound")
                        .doc({"LRCLIB has no usable lyrics for this song (or marks it "
                              "instrumental)."}),
                    wire::variant(OnlineLyricsOutcome::NotNeeded, "NotNeeded")
                        .doc({"Nothing to do: the track already has lyrics that count, or the "
                              "user turned the online",
                              "text down."}),
                    wire::variant(OnlineLyricsOutcome::Off, "Off")
                        .doc({"Online lyrics are off (the master switch, the Lyrics switch or "
                              "safe mode)."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(OnlineLyricsOutcome)

template <>
struct Declare<OnlineLyricsCandidate> {
    static const auto& get() {
        // A candidate has what a user needs to choose between results, not the full text:
        // `preview` holds a few lines, and `id` is what goes back to apply the choice, so it must
        // return unchanged. `duration_secs` is the one field marked nullable, so a reader has to
        // handle a result without a length. `synced` tells whether the text has timing, which the
        // preview cannot show because its timestamps are left out.
        static const auto d =
            record<OnlineLyricsCandidate>("OnlineLyricsCandidate", "zuno_lib::lyrics_online")
                .doc({"One result of a manual search."})
                .rename_all(Rename::CamelCase)
                .fields(
                    field(&OnlineLyricsCandidate::id, "id")
                        .doc({"LRCLIB's id; the one thing `lyrics_online_apply` takes back."}),
                    field(&OnlineLyricsCandidate::title, "title"),
                    field(&OnlineLyricsCandidate::artist, "artist"),
                    field(&OnlineLyricsCandidate::album, "album"),
                    field(&OnlineLyricsCandidate::duration_secs, "duration_secs").nullable(),
                    field(&OnlineLyricsCandidate::synced, "synced").doc({"The text has timing."}),
                    field(&OnlineLyricsCandidate::instrumental, "instrumental"),
                    field(&OnlineLyricsCandidate::preview, "preview")
                        .doc({"The first few lines, without timestamps."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(OnlineLyricsCandidate)

}  // namespace zuno::domain::wire
