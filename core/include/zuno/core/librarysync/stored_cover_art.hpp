#pragma once
// The program's cover store behind the per-file reader's seam: embedded pictures stored with
// `store_cover_art`, folder images through `use_folder_image_as_cover` with the run's folder
// image cache.
#include <memory>

#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/file_reader.hpp"

namespace zuno::core::librarysync {

// `covers` is the run's one Covers object; its folder image cache is shared with the scan.
std::shared_ptr<CoverArtStore> stored_cover_art(std::shared_ptr<covers::Covers> covers);

// The program's reader parts: the bounded tag reader and the cover store over `covers`.
std::shared_ptr<const FileReaderParts> program_reader_parts(std::shared_ptr<covers::Covers> covers);

}  // namespace zuno::core::librarysync
