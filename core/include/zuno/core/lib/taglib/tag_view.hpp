#pragma once
// The tag reader's view of one audio file, in types of our own: the container kind, the file's
// tags (each an ordered list of items under generic keys, and its pictures) and the
// synchronised-lyrics frames of an MPEG file's ID3v2 tag. The reader fills it; the mapping onto
// track fields and the lyrics steps read only this.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "zuno/core/lib/taglib/tag_key.hpp"

namespace zuno::core::taglib {

// A generic key, or a format-specific key that the reader knows no generic name for, by its
// exact name. Two keys are equal when both are the same generic key or both the same name.
using ItemKey = std::variant<TagKey, std::string>;

inline bool is_key(const ItemKey& key, TagKey generic) {
    const TagKey* known = std::get_if<TagKey>(&key);
    return known != nullptr && *known == generic;
}

enum class TagValueKind : std::uint8_t {
    Text,
    Locator,  // a URL or file reference
    Binary,
};

struct TagItem {
    ItemKey key;
    TagValueKind kind = TagValueKind::Text;
    std::string value;  // the text (UTF-8), the locator or the raw bytes

    static TagItem text(ItemKey key, std::string value) {
        return {std::move(key), TagValueKind::Text, std::move(value)};
    }
    static TagItem binary(ItemKey key, std::string bytes) {
        return {std::move(key), TagValueKind::Binary, std::move(bytes)};
    }
    static TagItem locator(ItemKey key, std::string target) {
        return {std::move(key), TagValueKind::Locator, std::move(target)};
    }
};

// The picture types of ID3v2 (APIC), which every format's pictures are given as; numbers not
// named here are kept as they are.
enum class PictureType : std::uint8_t {
    Other = 0,
    CoverFront = 3,
    CoverBack = 4,
};

struct TagPicture {
    PictureType type = PictureType::Other;
    std::string data;
};

enum class TagType : std::uint8_t {
    Id3v1,
    Id3v2,
    Ape,
    VorbisComments,
    Mp4Ilst,
    RiffInfo,
    AiffText,
};

struct Tag {
    TagType type = TagType::Id3v2;
    std::vector<TagItem> items;  // in tag order
    std::vector<TagPicture> pictures;
};

enum class ContainerKind : std::uint8_t {
    Aac,  // ADTS
    Aiff,
    Ape,
    Flac,
    Mpeg,
    Mp4,
    Musepack,
    Opus,
    Vorbis,
    Speex,
    Wav,
    WavPack,
    Other,
};

// ID3v2 synchronised text (SYLT).
enum class SyltTimestampFormat : std::uint8_t {
    MpegFrames = 1,
    Milliseconds = 2,
};

// The content types of the ID3v2 standard; the first three carry words.
enum class SyltContentType : std::uint8_t {
    Other = 0,
    Lyrics = 1,
    TextTranscription = 2,
    Movement = 3,
    Events = 4,
    Chord = 5,
    Trivia = 6,
    WebpageUrls = 7,
    ImageUrls = 8,
};

struct SyltEntry {
    std::uint32_t time = 0;  // in the frame's time stamp format
    std::string text;
};

struct SyltFrame {
    std::uint64_t data_bytes = 0;  // the frame's raw data, as stored
    bool parsed = true;            // false: the data does not parse as a SYLT frame
    SyltTimestampFormat format = SyltTimestampFormat::Milliseconds;
    SyltContentType content = SyltContentType::Lyrics;
    std::vector<SyltEntry> entries;  // in frame order
};

class TagView {
  public:
    virtual ~TagView() = default;

    // The container kind the reader read the file as (its content decides over its extension).
    virtual ContainerKind container() const = 0;
    // Every tag of the file, in the reader's order; empty when the file has none.
    virtual std::span<const Tag> tags() const = 0;
    // The SYLT frames of the ID3v2 tag, in frame order. Asked only of a file read as MPEG, and
    // only inside a contained section: a reader may parse here, and may throw.
    virtual std::vector<SyltFrame> mpeg_sylt_frames() const = 0;
};

// A view filled field by field: what tests build by hand.
class TagViewData final : public TagView {
  public:
    ContainerKind kind = ContainerKind::Other;
    std::vector<Tag> all_tags;
    std::vector<SyltFrame> sylt;

    ContainerKind container() const override { return kind; }
    std::span<const Tag> tags() const override { return all_tags; }
    std::vector<SyltFrame> mpeg_sylt_frames() const override { return sylt; }
};

}  // namespace zuno::core::taglib
