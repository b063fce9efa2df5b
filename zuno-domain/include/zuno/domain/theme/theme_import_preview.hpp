#pragma once
// What the theme import dialog shows before anything is written: the theme as read from the
// picked file, the contrast pairs it falls short on and the id it will be saved under.
#include <cstdint>
#include <string>
#include <vector>

#include "zuno/domain/theme/theme.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct ThemeImportPreview {
    std::uint32_t token = 0;
    std::string source_file;  // display only
    Theme theme;              // the file's own id and name
    std::vector<ContrastIssue> issues;
    std::string save_as;
    bool renamed = false;
    bool operator==(const ThemeImportPreview&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(ThemeImportPreview);

}  // namespace zuno::domain::wire
