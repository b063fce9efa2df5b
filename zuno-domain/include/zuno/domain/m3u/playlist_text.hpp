#pragma once
// The text cleaners of playlist files: what a reader keeps of a title or name, and what a
// writer may put on one line.
#include <cstddef>
#include <string>
#include <string_view>

namespace zuno::domain::m3u {

// Separators when reading: control characters, White_Space, U+2028 to U+202E and U+2066 to
// U+2069 (line and paragraph separators, bidirectional controls).
bool is_playlist_separator(char32_t c) noexcept;

// The runs of non-separators joined by single spaces, ending before the result would exceed
// `limit` characters.
std::string collapse_playlist_text(std::string_view text, std::size_t limit);

// Every control and white-space character becomes one space (runs kept), then the result is
// trimmed of spaces. For names, artists and titles written to a file.
std::string single_line_text(std::string_view text);

// For path lines written to a file: only what would break the line (control characters and
// U+2028, U+2029) becomes a space, then White_Space is trimmed at both ends. Other white space,
// such as U+00A0 or U+3000 in a real file name, stays.
std::string path_line_text(std::string_view text);

// The same two, appended to `out`: a writer of many lines builds them in one buffer.
void append_single_line_text(std::string& out, std::string_view text);
void append_path_line_text(std::string& out, std::string_view text);

}  // namespace zuno::domain::m3u
