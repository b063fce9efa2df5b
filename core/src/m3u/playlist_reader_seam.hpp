#pragma once
// The parser of the playlist reader, replaceable by tests.
#include <expected>
#include <filesystem>
#include <functional>
#include <string_view>

#include "zuno/core/m3u/playlist_reader.hpp"

namespace zuno::core::m3u {

using PlaylistParser = std::function<std::expected<domain::m3u::M3uPlaylist, domain::m3u::M3uError>(
    std::string_view bytes)>;

std::expected<domain::m3u::M3uPlaylist, domain::AppError> read_playlist_file_with(
    const std::filesystem::path& path, const PlaylistParser& parse);

}  // namespace zuno::core::m3u
