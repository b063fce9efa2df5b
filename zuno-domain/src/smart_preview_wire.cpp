// The wire declaration of the rule editor's preview.
#include "zuno/domain/smart_preview.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes SmartPreviewDto as a record of three members, built once on the first get() call and
// shared by reference afterwards. Names are listed in snake case and pass through the camel-case
// rule, so "duration_ms" appears on the wire as "durationMs".
template <>
struct Declare<SmartPreviewDto> {
    static const auto& get() {
        static const auto d =
            record<SmartPreviewDto>("SmartPreviewDto", "zuno_lib::playlists")
                .doc({"The first matches of a set of smart rules, and how many there are in all."})
                .rename_all(Rename::CamelCase)
                .fields(field(&SmartPreviewDto::rows, "rows"),
                        field(&SmartPreviewDto::total, "total")
                            .doc({"Matches in all (the limit applied)."}),
                        field(&SmartPreviewDto::duration_ms, "duration_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(SmartPreviewDto)

}  // namespace zuno::domain::wire
