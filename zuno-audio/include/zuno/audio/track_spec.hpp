#pragma once
// What to play and which output devices exist: records passed between playback control, the
// engine and the decode thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zuno::audio {

struct TrackSpec {
    std::optional<double> track_gain_db;
    std::optional<double> track_peak;
    std::optional<double> album_gain_db;
    std::optional<double> album_peak;
    // Start and end in milliseconds inside the file (a CUE sheet entry).
    std::optional<std::pair<std::uint64_t, std::uint64_t>> range;
    std::filesystem::path path;
    std::uint8_t flag = 0;  // set by playback control, carried unread
    std::int64_t track_id = 0;
    std::uint8_t auto_gain_flag = 0;  // ReplayGain auto prefers album values when set

    bool operator==(const TrackSpec&) const = default;
};

struct RateRange {
    std::uint32_t min = 0;
    std::uint32_t max = 0;
    bool operator==(const RateRange&) const = default;
};

struct DeviceInfo {
    std::string name;
    std::vector<RateRange> rates;  // stereo float32 configurations, in the library's order
    std::uint8_t is_default = 0;
    bool operator==(const DeviceInfo&) const = default;
};

// Returns a snapshot of the output devices; held by the engine, cloned into the watcher.
using DeviceProbe = std::shared_ptr<const std::function<std::vector<DeviceInfo>()>>;

}  // namespace zuno::audio
