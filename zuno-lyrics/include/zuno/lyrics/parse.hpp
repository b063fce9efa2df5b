#pragma once
// The LRC reader: plain text, line-synced LRC, enhanced LRC word tags and the meta tags, under
// fixed limits. It never fails: a malformed tag is text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/lyrics/model.hpp"

namespace zuno::lyrics {

Lyrics parse_lrc(std::string_view text);

// "mm:ss", "mm:ss.f", "mm:ss.ff", "mm:ss.fff" (or ":" before the fraction), with 2 or 3 minute
// digits; the time in milliseconds.
std::optional<std::int64_t> parse_lrc_time(std::string_view content);

// Tabs become spaces; control, zero-width and bidirectional embedding characters are removed.
// Gives the text itself when nothing changes.
std::string clean_lyrics_text(std::string_view text);

}  // namespace zuno::lyrics
