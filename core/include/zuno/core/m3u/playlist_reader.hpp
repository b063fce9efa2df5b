#pragma once
// Reading a playlist file the user chose: a regular file of at most 32 MiB, parsed inside the
// contained-parser guard. Every failure is PLAYLIST_FILE_INVALID (severity warning) with the
// underlying error as its cause. Blocking: run it on the blocking pool.
#include <cstdint>
#include <expected>
#include <filesystem>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/m3u/m3u_playlist.hpp"

namespace zuno::core::m3u {

inline constexpr std::uint64_t kMaxPlaylistFileBytes = 33'554'432;

std::expected<domain::m3u::M3uPlaylist, domain::AppError> read_playlist_file(
    const std::filesystem::path& path);

}  // namespace zuno::core::m3u
