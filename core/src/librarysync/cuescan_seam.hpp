#pragma once
// The parts of the CUE step that tests replace: the sheet parser and the entry limit.
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zuno/core/librarysync/cuescan.hpp"
#include "zuno/domain/cue/cue_sheet.hpp"

namespace zuno::core::librarysync {

struct CueScanParts {
    std::function<domain::cue::CueSheet(std::string_view bytes)> parse =
        &domain::cue::parse_cue_sheet;
    std::size_t max_entries = kMaxScannedEntries;
};

void apply_cue_sheets_with(std::vector<ScannedFile>& files, std::span<const CueSheetRef> sheets,
                           const CueScanParts& parts);

}  // namespace zuno::core::librarysync
