#pragma once
// The soft limiter above 0.89 and the final clamp shared by the gain step and the equaliser.
#include <cmath>
#include <span>

namespace zuno::audio::dsp {

inline constexpr float kLimiterThreshold = 0.89f;
inline constexpr float kLimiterWidth = 1.0f - 0.89f;  // 0.110000014 in single precision

inline float soft_limit(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kLimiterThreshold) {
        return x;
    }
    const float limited =
        kLimiterThreshold +
        kLimiterWidth * std::tanh((magnitude - kLimiterThreshold) / kLimiterWidth);
    return std::copysign(limited, x);
}

// Non-finite samples become 0, the others are clamped to −1..1.
inline float sanitize_sample(float x) {
    if (!std::isfinite(x)) {
        return 0.0f;
    }
    return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
}

inline void limit_and_clamp(std::span<float> samples, bool limit) {
    if (limit) {
        for (float& x : samples) {
            x = sanitize_sample(soft_limit(x));
        }
    } else {
        for (float& x : samples) {
            x = sanitize_sample(x);
        }
    }
}

}  // namespace zuno::audio::dsp
