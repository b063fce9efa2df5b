// The wire declaration of a label with its usage counts.
#include "zuno/domain/labels.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LabelDto> {
    static const auto& get() {
        static const auto d =
            record<LabelDto>("LabelDto", "zuno_lib::labels")
                .doc({"A label as the management card, the picker and the filter chips show it."})
                .rename_all(Rename::CamelCase)
                .fields(field(&LabelDto::id, "id"), field(&LabelDto::name, "name"),
                        field(&LabelDto::color, "color")
                            .doc({"A palette token: gray, red, orange, amber, green, teal, blue, "
                                  "violet or pink."}),
                        field(&LabelDto::track_count, "track_count")
                            .doc({"Tracks carrying it directly."}),
                        field(&LabelDto::album_count, "album_count").doc({"Albums carrying it."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LabelDto)

}  // namespace zuno::domain::wire
