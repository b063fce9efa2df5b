// The wire declarations of the types in lyrics_source.hpp: their descriptions and codecs.
#include "zuno/domain/lyrics_source.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LyricsSource> {
    static const auto& get() {
        // The lower-case rule turns `Sidecar` into `sidecar`, the same spelling as in the name
        // table of lyrics_source.cpp. The description ties these names to the values of
        // `lyrics.source`, so the two lists have to agree. A new source needs an entry in both: a
        // variant here and a name at the matching index there.
        static const auto d =
            wire::choice<LyricsSource>("LyricsSource", "zuno_lyrics::source")
                .doc({"Where a stored lyrics text came from. The names are the values of "
                      "`lyrics.source`."})
                .rename_all(wire::Rename::Lowercase)
                .variants({
                    wire::variant(LyricsSource::User, "User")
                        .doc({"Typed or imported by the user, stored in the database only."}),
                    wire::variant(LyricsSource::Sidecar, "Sidecar")
                        .doc({"A `.lrc` or `.txt` file next to the track (or in its `Lyrics/` "
                              "folder)."}),
                    wire::variant(LyricsSource::Embedded, "Embedded")
                        .doc({"The audio file's own tags (`USLT`, `SYLT`, Vorbis `LYRICS`, …)."}),
                    wire::variant(LyricsSource::Online, "Online")
                        .doc({"Fetched from the network (opt-in)."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LyricsSource)

}  // namespace zuno::domain::wire
