#pragma once
// How a decoded frame lays out its samples.
extern "C" {
#include <libavutil/samplefmt.h>
}

namespace zuno::audio::ffmpeg {

// The interleaved form of a (possibly planar) sample format.
inline AVSampleFormat packed_format(int format) {
    return av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format));
}
inline bool is_planar(int format) {
    return av_sample_fmt_is_planar(static_cast<AVSampleFormat>(format)) != 0;
}

}  // namespace zuno::audio::ffmpeg
