// The LRC parser on arbitrary bytes, and on the same bytes made valid UTF-8: every value it
// returns must keep the parser's promises (tests/lyrics_invariants.hpp), and lines written by
// the LRC writer must parse into such a value too.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_main.hpp"
#include "lyrics_invariants.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/lyrics/write.hpp"

namespace {

void check_parse(std::string_view text) {
    const auto parsed = zuno::lyrics::parse_lrc(text);
    const auto faults = zuno::lyrics::testing::lyrics_faults(parsed, text);
    if (!faults.empty()) {
        std::fprintf(stderr, "%s\n", zuno::lyrics::testing::fault_list(faults).c_str());
    }
    FUZZ_REQUIRE(faults.empty());
}

}  // namespace

void check_input(std::string_view bytes) {
    check_parse(bytes);
    // The bytes as the text every source hands over, valid UTF-8: the texts must be clean.
    check_parse(zuno::domain::text::utf8_lossy(bytes));

    // The same bytes as timed lines for the writer: its text parses without fault too.
    std::vector<zuno::lyrics::LrcLine> lines;
    std::uint32_t start = 0;
    for (std::size_t pos = 0; pos < bytes.size() && lines.size() < 64;) {
        const std::size_t end = std::min(bytes.size(), pos + 32);
        start += static_cast<unsigned char>(bytes[pos]) * 997u;
        lines.push_back({start, bytes.substr(pos, end - pos)});
        pos = end;
    }
    const auto written = zuno::lyrics::write_lrc(lines);
    const auto reread = zuno::lyrics::parse_lrc(written);
    FUZZ_REQUIRE(zuno::lyrics::testing::lyrics_faults(reread, written).empty());
}
