#pragma once
// Where a stored lyrics text came from. Kept in the domain because the track record carries the
// lyrics the scan found; the lyrics component uses this same type.
#include <cstdint>
#include <optional>
#include <string_view>

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {

enum class LyricsSource : std::uint8_t {
    User,
    Sidecar,
    Embedded,
    Online,
};

// "user", "sidecar", "embedded", "online": the values of `lyrics.source` in the database.
std::string_view lyrics_source_name(LyricsSource source);
std::optional<LyricsSource> lyrics_source_from_name(std::string_view name);

}  // namespace zuno::domain

template <>
struct zuno::domain::wire::Declare<zuno::domain::LyricsSource> {
    static const auto& get() {
        static const auto d =
            wire::choice<LyricsSource>("LyricsSource", "zuno_lyrics::model")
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
