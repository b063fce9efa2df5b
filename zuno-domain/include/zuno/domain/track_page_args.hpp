#pragma once
// The request of one window of the track list (or of the ids of that list): filter, sort,
// direction, offset and limit, as the front end sends them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/wire/wire.hpp"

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

template <>
struct Declare<MissingFilterDto> {
    static const auto& get() {
        static const auto d =
            choice<MissingFilterDto>("MissingFilterDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(MissingFilterDto::Hide, "Hide")
                        .doc({"Only tracks whose file is there."}),
                    variant(MissingFilterDto::Only, "Only")
                        .doc({"Only tracks whose file vanished or whose drive is unplugged."}),
                    variant(MissingFilterDto::Include, "Include"),
                });
        return d;
    }
};

template <>
struct Declare<TrackSortDto> {
    static const auto& get() {
        static const auto d = choice<TrackSortDto>("TrackSortDto", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(TrackSortDto::Artist, "Artist"),
                                      variant(TrackSortDto::Album, "Album"),
                                      variant(TrackSortDto::Title, "Title"),
                                      variant(TrackSortDto::Year, "Year"),
                                      variant(TrackSortDto::Duration, "Duration"),
                                      variant(TrackSortDto::Added, "Added"),
                                      variant(TrackSortDto::Rating, "Rating"),
                                      variant(TrackSortDto::Relevance, "Relevance"),
                                  });
        return d;
    }
};

template <>
struct Declare<SortDirDto> {
    static const auto& get() {
        static const auto d = choice<SortDirDto>("SortDirDto", "zuno_lib::domain")
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(SortDirDto::Asc, "Asc"),
                                      variant(SortDirDto::Desc, "Desc"),
                                  });
        return d;
    }
};

template <>
struct Declare<FolderScopeDto> {
    static const auto& get() {
        static const auto d =
            record<FolderScopeDto>("FolderScopeDto", "zuno_lib::domain")
                .doc({"A folder of the library root named by `rootId`: `relPath` is "
                      "`/`-separated, below the root,",
                      "and empty for the root itself."})
                .rename_all(Rename::CamelCase)
                .fields(field(&FolderScopeDto::rel_path, "rel_path"),
                        field(&FolderScopeDto::recursive, "recursive")
                            .doc({"Include the subfolders; `false` is only the files directly "
                                  "in the folder."}));
        return d;
    }
};

template <>
struct Declare<TrackFilterDto> {
    static const auto& get() {
        static const auto d =
            record<TrackFilterDto>("TrackFilterDto", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackFilterDto::text, "text")
                            .doc({"Search box text. Understands `artist:`, `album:`, `genre:`, "
                                  "`year:`, `is:liked`,",
                                  "`is:lossless`, `rating:` and `label:`."}),
                        field(&TrackFilterDto::root_id, "root_id"),
                        field(&TrackFilterDto::folder, "folder")
                            .doc({"A folder of `rootId` (ignored without a root)."}),
                        field(&TrackFilterDto::genre, "genre"),
                        field(&TrackFilterDto::year_min, "year_min"),
                        field(&TrackFilterDto::year_max, "year_max"),
                        field(&TrackFilterDto::liked, "liked"),
                        field(&TrackFilterDto::lossless, "lossless"),
                        field(&TrackFilterDto::rating_min, "rating_min")
                            .doc({"Lowest rating in half stars (`0..=10`)."}),
                        field(&TrackFilterDto::label_ids, "label_ids")
                            .doc({"Label ids (the label filter chips): a track must carry every "
                                  "one, itself or through its album."}),
                        field(&TrackFilterDto::missing, "missing"));
        return d;
    }
};

template <>
struct Declare<TrackPageArgs> {
    static const auto& get() {
        static const auto d =
            record<TrackPageArgs>("TrackPageArgs", "zuno_lib::domain")
                .rename_all(Rename::CamelCase)
                .fields(field(&TrackPageArgs::filter, "filter"),
                        field(&TrackPageArgs::sort, "sort"), field(&TrackPageArgs::dir, "dir"),
                        field(&TrackPageArgs::offset, "offset"),
                        field(&TrackPageArgs::limit, "limit")
                            .doc({"`1..=500` for a page, `1..=10000` for the ids of a list."}));
        return d;
    }
};

}  // namespace zuno::domain::wire
