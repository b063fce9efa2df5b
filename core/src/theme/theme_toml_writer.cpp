/*
 * Turns a theme into TOML text, or into an error message that names the first key whose string is
 * not valid UTF-8. The check covers the theme's strings before a line is written, so a failure
 * never leaves partial text. The lines then collect in one string buffer, which is moved out at
 * the end. Keys outside a table are written first, because in TOML a key that follows a table
 * header belongs to that table.
 */
#include "zuno/core/theme/theme_toml_writer.hpp"

#include <fmt/format.h>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::theme {
namespace {

// A TOML basic string: the quotation mark and the backslash escaped, every control character
// (U+0000 to U+001F and U+007F) as \uXXXX, every other character as its UTF-8 bytes.
void append_toml_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it would
        // pass the `< 0x20` test and be escaped as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += fmt::format("\\u{:04X}", byte);
        } else {
            out += c;
        }
    }
    out += '"';
}

class TomlLines {
  public:
    void text(std::string_view key, std::string_view value) {
        begin(key);
        append_toml_string(out_, value);
        out_ += '\n';
    }
    // The value goes in without quotes or escapes, so the caller must pass text that already is a
    // TOML value, such as a number or true.
    void bare(std::string_view key, std::string_view value) {
        begin(key);
        out_ += value;
        out_ += '\n';
    }
    // No entry or one on the key's line; two or more one per line, four spaces in.
    void list(std::string_view key, const std::vector<std::string>& entries) {
        begin(key);
        if (entries.size() < 2) {
            out_ += '[';
            if (!entries.empty())
                append_toml_string(out_, entries.front());
            out_ += "]\n";
            return;
        }
        out_ += "[\n";
        for (const auto& entry : entries) {
            out_ += "    ";
            append_toml_string(out_, entry);
            // The last entry gets its comma too; TOML allows a trailing comma in an array.
            out_ += ",\n";
        }
        out_ += "]\n";
    }
    void table(std::string_view name) {
        out_ += "\n[";
        out_ += name;
        out_ += "]\n";
    }
    std::string take() { return std::move(out_); }

  private:
    void begin(std::string_view key) {
        out_ += key;
        out_ += " = ";
    }
    std::string out_;
};

// The first string of the theme that is not UTF-8, by its key; empty when all are.
std::string_view first_non_utf8_key(const domain::Theme& theme) {
    using domain::text::is_valid_utf8;
    if (!is_valid_utf8(theme.id))
        return "id";
    if (!is_valid_utf8(theme.name))
        return "name";
    if (!is_valid_utf8(theme.radius))
        return "radius";
    const auto& t = theme.typography;
    // An unset font has nothing to check, and it is not written later either. The result names the
    // whole table, not the single font.
    for (const auto* font : {&t.sans, &t.display, &t.mono}) {
        if (*font && !is_valid_utf8(**font))
            return "typography";
    }
    for (const auto& token : domain::theme_color_tokens()) {
        if (!is_valid_utf8(theme.colors.*token.member))
            return token.name;
    }
    for (const auto* list : {&theme.layout.left_sidebar, &theme.layout.right_sidebar}) {
        for (const auto& panel : *list) {
            if (!is_valid_utf8(panel))
                return "layout";
        }
    }
    return {};
}

}  // namespace

std::expected<std::string, std::string> theme_to_toml_text(const domain::Theme& theme) {
    if (auto key = first_non_utf8_key(theme); !key.empty())
        return std::unexpected(fmt::format("the value of `{}` is not valid UTF-8", key));
    TomlLines lines;
    lines.bare("schema_version", std::to_string(theme.schema_version));
    lines.text("id", theme.id);
    lines.text("name", theme.name);
    lines.text("appearance", domain::wire::wire_name(theme.appearance));
    lines.text("radius", theme.radius);
    lines.text("density", domain::wire::wire_name(theme.density));
    lines.bare("shadows", theme.shadows ? "true" : "false");
    lines.text("artwork_accent", domain::wire::wire_name(theme.artwork_accent));

    lines.table("typography");
    const auto& typography = theme.typography;
    // TOML has no null, so an unset font is expressed by leaving its key out.
    if (typography.sans)
        lines.text("sans", *typography.sans);
    if (typography.display)
        lines.text("display", *typography.display);
    if (typography.mono)
        lines.text("mono", *typography.mono);
    lines.bare("base_size", std::to_string(typography.base_size));

    lines.table("colors");
    // The keys come from the same token list the UTF-8 check walks, so the two cover the same
    // colours.
    for (const auto& token : domain::theme_color_tokens())
        lines.text(token.name, theme.colors.*token.member);

    lines.table("layout");
    lines.list("leftSidebar", theme.layout.left_sidebar);
    lines.list("rightSidebar", theme.layout.right_sidebar);
    return lines.take();
}

}  // namespace zuno::core::theme
