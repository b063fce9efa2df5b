// The wire declarations of the two answers of a playlist file import.
#include "zuno/domain/m3u/playlist_import_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// The snake_case names given below go out in camelCase, so "suggested_name" becomes
// "suggestedName"; changing one of these strings changes what the receiving side has to read. The
// unmatched list holds just the first lines, so the full count has to come from unmatched_total
// and not from the length of the list.
template <>
struct Declare<PlaylistImportPreviewDto> {
    static const auto& get() {
        using P = PlaylistImportPreviewDto;
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. The language runs this initialisation once even when several threads arrive
        // together.
        static const auto d =
            record<P>("PlaylistImportPreviewDto", "zuno_lib::ipc::m3u")
                .doc({"What a playlist file would import, before anything is created."})
                .rename_all(Rename::CamelCase)
                .fields(
                    field(&P::token, "token")
                        .doc({"Names this import in `playlist_import_confirm`."}),
                    field(&P::suggested_name, "suggested_name"),
                    field(&P::legacy_encoding, "legacy_encoding")
                        .doc({"The file was not UTF-8 and was read as Windows-1252."}),
                    field(&P::total, "total").doc({"Entries in the file (up to the cap)."}),
                    field(&P::by_path, "by_path"), field(&P::by_key, "by_key"),
                    field(&P::by_tail, "by_tail"), field(&P::by_tags, "by_tags"),
                    field(&P::unmatched, "unmatched").doc({"The first of the unmatched lines."}),
                    field(&P::unmatched_total, "unmatched_total"),
                    field(&P::skipped_lines, "skipped_lines")
                        .doc({"Lines ignored for being too long."}),
                    field(&P::truncated, "truncated")
                        .doc({"Entries past the cap that were not read."}));
        return d;
    }
};

// Here unmatched stands for the entries left out of the new playlist, while the preview's field of
// the same name holds lines to show.
template <>
struct Declare<PlaylistImportResultDto> {
    static const auto& get() {
        using R = PlaylistImportResultDto;
        static const auto d =
            record<R>("PlaylistImportResultDto", "zuno_lib::ipc::m3u")
                .rename_all(Rename::CamelCase)
                .fields(field(&R::playlist, "playlist"),
                        field(&R::imported, "imported").doc({"Tracks put in the playlist."}),
                        field(&R::unmatched, "unmatched")
                            .doc({"Entries left out because they matched no track."}));
        return d;
    }
};

// The codecs come after both specialisations, because C++ wants an explicit specialisation
// declared before any use that would instantiate the template for that type.
ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaylistImportPreviewDto)
ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaylistImportResultDto)

}  // namespace zuno::domain::wire
