/*
 * Pure selection rules that turn the device's ranges and the user's settings into one sample rate
 * and an optional buffer size. The buffer choice expects the rate already chosen, since it
 * searches for the range holding it.
 */
#include <algorithm>
#include <array>

#include "output/output_backend.hpp"

namespace zuno::audio::output {
namespace {

// Both ends count, so a range of 48000 to 48000 holds 48000.
bool holds(const RateRange& range, std::uint32_t rate) {
    return range.min <= rate && rate <= range.max;
}

bool any_holds(std::span<const OutputConfigRange> configs, std::uint32_t rate) {
    return std::ranges::any_of(configs, [rate](const auto& c) { return holds(c.rates, rate); });
}

}  // namespace

std::optional<std::uint32_t> buffer_setting_ms(std::uint8_t index) {
    static constexpr std::array<std::uint32_t, 4> kMs{20, 50, 100, 200};
    // Ruling out 0 first keeps `index - 1` from wrapping round.
    if (index == 0 || index > kMs.size()) {
        return std::nullopt;
    }
    return kMs[index - 1];
}

std::optional<std::uint32_t> choose_sample_rate(std::span<const OutputConfigRange> configs,
                                                std::optional<std::uint32_t> preferred,
                                                std::optional<std::uint32_t> default_rate) {
    if (preferred && any_holds(configs, *preferred)) {
        return preferred;
    }
    for (const std::uint32_t rate : {48000u, 44100u}) {
        if (any_holds(configs, rate)) {
            return rate;
        }
    }
    if (default_rate && any_holds(configs, *default_rate)) {
        return default_rate;
    }
    // Nothing matches in an empty list, so the earlier steps fall through to here;
    // std::ranges::min must not be given an empty range.
    if (configs.empty()) {
        return std::nullopt;
    }
    return std::ranges::min(configs, {}, [](const auto& c) { return c.rates.min; }).rates.min;
}

std::optional<std::uint32_t> choose_buffer_frames(std::span<const OutputConfigRange> configs,
                                                  std::uint32_t rate, std::uint8_t index) {
    const auto ms = buffer_setting_ms(index);
    if (!ms) {
        return std::nullopt;
    }
    const auto config =
        std::ranges::find_if(configs, [rate](const auto& c) { return holds(c.rates, rate); });
    // An inverted range cannot be clamped into: the library's default serves instead.
    if (config == configs.end() || !config->buffer || config->buffer->min > config->buffer->max) {
        return std::nullopt;
    }
    // For 48000 Hz and index 4 this is 48000 * 200 / 1000 = 9600 frames; a range of 256 to 4096
    // would cut it to 4096. The 64-bit product avoids overflow at very high rates.
    const std::uint64_t frames = std::uint64_t{rate} * *ms / 1000;
    return static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(frames, config->buffer->min, config->buffer->max));
}

}  // namespace zuno::audio::output
