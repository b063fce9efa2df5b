/*
 * Turns embedded TOML texts into flat tables of dotted keys and looks up and fills in native texts
 * from them. The English and Brazilian Portuguese tables are each built once, on first use, and
 * kept until the program ends. A lookup falls back from the chosen table to English and then to
 * the key itself, so a missing text still shows something. Formatting starts from that result and
 * replaces braced names with values.
 */
#include "zuno/core/locale/locale.hpp"

#include <toml++/toml.h>

#include <algorithm>

#include "zuno/domain/log.hpp"

namespace zuno::embedded {
std::string_view locale_en_toml();
std::string_view locale_pt_br_toml();
}  // namespace zuno::embedded

namespace zuno::core::locale {
namespace {

constexpr std::string_view kLogTarget = "zuno_lib::locale";

// Recurses into nested tables: `open = "Open"` under `[menu]` is stored as "menu.open". Values
// that are neither tables nor strings are left out.
void collect(const toml::table& table, const std::string& prefix, LocaleTable& out) {
    for (const auto& [name, node] : table) {
        std::string key =
            prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
        if (const auto* inner = node.as_table()) {
            collect(*inner, key, out);
        } else if (const auto* text = node.as_string()) {
            out.insert(std::move(key), text->get());
        }
    }
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // An empty `from` is found at every position without advancing `at`, so the loop would never
    // end.
    if (from.empty()) {
        return;
    }
    // Built in one pass from left to right, so text just inserted is not searched again: "{n} of
    // {n}" with "3" becomes "3 of 3".
    std::string result;
    std::size_t at = 0;
    while (true) {
        std::size_t found = text.find(from, at);
        if (found == std::string::npos) {
            break;
        }
        result.append(text, at, found - at);
        result.append(to);
        at = found + from.size();
    }
    // Each match moves `at` forward by at least one, so 0 means there was none.
    if (at == 0) {
        return;  // nothing to replace
    }
    result.append(text, at, std::string::npos);
    text = std::move(result);
}

}  // namespace

// The view points into the table's own text and holds as long as that entry is neither replaced
// nor destroyed.
std::optional<std::string_view> LocaleTable::find(std::string_view key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    return std::string_view(it->second);
}

void LocaleTable::insert(std::string key, std::string text) {
    // A key inserted twice keeps the later text.
    texts_.insert_or_assign(std::move(key), std::move(text));
}

std::vector<std::string> LocaleTable::keys() const {
    std::vector<std::string> keys;
    keys.reserve(texts_.size());
    for (const auto& [key, text] : texts_) {
        keys.push_back(key);
    }
    // Sorted so that the answer does not depend on the order in which the map is iterated.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Text that does not parse is logged and gives an empty table, so lookups in it end at their
// fallbacks.
LocaleTable build_locale_table(std::string_view toml_text) {
    LocaleTable table;
    try {
        toml::table document = toml::parse(toml_text);
        collect(document, "", table);
    } catch (const toml::parse_error& error) {
        domain::log::error(kLogTarget, "Could not read a table of native texts",
                           {{"error", std::string(error.description())}});
        return LocaleTable();
    }
    return table;
}

const LocaleTable& english_table() {
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static const LocaleTable table = build_locale_table(embedded::locale_en_toml());
    return table;
}

const LocaleTable& portuguese_brazil_table() {
    static const LocaleTable table = build_locale_table(embedded::locale_pt_br_toml());
    return table;
}

// Only the exact tag "pt-BR" selects Portuguese; "pt" or "pt-br" gets English.
const LocaleTable& locale_table_for_language(std::string_view language) {
    return language == "pt-BR" ? portuguese_brazil_table() : english_table();
}

const LocaleTable& current_locale_table(const LanguageSource& source) {
    auto language = source.current_language();
    if (!language) {
        return english_table();
    }
    return locale_table_for_language(*language);
}

std::optional<std::string_view> locale_lookup(const LocaleTable& table, std::string_view key) {
    return table.find(key);
}

// The last fallback returns `key` itself, so the view may point into the caller's text and must
// not outlive it.
std::string_view locale_text_or_english(const LocaleTable& table, std::string_view key) {
    if (auto text = table.find(key)) {
        return *text;
    }
    if (auto text = english_table().find(key)) {
        return *text;
    }
    return key;
}

// Works on a copy, since the table's text is shared. A placeholder name that does not occur in the
// text changes nothing, and a braced name without a value stays as written.
std::string locale_format(const LocaleTable& table, std::string_view key,
                          std::span<const Placeholder> placeholders) {
    std::string text(locale_text_or_english(table, key));
    for (const auto& placeholder : placeholders) {
        std::string braced;
        braced.reserve(placeholder.name.size() + 2);
        braced += '{';
        braced += placeholder.name;
        braced += '}';
        replace_all(text, braced, placeholder.value);
    }
    return text;
}

std::string locale_format(const LocaleTable& table, std::string_view key,
                          std::initializer_list<Placeholder> placeholders) {
    return locale_format(table, key, std::span(placeholders.begin(), placeholders.size()));
}

}  // namespace zuno::core::locale
