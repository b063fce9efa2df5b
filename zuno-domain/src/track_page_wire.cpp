// The wire declaration of the track page: its description and codec.
#include "zuno/domain/track_page.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<TrackPageDto> {
    static const auto& get() {
        static const auto d =
            record<TrackPageDto>("TrackPageDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackPageDto::rows, "rows"),
                        field(&TrackPageDto::total, "total")
                            .doc({"Rows the whole list has, whatever the window."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TrackPageDto)

}  // namespace zuno::domain::wire
