/*
 * Turns cover details into a line of text and back. The parser checks that the text is UTF-8,
 * splits it at white space and gives each field to a strict reader; one bad field rejects the
 * whole text. The formatter writes the same four fields in the same order, so the two must change
 * together.
 */
#include "covers/cover_details.hpp"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::covers {
namespace {

// Fields separated by runs of Unicode white space; the text must be valid UTF-8.
std::vector<std::string_view> white_space_fields(std::string_view text) {
    std::vector<std::string_view> fields;
    // npos means no field is open; any other value is the byte where the open field began.
    std::size_t start = std::string_view::npos;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto step = domain::text::read_code_point(text, pos);
        if (domain::text::is_white_space(step.code_point)) {
            if (start != std::string_view::npos)
                fields.push_back(text.substr(start, pos - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = pos;
        }
        pos += step.length;
    }
    // Text that does not end in white space leaves a field open: "640 480 - -" closes three fields
    // in the loop and the last one here.
    if (start != std::string_view::npos)
        fields.push_back(text.substr(start));
    return fields;
}

// A decimal above 0 that fits 32 unsigned bits, with an optional leading "+".
std::optional<std::uint32_t> positive_side(std::string_view field) {
    if (field.starts_with('+'))
        field.remove_prefix(1);
    if (field.empty() || field.front() < '0' || field.front() > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Reading must reach the end of the field: "+640" gives 640, while "640px" stops at "p",
    // "4294967296" overflows and "0" is no usable side.
    if (error != std::errc() || end != field.data() + field.size() || value == 0)
        return std::nullopt;
    return value;
}

// "-" is no colour; otherwise "#" and six lowercase hexadecimal digits.
std::optional<std::optional<std::string>> accent_field(std::string_view field) {
    // The outer optional says whether the field could be read, the inner one whether there is a
    // colour. So "-" gives a filled outer and an empty inner value, and "#1A2B3C" an empty outer
    // one.
    if (field == "-")
        return std::optional<std::string>();
    if (field.size() != 7 || field.front() != '#')
        return std::nullopt;
    for (char c : field.substr(1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return std::optional<std::string>(std::string(field));
}

}  // namespace

std::optional<domain::CoverInfo> parse_cover_details(std::string_view text) {
    if (!domain::text::is_valid_utf8(text))
        return std::nullopt;
    const auto fields = white_space_fields(text);
    if (fields.size() != 4)
        return std::nullopt;
    auto width = positive_side(fields[0]);
    auto height = positive_side(fields[1]);
    auto accent = accent_field(fields[2]);
    auto accent_dark = accent_field(fields[3]);
    if (!width || !height || !accent || !accent_dark)
        return std::nullopt;
    // Hash and source are not part of the text; the caller has to fill them in.
    domain::CoverInfo cover;
    cover.width = *width;
    cover.height = *height;
    cover.accent = std::move(*accent);
    cover.accent_dark = std::move(*accent_dark);
    return cover;
}

std::string format_cover_details(const domain::CoverInfo& cover) {
    return fmt::format("{} {} {} {}", cover.width, cover.height, cover.accent.value_or("-"),
                       cover.accent_dark.value_or("-"));
}

}  // namespace zuno::core::covers
