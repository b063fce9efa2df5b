#pragma once
// The LRC writer: timed lines become line-synced LRC text ("[mm:ss.xx]text" and a line feed per
// line), with no meta tags and no word tags. What it writes reads back through `parse_lrc` as
// the same lines, for texts that hold no tag and nothing the parser's cleaning removes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zuno::lyrics {

struct LrcLine {
    std::uint32_t start_ms = 0;
    std::string_view text;
};

// At most this many lines are written.
inline constexpr std::size_t kMaxWrittenLrcLines = 20'000;
// Writing stops after the line that takes the text beyond this many bytes.
inline constexpr std::size_t kMaxWrittenLrcBytes = 1'048'575;

// The text of one written line: split at every CR and LF, each piece trimmed of White_Space,
// empty pieces dropped, the rest joined with one space.
std::string lrc_line_text(std::string_view text);

// Sorts the lines by start (equal starts keep their order) and writes the first 20,000. Minutes
// are held at 999; seconds and hundredths are rounded down. LF line ends, the last line
// included; no byte order mark. Never fails: no lines give the empty text.
std::string write_lrc(std::span<const LrcLine> lines);

}  // namespace zuno::lyrics
