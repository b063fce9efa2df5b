/*
 * Turns timed lyrics lines into LRC text, one tagged line per entry. write_lrc sorts a copy, so
 * callers may pass lines in any order, then writes a time tag and the flattened text for each.
 * Flattening through lrc_line_text keeps a line break inside a text from starting a new LRC line.
 * A line count and a byte count bound the work.
 */
#include "zuno/lyrics/write.hpp"

#include <algorithm>
#include <vector>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::lyrics {

namespace {

void append_two_or_more_digits(std::string& out, std::uint32_t value) {
    if (value < 10) {
        out += '0';
    }
    out += std::to_string(value);
}

// Hundredths are cut, not rounded: 62'345 ms becomes [01:02.34].
void append_time_tag(std::string& out, std::uint32_t ms) {
    const std::uint32_t minutes = std::min<std::uint32_t>(ms / 60'000, 999);
    out += '[';
    append_two_or_more_digits(out, minutes);
    out += ':';
    append_two_or_more_digits(out, (ms / 1'000) % 60);
    out += '.';
    append_two_or_more_digits(out, (ms % 1'000) / 10);
    out += ']';
}

}  // namespace

std::string lrc_line_text(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const auto piece = domain::text::trim_white_space(text.substr(start, end - start));
        if (!piece.empty()) {
            if (!out.empty()) {
                out += ' ';
            }
            out.append(piece);
        }
        // When no break is left, end is the text's size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return out;
}

std::string write_lrc(std::span<const LrcLine> lines) {
    std::vector<LrcLine> sorted(lines.begin(), lines.end());
    // Stable, so lines with equal starts keep the caller's order. Sorting before the cut below
    // means the latest lines are the ones dropped.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LrcLine& a, const LrcLine& b) { return a.start_ms < b.start_ms; });
    if (sorted.size() > kMaxWrittenLrcLines) {
        sorted.resize(kMaxWrittenLrcLines);
    }
    std::string out;
    for (const LrcLine& line : sorted) {
        append_time_tag(out, line.start_ms);
        out += lrc_line_text(line.text);
        out += '\n';
        if (out.size() > kMaxWrittenLrcBytes) {
            break;
        }
    }
    return out;
}

}  // namespace zuno::lyrics
