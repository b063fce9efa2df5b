#pragma once
// Timestamps in a stream's time base, as seconds or in another time base.
#include <cstdint>

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

namespace zuno::audio::ffmpeg {

inline double seconds_of(double units, AVRational time_base) {
    return units * av_q2d(time_base);
}
inline double units_of(double seconds, AVRational time_base) {
    return seconds / av_q2d(time_base);
}
// `value` from one time base into another, rounded to the nearest.
inline std::int64_t rescale(std::int64_t value, AVRational from, AVRational to) {
    return av_rescale_q(value, from, to);
}

}  // namespace zuno::audio::ffmpeg
