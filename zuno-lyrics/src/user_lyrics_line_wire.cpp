// The wire declaration of UserLyricsLine: a missing or null `startMs` is no start, `text` is
// required, other keys are ignored.
#include "zuno/lyrics/user_lyrics_line.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<zuno::lyrics::UserLyricsLine> {
    static const auto& get() {
        using zuno::lyrics::UserLyricsLine;
        static const auto d =
            wire::record<UserLyricsLine>("UserLyricsLine", "zuno_lib::ipc::lyrics_edit")
                .doc({"One row of the lyrics editor."})
                .rename_all(wire::Rename::CamelCase)
                .fields(wire::field(&UserLyricsLine::start_ms, "start_ms")
                            .doc({"When the line starts, in milliseconds; absent while the text "
                                  "is not synced."})
                            .default_if_missing(),
                        wire::field(&UserLyricsLine::text, "text"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(zuno::lyrics::UserLyricsLine)

}  // namespace zuno::domain::wire
