// The wire declaration of the theme import's preview.
#include "zuno/domain/theme/theme_import_preview.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes the import preview to the wire layer, from a static built on the first call. Names are
// given in snake_case and renamed together, so `source_file` travels as `sourceFile` and `save_as`
// as `saveAs`; changing a string here changes what the other side must read.
template <>
struct Declare<ThemeImportPreview> {
    static const auto& get() {
        using P = ThemeImportPreview;
        // The field list pairs each string with a member pointer, so renaming the C++ member alone
        // leaves the wire name as it is.
        static const auto d =
            record<P>("ThemeImportPreview", "zuno_lib::theme")
                .doc({"What the import dialog shows before anything is written: the theme as it "
                      "will be saved,",
                      "the contrast pairs it falls short on and the id it will get."})
                .rename_all(Rename::CamelCase)
                .fields(
                    field(&P::token, "token").doc({"Names this import in `theme_import_confirm`."}),
                    field(&P::source_file, "source_file")
                        .doc({"The file name the user picked (display only, never used as a "
                              "path)."}),
                    field(&P::theme, "theme"), field(&P::issues, "issues"),
                    field(&P::save_as, "save_as")
                        .doc({"The id the theme will be saved under: its own, or a free one "
                              "when that is taken."}),
                    field(&P::renamed, "renamed")
                        .doc({"`true` when `save_as` differs from the file's own id."}));
        return d;
    }
};

// Placed after the specialization, which must be declared before its first instantiation.
ZUNO_WIRE_DEFINE_RECORD_CODEC(ThemeImportPreview)

}  // namespace zuno::domain::wire
