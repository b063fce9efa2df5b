#pragma once
// Texts of the native surfaces (start-up failure dialogs, native dialogs, tray, notifications,
// the diagnostics notice, contact drafts) in English and Brazilian Portuguese. Each table is
// built once, on first use, from a TOML document compiled into the program, and is then shared
// read-only by every thread. Keys are dotted: the entry `dirs` of `[bootstrap.errors]` is
// "bootstrap.errors.dirs".
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zuno::core::locale {

class LocaleTable {
  public:
    LocaleTable() = default;

    std::optional<std::string_view> find(std::string_view key) const;
    void insert(std::string key, std::string text);
    std::size_t size() const { return texts_.size(); }
    std::vector<std::string> keys() const;

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
};

// Builds a table from a TOML document: every string value under its dotted key; numbers,
// booleans, dates and arrays are skipped. A document that does not parse gives an empty table.
LocaleTable build_locale_table(std::string_view toml_text);

const LocaleTable& english_table();
const LocaleTable& portuguese_brazil_table();

// The table of an interface language: "pt-BR" exactly (same case, nothing more) selects the
// Brazilian Portuguese table, any other value the English one.
const LocaleTable& locale_table_for_language(std::string_view language);

// Where the interface language comes from: the general settings' `language` once the
// application state is registered, nothing before.
class LanguageSource {
  public:
    virtual ~LanguageSource() = default;
    virtual std::optional<std::string> current_language() const = 0;
};

// The table of the current interface language; English while no language is known yet.
const LocaleTable& current_locale_table(const LanguageSource& source);

// The text under `key` in that table only; never falls back.
std::optional<std::string_view> locale_lookup(const LocaleTable& table, std::string_view key);

// The text under `key` in the table, else in the English table, else `key` itself (the view
// then refers to the caller's key).
std::string_view locale_text_or_english(const LocaleTable& table, std::string_view key);

struct Placeholder {
    std::string_view name;  // without braces
    std::string_view value;
};

// The text found as `locale_text_or_english` finds it, with each pair applied in order: every
// "{name}" in the text so far is replaced by the value. Placeholders without a pair stay as
// written. Never fails.
std::string locale_format(const LocaleTable& table, std::string_view key,
                          std::span<const Placeholder> placeholders);
std::string locale_format(const LocaleTable& table, std::string_view key,
                          std::initializer_list<Placeholder> placeholders);

}  // namespace zuno::core::locale
