// The wire declarations of the lyrics search's answer and of one of its hits.
#include "zuno/domain/lyrics_search.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LyricsHitDto> {
    static const auto& get() {
        // A match on `rain` in `the rain falls` gives `the `, U+0001, `rain`, U+0002, ` falls`. A
        // reader splits at the two marks and shows each piece as text, so lyrics that contain
        // markup characters stay harmless words on the page.
        static const auto d =
            record<LyricsHitDto>("LyricsHitDto", "zuno_lib::ipc::catalog")
                .doc({"One song whose lyrics matched a search."})
                .rename_all(Rename::CamelCase)
                .fields(field(&LyricsHitDto::track_id, "track_id"),
                        field(&LyricsHitDto::snippet, "snippet")
                            .doc({"A few words around the match. Matched words sit between U+0001 "
                                  "and U+0002; everything else",
                                  "is lyrics text, to be shown as text (never as markup)."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LyricsHitDto)

template <>
struct Declare<LyricsSearchDto> {
    static const auto& get() {
        // An empty `hits` has more than one meaning, which the other two fields settle. With
        // `enabled` false there is no index to search. With `enabled` true and `pending` at 12,
        // twelve songs were not searched and may still match later; at 0, the index holds the
        // songs with lyrics and none matched.
        static const auto d =
            record<LyricsSearchDto>("LyricsSearchDto", "zuno_lib::ipc::catalog")
                .doc({"The answer to `lyrics_search`."})
                .rename_all(Rename::CamelCase)
                .fields(
                    field(&LyricsSearchDto::enabled, "enabled")
                        .doc({"`Lyrics.indexForSearch` is on. When it is off there is no index "
                              "and `hits` is empty."}),
                    field(&LyricsSearchDto::pending, "pending")
                        .doc({"Songs with lyrics the index does not hold yet: the search misses "
                              "them until it catches up."}),
                    field(&LyricsSearchDto::hits, "hits"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LyricsSearchDto)

}  // namespace zuno::domain::wire
