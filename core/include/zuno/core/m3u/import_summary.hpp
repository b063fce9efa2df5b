#pragma once
// What an opened playlist file would import: its entries and their outcomes walked together in
// file order into the matched ids (one per matched entry), the counts by test, the first 200
// unmatched lines and the suggested name. Pure.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/m3u/match_playlist_entries.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"
#include "zuno/domain/m3u/playlist_import_dto.hpp"

namespace zuno::core::m3u {

inline constexpr std::size_t kListedUnmatchedLines = 200;
inline constexpr std::size_t kUnmatchedLineBytes = 1'200;
inline constexpr std::size_t kSuggestedNameBytes = 400;
inline constexpr std::size_t kSuggestedNameChars = 100;

struct ImportSummary {
    domain::PlaylistImportPreviewDto preview;  // every field but the token
    std::vector<std::int64_t> track_ids;
    std::uint64_t unmatched_total = 0;
};

// `outcomes` has one entry per entry of `parsed`. `fallback_name` is the file's name without its
// last extension, used when the file names no playlist of its own.
ImportSummary summarize_playlist_import(const domain::m3u::M3uPlaylist& parsed,
                                        std::span<const EntryMatch> outcomes,
                                        std::string_view fallback_name);

// The name the preview proposes: the file's own name when it is not blank, else the fallback,
// cleaned for display within 400 bytes and cut to its first 100 characters.
std::string suggested_playlist_name(const std::optional<std::string>& own_name,
                                    std::string_view fallback_name);

}  // namespace zuno::core::m3u
