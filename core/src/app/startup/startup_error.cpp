/*
 * Turns a start-up error into a one-line English summary and a localized dialog text.
 * `fatal_dialog_text` embeds the summary in the dialog's detail paragraph, so the technical part
 * reads the same in the log and on screen. The language comes from the environment through
 * `preferred_ui_language`, and `fatal_dialog_locale_table` maps it to a table.
 */
#include "zuno/core/app/startup_error.hpp"

#include <array>
#include <vector>

#include "zuno/domain/settings/general.hpp"
#include "zuno/fs/file_safety_error.hpp"

#ifndef ZUNO_CONTACT_ADDRESS
#define ZUNO_CONTACT_ADDRESS "contact@zuno.example"
#endif

namespace zuno::core::app {
namespace {

struct KindTexts {
    // Also the last part of the translation key "bootstrap.errors.<name>", so a rename here needs
    // the same rename in the locale tables.
    std::string_view name;
    std::string_view phrase;
};

constexpr std::array<KindTexts, 7> kKinds{{
    {"dirs", "could not prepare the application folders"},
    {"logging", "could not start logging"},
    {"database", "could not open the library database"},
    {"settings", "could not load the settings"},
    {"embedded_theme", "the embedded default theme is invalid"},
    {"window", "the main window is missing"},
    {"runtime", "could not build the application"},
}};

const KindTexts& texts_of(StartupErrorKind kind) {
    // The enum value is the index and is not range-checked, so the rows must follow the order of
    // `StartupErrorKind` and a new kind needs its own row.
    return kKinds[static_cast<std::size_t>(kind)];
}

std::string join(const std::vector<std::string_view>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

}  // namespace

std::string_view startup_error_kind_name(StartupErrorKind kind) {
    return texts_of(kind).name;
}
std::string_view startup_error_phrase(StartupErrorKind kind) {
    return texts_of(kind).phrase;
}

std::string_view contact_address() {
    return ZUNO_CONTACT_ADDRESS;
}

std::string fatal_error_summary(const StartupError& error) {
    std::vector<std::string_view> parts{startup_error_phrase(error.kind())};
    // The chain runs from the outermost cause to the innermost: a logging error with causes A and
    // then B reads "could not start logging: A: B". A Window error shows its phrase alone.
    if (error.kind() != StartupErrorKind::Window) {
        for (const domain::ErrorCause* cause = error.cause().get(); cause != nullptr;
             cause = cause->source().get()) {
            parts.push_back(cause->text());
        }
    }
    return join(parts, ": ");
}

std::optional<std::string> preferred_ui_language(const EnvLookup& env) {
    // The first variable with a usable value wins. LANGUAGE="C" with LANG="pl_PL.UTF-8" moves on
    // and returns "pl_PL.UTF-8", encoding suffix included.
    for (std::string_view variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = env(variable);
        if (!value || value->empty()) {
            continue;
        }
        // Just the first entry of a list is considered: "de:fr" gives "de", and "C:de" skips the
        // whole variable. Without a colon `find` returns `npos` and the full value is taken.
        std::string first = value->substr(0, value->find(':'));
        if (first.empty() || first == "C" || first.starts_with("C.") || first == "POSIX") {
            continue;
        }
        return first;
    }
    return std::nullopt;
}

const locale::LocaleTable& fatal_dialog_locale_table(std::optional<std::string_view> language) {
    // With no language found, English is requested.
    return locale::locale_table_for_language(domain::supported_language(language.value_or("en")));
}

FatalDialogText fatal_dialog_text(const StartupError& error,
                                  const std::optional<std::filesystem::path>& logs_folder,
                                  const locale::LocaleTable& table) {
    std::string logs;
    if (logs_folder) {
        const std::string shown = fs::path_display(*logs_folder);
        logs = locale::locale_format(table, "bootstrap.logs", {{"logs", shown}});
    } else {
        logs = std::string(locale::locale_text_or_english(table, "bootstrap.logs_unknown"));
    }
    const std::string summary = fatal_error_summary(error);
    const std::string detail =
        locale::locale_format(table, "bootstrap.detail", {{"detail", summary}});
    const std::string contact =
        locale::locale_format(table, "bootstrap.contact", {{"address", contact_address()}});
    // A database error, for instance, looks up "bootstrap.errors.database".
    const std::string key =
        "bootstrap.errors." + std::string(startup_error_kind_name(error.kind()));
    const std::string first(locale::locale_text_or_english(table, key));

    FatalDialogText text;
    text.title = std::string(locale::locale_text_or_english(table, "bootstrap.title"));
    // `join` takes views, so the four strings must stay alive until it has copied them. Blank
    // lines separate the paragraphs.
    text.body = join({first, detail, logs, contact}, "\n\n");
    return text;
}

}  // namespace zuno::core::app
