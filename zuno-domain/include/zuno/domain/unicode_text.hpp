#pragma once
// Unicode text rules shared by the components: the White_Space property, trimming, and the full
// lowercase mapping (not case folding: "Straße" and "STRASSE" stay different).
#include <string>
#include <string_view>

namespace zuno::domain {

// Whether `code_point` has the White_Space property (U+0009..U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool is_white_space(char32_t code_point);

// `text` without White_Space characters at both ends (or at the end only).
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

// The text split at runs of White_Space, the empty pieces dropped and the rest joined with single
// spaces (U+0020); letter case is kept.
std::string join_white_space(std::string_view text);

// Every character replaced by its full lowercase mapping: utf8proc's per code point mapping plus
// U+0130 (capital I with dot above), which becomes two characters, "i" and U+0307. No context
// rules (a capital sigma always becomes U+03C3). Bytes that are not valid UTF-8 are kept as they
// are.
std::string unicode_lowercase(std::string_view text);

}  // namespace zuno::domain
