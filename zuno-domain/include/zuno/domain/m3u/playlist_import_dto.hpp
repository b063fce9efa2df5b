#pragma once
// The answers of the two steps of a playlist file import: what the file would bring in, and
// what the confirmed import made. Counts are written saturated to 32 bits.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "zuno/domain/m3u/unmatched_line.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct PlaylistImportPreviewDto {
    std::uint32_t token = 0;
    std::string suggested_name;
    bool legacy_encoding = false;
    std::uint32_t total = 0;  // by_path + by_key + by_tail + by_tags + unmatched_total
    std::uint32_t by_path = 0;
    std::uint32_t by_key = 0;
    std::uint32_t by_tail = 0;
    std::uint32_t by_tags = 0;
    std::vector<UnmatchedLineDto> unmatched;  // the first 200, in file order
    std::uint32_t unmatched_total = 0;
    std::uint32_t skipped_lines = 0;
    std::uint32_t truncated = 0;
    bool operator==(const PlaylistImportPreviewDto&) const = default;
};

struct PlaylistImportResultDto {
    PlaylistDto playlist;
    std::uint32_t imported = 0;
    std::uint32_t unmatched = 0;
    bool operator==(const PlaylistImportResultDto&) const = default;
};

// A count as the import's answers write it: above 4,294,967,295 it is 4,294,967,295.
constexpr std::uint32_t saturate_u32(std::uint64_t count) noexcept {
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(count > most ? most : count);
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(PlaylistImportPreviewDto);
ZUNO_WIRE_RECORD_CODEC(PlaylistImportResultDto);

}  // namespace zuno::domain::wire
