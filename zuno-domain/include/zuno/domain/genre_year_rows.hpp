#pragma once
// The rows of the Genres and Years screens, each screen's whole list in one answer.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct GenreRowDto {
    std::int64_t genre_id = 0;
    std::string genre;
    std::int32_t track_count = 0;
    std::int32_t album_count = 0;
    std::int64_t duration_ms = 0;
    std::vector<std::string> cover_hashes;  // at most 4 distinct, in ascending order
    bool operator==(const GenreRowDto&) const = default;
};

struct YearRowDto {
    std::int32_t year = 0;  // of the songs' own year tag
    std::int32_t track_count = 0;
    std::int32_t album_count = 0;
    std::int64_t duration_ms = 0;
    bool operator==(const YearRowDto&) const = default;
};

// `genres_list` and `years_list`.
using GenreRowsResult = std::expected<std::vector<GenreRowDto>, AppErrorWire>;
using YearRowsResult = std::expected<std::vector<YearRowDto>, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(GenreRowDto);
ZUNO_WIRE_RECORD_CODEC(YearRowDto);

}  // namespace zuno::domain::wire
