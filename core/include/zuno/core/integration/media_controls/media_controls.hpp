#pragma once
// The system media controls as the now-playing display drives them: a playback status with its
// position, a track description that replaces the whole display, the clearing of it, and the
// volume. The session bus layer implements it; tests use a recording fake. Each call answers
// the controls' refusal as an error text.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "zuno/domain/playback.hpp"

namespace zuno::core::integration::media_controls {

// One track as the controls show it; an absent field is shown empty.
struct TrackDescription {
    std::int64_t track_id = 0;  // negative for an opened file
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::filesystem::path> cover;  // the cover's thumbnail file
    std::optional<std::uint64_t> duration_ms;    // 1 ms to 24 hours, else none
    bool operator==(const TrackDescription&) const = default;
};

// Stopped (position 0), or playing or paused at a position.
struct PlaybackDisplay {
    domain::PlaybackStatus status = domain::PlaybackStatus::Stopped;
    std::uint64_t position_ms = 0;
    std::uint64_t at_ms = 0;  // the monotonic time at which the position held
    bool status_changed = false;
    bool moved = false;  // the position jumped beyond the tolerance (a seek)
    bool operator==(const PlaybackDisplay&) const = default;
};

class MediaControls {
  public:
    virtual ~MediaControls() = default;
    virtual std::expected<void, std::string> set_playback(const PlaybackDisplay& playback) = 0;
    virtual std::expected<void, std::string> set_description(
        const TrackDescription& description) = 0;
    virtual std::expected<void, std::string> clear_description() = 0;
    virtual std::expected<void, std::string> set_volume(double volume) = 0;
};

}  // namespace zuno::core::integration::media_controls
