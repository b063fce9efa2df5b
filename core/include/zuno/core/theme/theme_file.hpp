#pragma once
// Reading the text of one TOML theme file into a complete theme: the root table, typography,
// colour and layout tables in document order, the first fault reported with its key path and
// position, then the rules over the whole document.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/theme/theme.hpp"

namespace zuno::core::theme {

// Where a fault lies in the text, 1-based, as the TOML parser counts.
struct TextPosition {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    bool operator==(const TextPosition&) const = default;
};

struct ThemeReadError {
    std::string message;
    std::vector<std::string> key_path;  // from the root down to the failing value
    std::optional<TextPosition> position;
    std::string line_text;  // the quoted line, when there is a position

    // With a position: the line and column, the quoted line and a marker, then the message;
    // without: the message and the key path, when there is one.
    std::string display() const;
};

std::expected<domain::Theme, ThemeReadError> parse_theme_file(std::string_view text);

// The reading form before the rules over the whole document (the root table only).
std::expected<domain::RawTheme, ThemeReadError> read_raw_theme_text(std::string_view text);

}  // namespace zuno::core::theme
