#pragma once
// Which of a file's tags its track fields are read from.
#include <optional>

#include "zuno/core/lib/taglib/tag_view.hpp"

namespace zuno::core::mediascan {

// The tag kind a container keeps its tags in: ID3v2 for AAC, AIFF, MPEG and WAV; APE for APE,
// Musepack and WavPack; Vorbis comments for FLAC, Opus, Vorbis and Speex; the item list for MP4.
// Nothing for another kind.
std::optional<taglib::TagType> primary_tag_type(taglib::ContainerKind container);

// The tag the file's fields are read from: the container's primary kind, else the first tag,
// else none.
const taglib::Tag* chosen_tag(const taglib::TagView& view);

}  // namespace zuno::core::mediascan
