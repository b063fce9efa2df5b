#pragma once
// Conversion of decoded samples of any supported format into interleaved 32-bit floats.
#include <vector>

#include "chain/packet_source.hpp"

namespace zuno::audio::chain {

// Integers map to −1..1 by their full scale (unsigned 8-bit around 128); floats are copied.
// `out` grows to frames × channels and is resized to exactly that.
void convert_to_interleaved_f32(const DecodedBuffer& buffer, std::vector<float>& out);

}  // namespace zuno::audio::chain
