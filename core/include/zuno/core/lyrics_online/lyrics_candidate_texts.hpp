#pragma once
// The parts of a manual online lyrics search that need no network: the texts searched for, and
// the short preview a candidate shows of its lyrics.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/track.hpp"
#include "zuno/lyrics/model.hpp"

namespace zuno::core::lyrics_online {

inline constexpr std::size_t kPreviewLines = 6;
inline constexpr std::size_t kPreviewLineChars = 120;

// The parsed lines (no time, word or meta tags), each trimmed of white space, blank ones
// skipped, each cut to its first 120 characters, at most 6, joined by "\n" (none at the end).
std::string lyrics_candidate_preview(const zuno::lyrics::Lyrics& lyrics);

struct LyricsSearchTexts {
    std::string title;
    std::string artist;
    bool operator==(const LyricsSearchTexts&) const = default;
};

// The title: the typed one trimmed, when that leaves something; else the track's. The artist:
// the typed one trimmed, when that leaves something; else the track's artist when it is not
// blank; else its album artist; else empty. The service's text cleaning comes after.
LyricsSearchTexts lyrics_search_texts(const std::optional<std::string>& typed_title,
                                      const std::optional<std::string>& typed_artist,
                                      const domain::Track& track);

}  // namespace zuno::core::lyrics_online
