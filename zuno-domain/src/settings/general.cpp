/*
 * Checks general settings against their limits and maps language tags to a supported language.
 * validate_general_settings goes through language, recent searches, shortcut bindings and global
 * shortcuts in that order and returns the first failure, so one call reports one problem. Failures
 * are built by fail, which ties them to the General group and to one field. is_accelerator can
 * also be called alone to test a single shortcut text. Nothing here keeps state or changes the
 * settings it is given.
 */
#include "zuno/domain/settings/general.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "zuno/domain/settings/text_rules.hpp"
#include "zuno/domain/text/ascii_case.hpp"

namespace zuno::domain {

namespace {

using settings_text::code_points;
using settings_text::has_control;

constexpr std::size_t kMaxBindingActions = 100;
// Compared with a byte count; the allowed characters are all ASCII, so bytes and characters agree.
constexpr std::size_t kMaxActionIdChars = 64;
constexpr std::size_t kMaxBindingsPerAction = 4;
constexpr std::size_t kMaxBindingChars = 40;
constexpr std::size_t kMaxAcceleratorChars = 40;
constexpr std::size_t kMaxKeyChars = 16;

// field is the camelCase wire key, such as "recentSearches", not the name of the C++ member.
SettingsCheck fail(std::string message, std::string_view field) {
    return std::unexpected(
        InvalidSetting{std::move(message), std::string(field), SettingsGroup::General});
}

bool is_action_id(std::string_view id) {
    if (id.empty() || id.size() > kMaxActionIdChars) {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

// Accepts F1 to F24. The size test leaves at most two digits, so value stays below 100 and cannot
// overflow: "F12" gives 1, then 12, while "F25" is refused by the range.
bool is_function_key(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') {
        return false;
    }
    int value = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 24;
}

SettingsCheck check_shortcut_bindings(const GeneralSettings& s) {
    if (s.shortcut_bindings.size() > kMaxBindingActions) {
        return fail(fmt::format("at most {} actions", kMaxBindingActions), "shortcutBindings");
    }
    for (const auto& [id, bindings] : s.shortcut_bindings) {
        if (!is_action_id(id)) {
            // The 64 is written out in this text and does not follow kMaxActionIdChars, so the two
            // have to be changed together.
            return fail("an action id is 1 to 64 of a-z, 0-9, '.' and '_'", "shortcutBindings");
        }
        if (bindings.size() > kMaxBindingsPerAction) {
            return fail(fmt::format("at most {} bindings per action", kMaxBindingsPerAction),
                        "shortcutBindings");
        }
        // An action with an empty list skips this loop and passes, which is how the user unbinds
        // it.
        for (const auto& binding : bindings) {
            if (binding.empty() || code_points(binding) > kMaxBindingChars ||
                has_control(binding)) {
                return fail(fmt::format("a binding is 1 to {} characters, no control characters",
                                        kMaxBindingChars),
                            "shortcutBindings");
            }
        }
    }
    return {};
}

SettingsCheck check_global_shortcuts(const GeneralSettings& s) {
    for (const auto& [id, accelerator] : s.global_shortcuts) {
        if (std::find(GLOBAL_SHORTCUT_ACTIONS.begin(), GLOBAL_SHORTCUT_ACTIONS.end(), id) ==
            GLOBAL_SHORTCUT_ACTIONS.end()) {
            return fail(id + " cannot have a system-wide shortcut", "globalShortcuts");
        }
        if (!is_accelerator(accelerator)) {
            return fail(
                "an accelerator is Ctrl, Alt, Shift or Super plus a key (or a media or "
                "function key)",
                "globalShortcuts");
        }
    }
    // A second pass, so a malformed accelerator is reported before a shared one. The views point
    // into the strings of s, which outlive the set.
    std::set<std::string_view> seen;
    for (const auto& [id, accelerator] : s.global_shortcuts) {
        if (!seen.insert(accelerator).second) {
            return fail("two actions cannot share an accelerator", "globalShortcuts");
        }
    }
    return {};
}

}  // namespace

GeneralSettings general_settings_default() {
    return GeneralSettings{};
}

// Only the part before the first '-', '.' or '_' counts: "PT_br.UTF-8" gives "PT", lowered to
// "pt", hence "pt-BR". "de_DE" and an empty tag give "en". The returned view points to a literal,
// so it does not depend on the lifetime of tag.
std::string_view supported_language(std::string_view tag) {
    std::string_view lead = tag.substr(0, tag.find_first_of("-._"));
    if (lead.empty()) {
        return "en";
    }
    return text::ascii_lowercase(lead) == "pt" ? "pt-BR" : "en";
}

// Splits at '+' and takes the last piece as the key, the others as modifiers. "Ctrl+Shift+M"
// passes because of Ctrl. "Shift+M" fails, since Shift with a letter is ordinary typing. "F5"
// needs no modifier.
bool is_accelerator(std::string_view text) {
    if (text.empty() || code_points(text) > kMaxAcceleratorChars) {
        return false;
    }
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = text.find('+', start);
        // With no '+' left, plus is npos and the length is huge, but substr cuts it at the end of
        // the text. A trailing '+', as in "Ctrl+", leaves an empty last piece, which is refused
        // below as a key.
        pieces.push_back(text.substr(start, plus - start));
        if (plus == std::string_view::npos) {
            break;
        }
        start = plus + 1;
    }
    std::string_view key = pieces.back();
    pieces.pop_back();
    bool strong_modifier = false;
    std::set<std::string_view> modifiers;
    for (std::string_view m : pieces) {
        if (m != "Ctrl" && m != "Alt" && m != "Shift" && m != "Super") {
            return false;
        }
        // insert reports a repeat through second, so "Ctrl+Ctrl+P" is refused.
        if (!modifiers.insert(m).second) {
            return false;
        }
        strong_modifier = strong_modifier || m != "Shift";
    }
    if (key.empty() || key.size() > kMaxKeyChars) {
        return false;
    }
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) {
            return false;
        }
    }
    bool media = key.size() >= 5 && key.starts_with("Media");
    return strong_modifier || media || is_function_key(key);
}

SettingsCheck validate_general_settings(const GeneralSettings& s) {
    if (std::find(SUPPORTED_LANGUAGES.begin(), SUPPORTED_LANGUAGES.end(), s.language) ==
        SUPPORTED_LANGUAGES.end()) {
        return fail("must be one of [\"en\", \"pt-BR\"]", "language");
    }
    if (s.recent_searches.size() > MAX_RECENT_SEARCHES) {
        return fail(fmt::format("at most {} entries", MAX_RECENT_SEARCHES), "recentSearches");
    }
    for (std::size_t n = 0; n < s.recent_searches.size(); ++n) {
        const std::string& entry = s.recent_searches[n];
        if (code_points(entry) > MAX_RECENT_SEARCH_CHARS || settings_text::is_blank(entry) ||
            has_control(entry)) {
            return fail(fmt::format("entry {} must be 1..={} characters without control characters",
                                    n, MAX_RECENT_SEARCH_CHARS),
                        "recentSearches");
        }
        // Looks back only, so each pair is compared once, and the size limit above bounds the
        // quadratic cost. n counts from zero: a repeat in third place is reported as "entry 2".
        for (std::size_t earlier = 0; earlier < n; ++earlier) {
            if (s.recent_searches[earlier] == entry) {
                return fail(fmt::format("entry {} repeats an earlier one", n), "recentSearches");
            }
        }
    }
    if (auto check = check_shortcut_bindings(s); !check) {
        return check;
    }
    return check_global_shortcuts(s);
}

}  // namespace zuno::domain
