#pragma once
// The two normalisers of every text that goes into a request, a cache key or a stored record,
// or comes out of an answer: free of control and invisible characters and bounded in length.
//
// - `clean_online_text`, for single-line values (titles, names, query fields, labels): every run
//   of White_Space becomes one space, none at either end.
// - `truncate_text`, for multi-line values (lyrics, summaries, release notes): line breaks
//   become U+000A, at most two in a row; tab, vertical tab and form feed become a space; other
//   spaces stay as they are; trailing white space goes.
//
// Both drop the invisible characters of `domain::text::is_online_invisible_char` (controls,
// bidirectional controls, invisible format characters), after they have looked at white space
// and line breaks. Budgets count characters (Unicode scalar values), spaces and line breaks
// included, so a result is never cut inside a character; the copy stops at the budget and reads
// no further. Ill-formed UTF-8 follows the domain's rule: each maximal ill-formed part reads as
// one U+FFFD, which is kept and counts as one character, so the result is always well-formed.
// Pure functions: no locale, no case folding, no Unicode normalisation, no logging.
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::online {

// Budgets of the callers: names and titles, and lyrics texts.
inline constexpr std::size_t kNameBudget = 200;
inline constexpr std::size_t kLyricsBudget = 400'000;

std::string clean_online_text(std::string_view text, std::size_t max_chars);

std::string truncate_text(std::string_view text, std::size_t max_chars);

// The invisible format characters (U+00AD, U+200B to U+200D, U+FEFF, tag characters, ...).
bool is_invisible_format_char(char32_t c) noexcept;

}  // namespace zuno::online
