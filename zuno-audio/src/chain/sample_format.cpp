/*
 * Converts one decoded buffer to interleaved floats. convert_to_interleaved_f32 zero-fills the
 * output and picks the sample type once; convert then walks the planes and passes each value
 * through the matching to_float. The planes' real element type must agree with `format`, because
 * the void pointers are cast without a check.
 */
#include "chain/sample_format.hpp"

#include <cstdint>

namespace zuno::audio::chain {
namespace {

template <class T>
float to_float(T v);
template <>
float to_float(std::uint8_t v) {
    // 0 becomes -1, 128 becomes 0 and 255 becomes 0.9921875.
    return (static_cast<float>(v) - 128.0f) * (1.0f / 128.0f);
}
template <>
float to_float(std::int16_t v) {
    return static_cast<float>(v) * (1.0f / 32768.0f);
}
template <>
float to_float(std::int32_t v) {
    // A double holds every 32-bit value exactly, so rounding happens once, at the narrowing; the
    // largest value comes out as 1.0.
    return static_cast<float>(static_cast<double>(v) * (1.0 / 2147483648.0));
}
template <>
float to_float(std::int64_t v) {
    return static_cast<float>(static_cast<double>(v) * (1.0 / 9223372036854775808.0));
}
template <>
float to_float(float v) {
    // Values beyond -1..1 pass through unclipped.
    return v;
}
template <>
float to_float(double v) {
    return static_cast<float>(v);
}

template <class T>
void convert(const DecodedBuffer& b, float* out) {
    const std::size_t ch = b.channels;
    if (b.planar) {
        // Channels without a plane keep the zeros the caller filled in and stay silent.
        for (std::size_t c = 0; c < ch && c < b.planes.size(); ++c) {
            const T* in = static_cast<const T*>(b.planes[c]);
            for (std::size_t f = 0; f < b.frames; ++f) {
                out[f * ch + c] = to_float<T>(in[f]);
            }
        }
    } else if (!b.planes.empty()) {
        // This one plane must hold frames * channels values.
        const T* in = static_cast<const T*>(b.planes[0]);
        for (std::size_t i = 0; i < b.frames * ch; ++i) {
            out[i] = to_float<T>(in[i]);
        }
    }
}

}  // namespace

void convert_to_interleaved_f32(const DecodedBuffer& buffer, std::vector<float>& out) {
    const std::size_t n = buffer.frames * buffer.channels;
    if (out.capacity() < n) {
        out.reserve(n);
    }
    out.assign(n, 0.0f);
    switch (buffer.format) {
        case SampleFormat::U8:
            convert<std::uint8_t>(buffer, out.data());
            break;
        case SampleFormat::S16:
            convert<std::int16_t>(buffer, out.data());
            break;
        case SampleFormat::S32:
            convert<std::int32_t>(buffer, out.data());
            break;
        case SampleFormat::S64:
            convert<std::int64_t>(buffer, out.data());
            break;
        case SampleFormat::F32:
            convert<float>(buffer, out.data());
            break;
        case SampleFormat::F64:
            convert<double>(buffer, out.data());
            break;
    }
}

}  // namespace zuno::audio::chain
