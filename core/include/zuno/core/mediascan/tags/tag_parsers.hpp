#pragma once
// The rules that accept or refuse one single-valued tag text. Each answers nothing for a text
// it does not accept; none fails or logs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::core::mediascan::tags {

// A decimal floating-point number (an optional sign, digits with an optional fraction and
// exponent, or an infinity or NaN spelt out), the whole text and nothing else.
std::optional<double> parse_decimal(std::string_view text);

// Trimmed, 1 to 32 bytes, starting with an ASCII digit, holding only digits, space and
// "-./:TZ"; no calendar check. Also called `normalize_tag_date`.
std::optional<std::string> parse_tag_date(std::string_view text);

// At most 64 bytes as given; trimmed and ASCII-lower-cased, five groups of 8-4-4-4-12
// hexadecimal digits. Also called `normalize_musicbrainz_id`.
std::optional<std::string> parse_mbid(std::string_view text);

// Trimmed, a final "dB", "db" or "DB" dropped and trimmed again; finite, at most 100 in
// magnitude.
std::optional<double> parse_replaygain_gain(std::string_view text);

// Trimmed; finite, 0 to 100 (linear, no unit).
std::optional<double> parse_replaygain_peak(std::string_view text);

// Trimmed; finite, 1 to 1000.
std::optional<double> parse_bpm(std::string_view text);

// Trimmed, at most 32 bytes, "-" removed, ASCII upper case; exactly 12 ASCII letters and
// digits.
std::optional<std::string> parse_isrc(std::string_view text);

// Trimmed, at most 8 bytes: "1", "yes" or "true" in any ASCII case.
bool parse_compilation(std::string_view text);

}  // namespace zuno::core::mediascan::tags
