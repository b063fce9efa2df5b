// The wire declarations of an unmatched line of an imported playlist file.
#include "zuno/domain/m3u/unmatched_line.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Unsupported fits the Url targets of classify_entry_line, which keeps a file: URL as Url when its
// host is neither empty nor "localhost". The variant names go out in camelCase, so "NotInLibrary"
// becomes "notInLibrary".
template <>
struct Declare<UnmatchedReasonDto> {
    static const auto& get() {
        // Made once, on the first call; later calls return the same object.
        static const auto d = choice<UnmatchedReasonDto>("UnmatchedReasonDto", "zuno_lib::ipc::m3u")
                                  .doc({"Why a line matched nothing."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(UnmatchedReasonDto::Unsupported, "Unsupported")
                                          .doc({"A stream URL or a `file:` URL for another host."}),
                                      variant(UnmatchedReasonDto::NotInLibrary, "NotInLibrary")
                                          .doc({"No single track of the library fits."}),
                                  });
        return d;
    }
};

// A 1-based line is also what parse_m3u stores in its entries. It counts blank and "#" lines too,
// so the number points to a place in the file and not to a position among the entries.
template <>
struct Declare<UnmatchedLineDto> {
    static const auto& get() {
        static const auto d =
            record<UnmatchedLineDto>("UnmatchedLineDto", "zuno_lib::ipc::m3u")
                .rename_all(Rename::CamelCase)
                .fields(field(&UnmatchedLineDto::line, "line").doc({"1-based line in the file."}),
                        field(&UnmatchedLineDto::text, "text")
                            .doc({"What the file says (`Artist - Title`, or the path as "
                                  "written)."}),
                        field(&UnmatchedLineDto::reason, "reason"));
        return d;
    }
};

// The macro has to suit the builder used above: CHOICE for a type declared with choice, RECORD for
// one declared with record.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(UnmatchedReasonDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(UnmatchedLineDto)

}  // namespace zuno::domain::wire
