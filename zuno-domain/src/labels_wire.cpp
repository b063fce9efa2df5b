// The wire declarations of a label with its usage counts, of what a label is put on and of the
// usage of a selection.
#include "zuno/domain/labels.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LabelDto> {
    static const auto& get() {
        // Each field is bound through a member pointer, and the string beside it is the name that
        // the camel case rule works on: `track_count` goes out as `trackCount`. Changing the
        // string therefore changes what readers of the wire see. The two counts are separate: a
        // label put on one album and on two single tracks has `albumCount` 1 and `trackCount` 2,
        // however many tracks the album holds.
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

template <>
struct Declare<LabelTargetDto> {
    static const auto& get() {
        // Goes out as `track` or `album`.
        static const auto d = choice<LabelTargetDto>("LabelTargetDto", "zuno_lib::labels")
                                  .doc({"What a label can be put on."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(LabelTargetDto::Track, "Track"),
                                      variant(LabelTargetDto::Album, "Album"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LabelTargetDto)

template <>
struct Declare<LabelUsageDto> {
    static const auto& get() {
        // The count is relative to the ids that were asked about: when three of five selected ids
        // carry the label, it is 3. The record holds no total, so a reader compares the count with
        // the size of its own selection to tell "all" from "some".
        static const auto d = record<LabelUsageDto>("LabelUsageDto", "zuno_lib::labels")
                                  .doc({"How many of the asked ids carry one label."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&LabelUsageDto::label_id, "label_id"),
                                          field(&LabelUsageDto::count, "count"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(LabelUsageDto)

}  // namespace zuno::domain::wire
