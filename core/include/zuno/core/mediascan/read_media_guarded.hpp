#pragma once
// Reading one audio file inside a contained section: a throw from the tag reader costs only
// that file.
#include <filesystem>
#include <span>
#include <string>

#include "zuno/core/mediascan/scanned_media.hpp"

namespace zuno::core::mediascan {

inline constexpr std::string_view kMediaScanTarget = "zuno_lib::mediascan";

// What `read` answers; a throw inside it logs "A file panicked the tag parser and was skipped"
// and becomes ERROR_PARSE_METADATA "The tag parser panicked on: " and the path.
MediaResult read_media_file_guarded(const ReadMediaFile& read, const std::filesystem::path& path,
                                    std::span<const std::string> separators,
                                    const lyrics::SidecarIndex* sidecars = nullptr);

}  // namespace zuno::core::mediascan
