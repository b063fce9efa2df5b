#pragma once
// Turns a track id into what the engine's Load carries, or the reason it cannot play. Sends
// nothing. A library track (id 0 or above) is checked against the folder of its own library
// root, first by its stored path and then by both canonical paths; a file opened from outside
// (negative id) is validated again where it lies. Blocks on the database and the file system:
// run it on the blocking pool.
#include <cstdint>
#include <expected>

#include "zuno/audio/track_spec.hpp"
#include "zuno/core/playback/playback_context.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::playback {

inline constexpr std::string_view kReplayGainLogTarget = "zuno_lib::catalog";

std::expected<zuno::audio::TrackSpec, domain::AppError> start_track_playback(
    const PlaybackContext& context, std::int64_t track_id);

// Whether `file` lies inside `folder`: the folder's components are the first components of
// the file's path, compared whole and exactly.
bool path_starts_with_folder(const std::filesystem::path& file,
                             const std::filesystem::path& folder);

}  // namespace zuno::core::playback
