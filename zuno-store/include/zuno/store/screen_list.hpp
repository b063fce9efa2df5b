#pragma once
// What a catalogue screen's list (artists, albums) asks the store for and what it gets: the text,
// genre and years that filter it, the window, the direction, the liked flag and the screen's own
// sort; then one page of rows and the total that matches, whatever the window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/track_page_args.hpp"

namespace zuno::store {

template <class Sort, Sort kDefaultSort>
struct ScreenListQuery {
    std::optional<std::string> text;
    std::optional<std::string> genre;
    std::optional<std::int32_t> year_min;
    std::optional<std::int32_t> year_max;
    std::int64_t offset = 0;
    std::int64_t limit = 0;
    domain::SortDirDto dir = domain::SortDirDto::Asc;
    bool liked = false;
    Sort sort = kDefaultSort;
};

template <class Row>
struct ScreenListPage {
    std::vector<Row> rows;
    std::int64_t total = 0;

    bool operator==(const ScreenListPage&) const = default;
};

}  // namespace zuno::store
