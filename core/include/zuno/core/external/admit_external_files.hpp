#pragma once
// Admitting files handed in from outside the library: each accepted file gets a temporary id
// and a row built from its tags, read once per file per session. Blocking file-system and tag
// work: run it on the blocking pool.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/mediascan/scanned_media.hpp"

namespace zuno::core::external {

// Admission is refused once the registry holds this many files.
inline constexpr std::size_t kMaxExternalFilesPerSession = 2'000;

// Whether a codec name, A to Z lowered, is one of the lossless codecs.
bool is_lossless_codec(std::string_view codec);

// The row shown for an opened file: the reader's texts cleaned for display, its numbers and
// duration, the codec as read; no cover, no rating, not liked, added at 0.
domain::TrackRowDto external_track_row(std::int64_t id, const mediascan::ScannedMedia& media);

// The ids of the admitted files, in the order of `paths` (a file named twice yields its id
// twice); a refused file is left out and logged at INFO "A file was not opened" with the
// refusal as "[CODE] message". A file already in the registry keeps its id and row and is not
// read again. Tags are read with `read` (inside the contained section), outside the lock.
std::vector<std::int64_t> admit_external_files(std::span<const std::filesystem::path> paths,
                                               ExternalFileRegistry& registry,
                                               const mediascan::ReadMediaFile& read);

}  // namespace zuno::core::external
