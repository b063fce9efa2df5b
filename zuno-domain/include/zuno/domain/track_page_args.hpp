#pragma once
// The request of one window of the track list (or of the ids of that list): filter, sort,
// direction, offset and limit, as the front end sends them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class MissingFilterDto : std::uint8_t { Hide, Only, Include };
enum class TrackSortDto : std::uint8_t {
    Artist,
    Album,
    Title,
    Year,
    Duration,
    Added,
    Rating,
    Relevance
};
enum class SortDirDto : std::uint8_t { Asc, Desc };

struct FolderScopeDto {
    std::string rel_path;
    bool recursive = false;
    bool operator==(const FolderScopeDto&) const = default;
};

struct TrackFilterDto {
    std::optional<std::string> text;
    std::optional<std::int64_t> root_id;
    std::optional<FolderScopeDto> folder;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year_min;
    std::optional<std::int32_t> year_max;
    bool liked = false;
    bool lossless = false;
    std::optional<std::uint8_t> rating_min;
    std::vector<std::int64_t> label_ids;
    MissingFilterDto missing = MissingFilterDto::Hide;
    bool operator==(const TrackFilterDto&) const = default;
};

struct TrackPageArgs {
    TrackFilterDto filter;
    TrackSortDto sort = TrackSortDto::Artist;
    SortDirDto dir = SortDirDto::Asc;
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    bool operator==(const TrackPageArgs&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(MissingFilterDto);
ZUNO_WIRE_CHOICE_CODEC(TrackSortDto);
ZUNO_WIRE_CHOICE_CODEC(SortDirDto);
ZUNO_WIRE_RECORD_CODEC(FolderScopeDto);
ZUNO_WIRE_RECORD_CODEC(TrackFilterDto);
ZUNO_WIRE_RECORD_CODEC(TrackPageArgs);

}  // namespace zuno::domain::wire
