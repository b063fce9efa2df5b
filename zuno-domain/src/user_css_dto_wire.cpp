// The one declaration of each user stylesheet type that crosses to the page.
#include "zuno/domain/user_css_dto.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

namespace {
// Shared by the four types of this file, so that they stay in one module.
constexpr std::string_view kUserCssWireModule = "zuno_lib::usercss";
}

template <>
struct Declare<UserCssScope> {
    static const auto& get() {
        // Choices in this file use snake case while its records use camel case. For one-word names
        // such as Global the result, global, is the same either way; the difference shows in
        // UserCssStatus.
        static const auto d =
            choice<UserCssScope>("UserCssScope", kUserCssWireModule)
                .doc({"Which of the two stylesheets a command is about. The per-theme one always "
                      "belongs to the",
                      "active theme, so the webview never names a file."})
                .rename_all(Rename::SnakeCase)
                .variants({variant(UserCssScope::Global, "Global")
                               .doc({"`custom.css`: applies to every theme."}),
                           variant(UserCssScope::Theme, "Theme")
                               .doc({"`themes/<id>.css` of the active theme."})});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(UserCssScope)

template <>
struct Declare<UserCssStatus> {
    static const auto& get() {
        // Snake case splits the two-word names: TooLarge is written too_large and InvalidText
        // invalid_text. Changing the rule would change the values the page compares against. Only
        // Ok comes with a text to apply; the other four each name a different reason for having
        // none.
        static const auto d =
            choice<UserCssStatus>("UserCssStatus", kUserCssWireModule)
                .doc({"What reading one stylesheet found."})
                .rename_all(Rename::SnakeCase)
                .variants({variant(UserCssStatus::Ok, "Ok"),
                           variant(UserCssStatus::Missing, "Missing")
                               .doc({"There is no such file (yet)."}),
                           variant(UserCssStatus::TooLarge, "TooLarge")
                               .doc({"The file is over [`MAX_USER_CSS_BYTES`]; it is not "
                                     "applied."}),
                           variant(UserCssStatus::InvalidText, "InvalidText")
                               .doc({"The file is not valid UTF-8 or holds a NUL byte; it is not "
                                     "applied."}),
                           variant(UserCssStatus::Unreadable, "Unreadable")
                               .doc({"The file could not be opened (permissions, a link, a "
                                     "directory in its place)."})});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(UserCssStatus)

template <>
struct Declare<UserCssFile> {
    using F = UserCssFile;
    static const auto& get() {
        // Read status before text: an empty text alone does not tell a missing file from one that
        // was refused, or from one that simply has nothing in it.
        static const auto d =
            record<F>("UserCssFile", kUserCssWireModule)
                .doc({"One stylesheet as the editor shows it."})
                .rename_all(Rename::CamelCase)
                .fields(field(&F::status, "status"),
                        field(&F::text, "text").doc({"The text; empty unless `status` is `ok`."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(UserCssFile)

template <>
struct Declare<UserCssSnapshot> {
    using S = UserCssSnapshot;
    static const auto& get() {
        // The two sheets are nullable, and null means that the sheet is not to be applied. Either
        // switch is enough to hold both back: enabled false, or safe_mode true. With enabled true
        // and safe_mode false, a null concerns that one sheet, and the other may still be present.
        // Because this record is also the payload of the first-frame script, a renamed field
        // affects that script as well as the page; safe_mode is read there as safeMode.
        static const auto d =
            record<S>("UserCssSnapshot", kUserCssWireModule)
                .doc({"What the page paints: the stylesheets to apply now (none when the feature "
                      "is off or safe mode",
                      "is on) and the two switches that explain why. Also the payload of the "
                      "first-frame script."})
                .rename_all(Rename::CamelCase)
                .fields(field(&S::enabled, "enabled").doc({"The \"Use my CSS\" setting."}),
                        field(&S::safe_mode, "safe_mode")
                            .doc({"This session started in (and is still in) safe mode."}),
                        field(&S::global, "global")
                            .nullable()
                            .doc({"`custom.css`, when it is to be applied."}),
                        field(&S::theme, "theme")
                            .nullable()
                            .doc({"The active theme's stylesheet, when it is to be applied."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(UserCssSnapshot)

}  // namespace zuno::domain::wire
