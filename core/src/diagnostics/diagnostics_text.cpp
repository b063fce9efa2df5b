/*
 * Puts together the diagnostics text from a header, the settings as indented JSON and the log
 * sections, in that order. The settings go through two passes: values at fixed paths are swapped
 * for placeholders, then the strings throughout the tree are redacted, stripped and cut. The same
 * redaction set serves the settings and the logs. Settings that cannot be converted leave a short
 * note in their section, and the log sections still follow.
 */
#include "zuno/core/diagnostics/diagnostics_text.hpp"

#include <fmt/format.h>

#include "diagnostics/log_section.hpp"
#include "zuno/core/ipc/build_target.hpp"
#include "zuno/domain/settings/backup_and_report.hpp"
#include "zuno/domain/strip_invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::diagnostics {
namespace {

constexpr std::size_t kSettingStringChars = 500;

// Accepts null, so the result of find_pointer can be passed in without a check of its own.
bool is_non_empty_string(const nlohmann::json* value) {
    return value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty();
}

nlohmann::json* find_pointer(nlohmann::json& root, const char* pointer) {
    const nlohmann::json::json_pointer at(pointer);
    // On a non-const value `operator[]` with a JSON pointer creates what is missing, so without
    // this test a lookup would add members to the report. The pointer returned refers into `root`.
    if (!root.contains(at)) {
        return nullptr;
    }
    return &root[at];
}

// Recent searches become "<N hidden>", the output device and theme "<set>", the library path
// "<library>", and the names and texts of saved track views "<hidden>".
void hide_personal_values(nlohmann::json& root) {
    if (auto* searches = find_pointer(root, "/general/recentSearches")) {
        // The count is taken before the value is overwritten: three searches give `<3 hidden>`,
        // and a value that is not an array gives `<0 hidden>`.
        const std::size_t count = searches->is_array() ? searches->size() : 0;
        *searches = fmt::format("<{} hidden>", count);
    }
    // An empty or non-string value is left alone, so the report still shows whether a device was
    // set. The path and the theme follow the same rule.
    if (auto* device = find_pointer(root, "/audio/outputDevice"); is_non_empty_string(device)) {
        *device = "<set>";
    }
    if (auto* path = find_pointer(root, "/library/path"); is_non_empty_string(path)) {
        *path = "<library>";
    }
    if (auto* theme = find_pointer(root, "/appearance/activeThemeId"); is_non_empty_string(theme)) {
        *theme = "<set>";
    }
    if (auto* views = find_pointer(root, "/layout/trackViews"); views && views->is_array()) {
        // Entries that are not objects are passed over, and a view's other members stay as they
        // are.
        for (auto& view : *views) {
            if (!view.is_object()) {
                continue;
            }
            for (const char* key : {"name", "text"}) {
                if (auto it = view.find(key); it != view.end() && is_non_empty_string(&*it)) {
                    *it = "<hidden>";
                }
            }
        }
    }
}

std::string header_text(const DiagnosticsContext& context, std::string_view notice,
                        std::string_view created) {
    std::string text = "Zuno diagnostics\n";
    text += domain::strip_invisible_chars(notice);
    text += "\n\n";
    text += fmt::format("Created: {}\n", created);
    text += fmt::format("Version: {}\n", context.version);
    text += fmt::format("System: {} {}\n", ipc::kBuildOs, ipc::kBuildArch);
    text += fmt::format("Installed from: {}\n", context.install);
    text += fmt::format("Runtime: {}\n", context.runtime);
    text += fmt::format("Language: {}\n", domain::strip_invisible_chars(context.language));
    text += fmt::format("Audio output: {}\n", context.audio_output ? "yes" : "no");
    return text;
}

}  // namespace

// Walks the tree in place, down through arrays and objects. Member names, numbers, booleans and
// nulls are not changed.
void sanitize_settings_value(nlohmann::json& value, const redact::RedactionSet& set) {
    if (value.is_string()) {
        const auto cleaned = domain::strip_invisible_chars(
            redact::sanitize_report_text(set, value.get_ref<const std::string&>()));
        // The limit is applied after the redaction, so a long path is not cut before it can be
        // matched.
        value = std::string(domain::text::first_code_points(cleaned, kSettingStringChars));
    } else if (value.is_array() || value.is_object()) {
        for (auto& child : value) {
            sanitize_settings_value(child, set);
        }
    }
}

std::string settings_report_text(const domain::Settings& settings,
                                 const redact::RedactionSet& set) {
    nlohmann::json value;
    try {
        value = domain::settings_to_report_value(settings);
    } catch (const std::exception&) {
        return "(could not be read)";
    }
    // Goes before the sanitizing, so whether a value is set or empty is judged on the stored text
    // and not on what cleaning leaves of it.
    hide_personal_values(value);
    sanitize_settings_value(value, set);
    try {
        // With the `replace` handler invalid UTF-8 becomes U+FFFD; the default handler would throw
        // on it.
        return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return {};
    }
}

std::string build_diagnostics_text(const std::filesystem::path& logs_folder,
                                   const domain::Settings& settings,
                                   const DiagnosticsContext& context,
                                   const redact::RedactionSet& set, std::string_view notice,
                                   std::string_view created) {
    std::string text = header_text(context, notice, created);
    text += "\n== Settings ==\n";
    text += settings_report_text(settings, set);
    // `dump` ends without a line feed. This one closes the JSON, and a log section starts with
    // another, which makes the blank line between them.
    text += '\n';
    append_log_sections(text, logs_folder, set);
    return text;
}

}  // namespace zuno::core::diagnostics
