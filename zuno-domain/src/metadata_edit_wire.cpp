// The wire declarations of the tag editor's fields, values, edits and field states.
#include "zuno/domain/metadata_edit.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

namespace {
// Shared by the four declarations below, so that they all name the same module. As a constexpr
// value it is ready before any of their tables is built.
constexpr std::string_view kMetadataModule = "zuno_lib::ipc::metadata";
}

template <>
struct Declare<MetadataFieldDto> {
    static const auto& get() {
        using F = MetadataFieldDto;
        // Names of several words change on the wire: "AlbumArtist" goes out as "albumArtist" and
        // "TrackNo" as "trackNo".
        static const auto d = choice<F>("MetadataFieldDto", kMetadataModule)
                                  .doc({"A tag Zuno lets the user edit."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(F::Title, "Title"),
                                      variant(F::Artists, "Artists"),
                                      variant(F::Album, "Album"),
                                      variant(F::AlbumArtist, "AlbumArtist"),
                                      variant(F::Year, "Year"),
                                      variant(F::Genres, "Genres"),
                                      variant(F::TrackNo, "TrackNo"),
                                      variant(F::DiscNo, "DiscNo"),
                                      variant(F::Compilation, "Compilation"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(MetadataFieldDto)

template <>
struct Declare<MetadataValueDto> {
    // The kind stands beside the content under its own key, so a flag that is set goes out as an
    // object with kind "flag" and value true. The reader picks the alternative by kind and need
    // not guess it from the shape of the value.
    static const auto& get() {
        // Number is the one alternative that wraps an optional, as a year, track or disc may have
        // no number. It also accepts an object without "value" and reads it as null, so kind
        // "number" alone means no number.
        static const auto d =
            tagged<MetadataValueDto>("MetadataValueDto", kMetadataModule)
                .doc({"The value of a field: text (title, album, album artist), a list of names "
                      "(artists,",
                      "genres), a number or none (year, track, disc) or a flag (compilation)."})
                .rename_all(Rename::CamelCase)
                .adjacent_tag("kind", "value")
                .alternatives(newtype_alt<std::string>("Text"),
                              newtype_alt<std::vector<std::string>>("List"),
                              newtype_alt<std::optional<std::int32_t>>("Number")
                                  .missing_content_reads_as_null(),
                              newtype_alt<bool>("Flag"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_CODEC(MetadataValueDto)

template <>
struct Declare<MetadataEditDto> {
    // Which kind of value goes with which field is set out in the doc text of MetadataValueDto:
    // Year, for instance, takes a number or none.
    static const auto& get() {
        static const auto d = record<MetadataEditDto>("MetadataEditDto", kMetadataModule)
                                  .doc({"One field to change."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&MetadataEditDto::field, "field"),
                                          field(&MetadataEditDto::value, "value"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MetadataEditDto)

template <>
struct Declare<MetadataFieldStateDto> {
    // An absent value differs from a number that is null. Three tracks with the years 1999, 1999
    // and 2001 leave value absent, as they disagree, while three tracks without a year agree on a
    // number that is none.
    static const auto& get() {
        using S = MetadataFieldStateDto;
        // tag_value gives what the files say and value what the tracks have, so the two can differ
        // once a track is overridden.
        static const auto d =
            record<S>("MetadataFieldStateDto", kMetadataModule)
                .doc({"One field across a selection."})
                .rename_all(Rename::CamelCase)
                .fields(field(&S::field, "field"),
                        field(&S::value, "value")
                            .doc({"The value every selected track has; absent when they differ "
                                  "(\"mixed\")."}),
                        field(&S::tag_value, "tag_value")
                            .doc({"What the files say, when every selected track agrees."}),
                        field(&S::overridden, "overridden")
                            .doc({"How many of the selected tracks have an edit on this field."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MetadataFieldStateDto)

}  // namespace zuno::domain::wire
