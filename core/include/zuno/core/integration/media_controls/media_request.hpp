#pragma once
// One playback or window request from the desktop (the system media controls, the tray, the
// shortcuts): a kind and one 64-bit value whose meaning depends on the kind.
#include <bit>
#include <cstdint>
#include <string_view>

namespace zuno::core::integration::media_controls {

inline constexpr std::string_view kMediaControlsTarget = "zuno_lib::integration::media_controls";

enum class MediaRequestKind : std::uint8_t {
    Play,
    Pause,
    Toggle,
    Stop,
    Next,
    Previous,
    SeekBy,       // signed milliseconds, negative backwards
    SetPosition,  // unsigned milliseconds from the start of the track
    SetVolume,    // 0.0 to 1.0
    Raise,
    Quit,
};

class MediaRequest {
  public:
    constexpr explicit MediaRequest(MediaRequestKind kind) : kind_(kind) {}

    static constexpr MediaRequest seek_by(std::int64_t offset_ms) {
        return MediaRequest(MediaRequestKind::SeekBy, static_cast<std::uint64_t>(offset_ms));
    }
    static constexpr MediaRequest set_position(std::uint64_t position_ms) {
        return MediaRequest(MediaRequestKind::SetPosition, position_ms);
    }
    static constexpr MediaRequest set_volume(double volume) {
        return MediaRequest(MediaRequestKind::SetVolume, std::bit_cast<std::uint64_t>(volume));
    }

    constexpr MediaRequestKind kind() const { return kind_; }
    constexpr std::int64_t offset_ms() const { return static_cast<std::int64_t>(value_); }
    constexpr std::uint64_t position_ms() const { return value_; }
    constexpr double volume() const { return std::bit_cast<double>(value_); }

    constexpr bool operator==(const MediaRequest&) const = default;

  private:
    constexpr MediaRequest(MediaRequestKind kind, std::uint64_t value)
        : kind_(kind), value_(value) {}

    MediaRequestKind kind_;
    std::uint64_t value_ = 0;
};

std::string_view media_request_kind_name(MediaRequestKind kind);

}  // namespace zuno::core::integration::media_controls
