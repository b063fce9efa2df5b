// The wire declarations of the types in track_lyrics.hpp.
#include "zuno/lyrics/track_lyrics.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// The lyrics type is named in full because a specialisation has to stand in a namespace that
// encloses the Declare template.
template <>
struct Declare<zuno::lyrics::LyricsAlternative> {
    static const auto& get() {
        using zuno::lyrics::LyricsAlternative;
        // Built on the first call to get() and kept until the program ends, so the returned
        // reference stays valid. Its type depends on the calls chained below, hence auto here and
        // in the return type.
        static const auto d =
            wire::record<LyricsAlternative>("LyricsAlternative", "zuno_lib::lyrics")
                .doc({"A text the user can switch to."})
                .rename_all(wire::Rename::CamelCase)
                .fields(wire::field(&LyricsAlternative::source, "source"),
                        wire::field(&LyricsAlternative::kind, "kind"));
        return d;
    }
};

// Stays below the specialisation: C++ wants an explicit specialisation declared before any use
// that would instantiate the template for that type.
ZUNO_WIRE_DEFINE_RECORD_CODEC(zuno::lyrics::LyricsAlternative)

template <>
struct Declare<zuno::lyrics::TrackLyrics> {
    static const auto& get() {
        using zuno::lyrics::TrackLyrics;
        // Field names are given as in the struct, and the rename makes the wire keys from them:
        // offset_ms goes out as offsetMs.
        static const auto d =
            wire::record<TrackLyrics>("TrackLyrics", "zuno_lib::lyrics")
                .doc({"What `lyrics_get` returns."})
                .rename_all(wire::Rename::CamelCase)
                .fields(wire::field(&TrackLyrics::lyrics, "lyrics")
                            .doc({"The chosen text, parsed. `kind: none` when the track has no "
                                  "lyrics."}),
                        wire::field(&TrackLyrics::source, "source")
                            .doc({"Where `lyrics` came from; `None` when there are none."}),
                        wire::field(&TrackLyrics::offset_ms, "offset_ms")
                            .doc({"The user's timing correction for this text, in milliseconds "
                                  "(positive: lyrics sooner).",
                                  "Not applied to `lyrics`."}),
                        wire::field(&TrackLyrics::alternatives, "alternatives")
                            .doc({"Every stored text, best first (the chosen one included)."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(zuno::lyrics::TrackLyrics)

}  // namespace zuno::domain::wire
