#pragma once
// Synchronised lyrics of an ID3v2 SYLT frame as LRC text, and the embedded lyrics of a file:
// an accepted SYLT frame of an MPEG file, else the tag's first lyrics item.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "zuno/core/lib/taglib/tag_view.hpp"

namespace zuno::core::mediascan::lyrics {

inline constexpr std::uint64_t kMaxSyltFrameBytes = 1'048'576;
inline constexpr std::size_t kMaxSyltEntries = 20'000;
inline constexpr std::size_t kMaxLrcBytes = 1'048'575;  // writing stops once past this
inline constexpr std::size_t kMaxEmbeddedLyricsBytes = 1'048'576;

// One "[mm:ss.xx]text" line per entry (times in milliseconds), sorted by time with the frame's
// order kept for equal times; an entry's lines joined by single spaces. At most 20,000 entries,
// and no line after the text has grown past 1,048,575 bytes.
std::string sylt_to_lrc(std::span<const taglib::SyltEntry> entries);

// Whether some line has non-blank text after its first "]".
bool lrc_has_words(std::string_view lrc);

// The first SYLT frame of an MPEG file that is at most 1 MiB, parsed, timed in milliseconds,
// of content type other, lyrics or text transcription, and that has words, as LRC text. Asked
// inside a contained section: a throw logs "A synced-lyrics frame panicked the tag parser" and
// gives none. Never asked of any other container kind.
std::optional<std::string> synced_lyrics_text(const taglib::TagView& view,
                                              const std::filesystem::path& path);

// The synced text, else the first lyrics item's text (cut to 1 MiB; an empty item gives an
// empty text), else none.
std::optional<std::string> embedded_lyrics_text(const taglib::TagView& view, const taglib::Tag* tag,
                                                const std::filesystem::path& path);

}  // namespace zuno::core::mediascan::lyrics
