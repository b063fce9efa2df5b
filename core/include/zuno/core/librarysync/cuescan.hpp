#pragma once
// The CUE step of a library listing: every audio file that a sheet beside it divides into at
// least two slices is replaced by one entry per track, before any tag is read.
#include <span>
#include <vector>

#include "zuno/core/librarysync/scanned_file.hpp"

namespace zuno::core::librarysync {

inline constexpr std::uintmax_t kMaxCueSheetBytes = 1'048'576;
inline constexpr std::size_t kMaxScannedEntries = 1'000'000;

// Changes `files` in place; never fails and logs nothing of its own (a parser throw is
// contained, logged by the guard, and skips that sheet). Runs on the calling thread.
void apply_cue_sheets(std::vector<ScannedFile>& files, std::span<const CueSheetRef> sheets);

// Whether dividing one more file keeps the list within the entry limit: `given` entries
// handed in, `divided` audio entries and `tracks_made` track entries so far, `slices` new.
constexpr bool division_fits(std::size_t given, std::size_t divided, std::size_t tracks_made,
                             std::size_t slices, std::size_t limit = kMaxScannedEntries) noexcept {
    return given - divided + tracks_made + slices <= limit;
}

}  // namespace zuno::core::librarysync
