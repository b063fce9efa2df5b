#include "zuno/domain/text/clean_display_text.hpp"

#include <cstdint>

#include "zuno/domain/utf8.hpp"

namespace zuno::domain {
namespace {

// The code point at `at` (-1 for a malformed byte) and its length.
struct Step {
    std::int32_t value;
    std::size_t length;
};
Step next_code_point(std::string_view text, std::size_t at) {
    auto decoded = utf8::decode_one(text, at);
    return {decoded.valid ? static_cast<std::int32_t>(decoded.code_point) : -1, decoded.length};
}

constexpr std::string_view kEllipsis = "\u2026";

bool holds_display_control(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        auto cp = next_code_point(text, at);
        if (cp.value >= 0 && is_display_control_char(static_cast<char32_t>(cp.value))) {
            return true;
        }
        at += cp.length;
    }
    return false;
}

// Byte length of the longest prefix that ends on a character boundary and fits `limit`.
std::size_t boundary_at_or_before(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        auto cp = next_code_point(text, at);
        if (at + cp.length > limit) {
            break;
        }
        at += cp.length;
        end = at;
    }
    return end;
}

}  // namespace

bool is_display_control_char(char32_t cp) {
    return cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E ||
           cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

std::size_t count_chars(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        at += next_code_point(text, at).length;
    }
    return count;
}

std::string clean_display_text(std::string text, std::size_t budget) {
    if (holds_display_control(text)) {
        std::string cleaned;
        cleaned.reserve(text.size());
        for (std::size_t at = 0; at < text.size();) {
            auto cp = next_code_point(text, at);
            if (cp.value < 0 || !is_display_control_char(static_cast<char32_t>(cp.value))) {
                cleaned.append(text, at, cp.length);
            }
            at += cp.length;
        }
        text = std::move(cleaned);
    }
    if (text.size() <= budget) {
        return text;
    }
    auto keep = boundary_at_or_before(text, budget < 3 ? 0 : budget - 3);
    text.resize(keep);
    text += kEllipsis;
    return text;
}

}  // namespace zuno::domain
