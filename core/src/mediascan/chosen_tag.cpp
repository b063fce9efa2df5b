/*
 * Picks the one tag that speaks for a file that may hold several. chosen_tag asks primary_tag_type
 * which tag type goes with the container and takes the first tag of that type; without one it
 * falls back to the first tag listed.
 */
#include "zuno/core/mediascan/chosen_tag.hpp"

namespace zuno::core::mediascan {

using taglib::ContainerKind;
using taglib::Tag;
using taglib::TagType;

std::optional<TagType> primary_tag_type(ContainerKind container) {
    switch (container) {
        case ContainerKind::Aac:
        case ContainerKind::Aiff:
        case ContainerKind::Mpeg:
        case ContainerKind::Wav:
            return TagType::Id3v2;
        case ContainerKind::Ape:
        case ContainerKind::Musepack:
        case ContainerKind::WavPack:
            return TagType::Ape;
        case ContainerKind::Flac:
        case ContainerKind::Opus:
        case ContainerKind::Vorbis:
        case ContainerKind::Speex:
            return TagType::VorbisComments;
        case ContainerKind::Mp4:
            return TagType::Mp4Ilst;
        case ContainerKind::Other:
            break;
    }
    return std::nullopt;
}

// The result is null when the view has no tags. Otherwise it points into the storage behind the
// view's tags, so it must not outlive that storage.
const Tag* chosen_tag(const taglib::TagView& view) {
    const std::span<const Tag> tags = view.tags();
    if (tags.empty()) {
        return nullptr;
    }
    if (const auto primary = primary_tag_type(view.container())) {
        for (const Tag& tag : tags) {
            if (tag.type == *primary) {
                return &tag;
            }
        }
    }
    return &tags.front();
}

}  // namespace zuno::core::mediascan
