#pragma once
// The theme catalogue the page is given: the themes of the themes folder that read cleanly, how
// many files were left out, and the ids of the built-in themes.
#include <cstdint>
#include <string>
#include <vector>

#include "zuno/domain/theme/theme.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct ThemeCatalog {
    std::vector<Theme> themes;         // sorted by id, byte order
    std::uint32_t skipped = 0;         // files present but left out
    std::vector<std::string> bundled;  // the built-in ids, sorted
    bool operator==(const ThemeCatalog&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CODEC(ThemeCatalog);

}  // namespace zuno::domain::wire
