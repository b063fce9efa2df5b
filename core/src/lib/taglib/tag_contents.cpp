/*
 * Turns each kind of TagLib tag into a `Tag`. add_properties first makes text items from the
 * property map, using the key table for the tag's format; the function for the format then appends
 * what it reads from the native frames or items, so map items come before those. sylt_frames
 * stands apart: it returns synchronised lyrics as their own list and adds nothing to a `Tag`.
 */
#include "lib/taglib/tag_contents.hpp"

#include <taglib/attachedpictureframe.h>
#include <taglib/flacpicture.h>
#include <taglib/mp4coverart.h>
#include <taglib/popularimeterframe.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/unknownframe.h>

#include "lib/taglib/raw_popm_factory.hpp"
#include "lib/taglib/tag_key_sources.hpp"

namespace zuno::core::taglib {
namespace {

std::string text_of(const TagLib::String& text) {
    return text.to8Bit(true);
}

// A property without a row in the key table keeps its own name as the key, so unknown fields are
// carried along and not dropped.
ItemKey item_key(TagFormat format, const std::string& property) {
    if (const auto key = key_for_property(format, property)) {
        return *key;
    }
    return property;
}

// A number item that ID3v2 and MP4 keep with its total ("7/12") as two items; without a "/"
// the whole text is the number.
void add_split_number(Tag& tag, TagKey number, TagKey total, const std::string& text) {
    // The split is at the first slash: "1/2/3" gives "1" and "2/3", and "7/" gives "7" and an
    // empty total.
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
        tag.items.push_back(TagItem::text(number, text));
        return;
    }
    tag.items.push_back(TagItem::text(number, text.substr(0, slash)));
    tag.items.push_back(TagItem::text(total, text.substr(slash + 1)));
}

void add_properties(Tag& tag, TagFormat format, const TagLib::PropertyMap& map) {
    // For the other formats a text such as "7/12" stays whole under the number key.
    const bool splits_numbers = format == TagFormat::Id3v2 || format == TagFormat::Mp4;
    for (const auto& [name, values] : map) {
        const std::string property = text_of(name);
        const ItemKey key = item_key(format, property);
        // A property with several values gives one item per value, all under the same key and in
        // TagLib's order.
        for (const TagLib::String& value : values) {
            std::string text = text_of(value);
            if (splits_numbers && is_key(key, TagKey::TrackNumber)) {
                add_split_number(tag, TagKey::TrackNumber, TagKey::TrackTotal, text);
            } else if (splits_numbers && is_key(key, TagKey::DiscNumber)) {
                add_split_number(tag, TagKey::DiscNumber, TagKey::DiscTotal, text);
            } else {
                tag.items.push_back(TagItem::text(key, std::move(text)));
            }
        }
    }
}

// Only the low eight bits of the number are kept, so 259 becomes 3. Numbers are not checked
// against the enum's named values.
PictureType picture_type(int number) {
    return static_cast<PictureType>(static_cast<std::uint8_t>(number));
}

// POPM as the bytes of the frame's fields: e-mail, NUL, rating, four counter bytes.
std::string popularimeter_bytes(const TagLib::ID3v2::PopularimeterFrame& frame) {
    // The e-mail is written as Latin-1 (`false`), one byte per character, not as UTF-8.
    std::string bytes = frame.email().to8Bit(false);
    bytes.push_back('\0');
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(frame.rating())));
    const auto counter = frame.counter();
    // The highest byte goes first: a counter of 258 gives the bytes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((counter >> shift) & 0xFF));
    }
    return bytes;
}

// The APE item names of pictures and the picture type each stands for.
std::optional<PictureType> ape_picture_type(const std::string& upper_name) {
    // A prefix test: rfind may match at position 0 only. The name has to be in upper case already.
    // Other names with this prefix, such as "COVER ART (ARTIST)", end as PictureType::Other, while
    // names without it give none and are skipped by the caller.
    if (upper_name.rfind("COVER ART (", 0) != 0) {
        return std::nullopt;
    }
    if (upper_name == "COVER ART (FRONT)") {
        return PictureType::CoverFront;
    }
    if (upper_name == "COVER ART (BACK)") {
        return PictureType::CoverBack;
    }
    return PictureType::Other;
}

}  // namespace

std::string to_bytes(const TagLib::ByteVector& bytes) {
    // The size is passed along because the data may hold NUL bytes, at which a plain C string
    // would end.
    return std::string(bytes.data(), bytes.size());
}

Tag id3v2_contents(const TagLib::ID3v2::Tag& tag) {
    Tag out{TagType::Id3v2, {}, {}};
    add_properties(out, TagFormat::Id3v2, tag.properties());
    const auto& frames = tag.frameListMap();
    // RawPopmFactory has renamed these frames, so they are found under its marker ID and their
    // stored bytes go out untouched. A tag read with that factory has its POPM frames here, not
    // under "POPM" below.
    if (const auto raw = frames.find(kRawPopmFrameId); raw != frames.end()) {
        for (const TagLib::ID3v2::Frame* frame : raw->second) {
            if (const auto* p = dynamic_cast<const TagLib::ID3v2::UnknownFrame*>(frame)) {
                out.items.push_back(TagItem::binary(TagKey::Popularimeter, to_bytes(p->data())));
            }
        }
    }
    // Files read with TagLib's own frame factory (WAV, AIFF) have parsed POPM frames.
    if (const auto popm = frames.find("POPM"); popm != frames.end()) {
        for (const TagLib::ID3v2::Frame* frame : popm->second) {
            // The parsed frame no longer offers its raw bytes, so they are rebuilt in the field
            // order of the raw form. Both paths thus give a binary item under the same key.
            if (const auto* p = dynamic_cast<const TagLib::ID3v2::PopularimeterFrame*>(frame)) {
                out.items.push_back(
                    TagItem::binary(TagKey::Popularimeter, popularimeter_bytes(*p)));
            }
        }
    }
    if (const auto apic = frames.find("APIC"); apic != frames.end()) {
        for (const TagLib::ID3v2::Frame* frame : apic->second) {
            // TagLib keeps a frame it can't parse, such as an encrypted one, as an unknown frame
            // under the same ID; the cast then gives null and the picture is left out.
            if (const auto* p = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame)) {
                out.pictures.push_back({picture_type(p->type()), to_bytes(p->picture())});
            }
        }
    }
    return out;
}

Tag xiph_contents(TagLib::Ogg::XiphComment& tag) {
    Tag out{TagType::VorbisComments, {}, {}};
    add_properties(out, TagFormat::Xiph, tag.properties());
    for (const TagLib::FLAC::Picture* picture : tag.pictureList()) {
        out.pictures.push_back({picture_type(picture->type()), to_bytes(picture->data())});
    }
    return out;
}

Tag mp4_contents(const TagLib::MP4::Tag& tag) {
    Tag out{TagType::Mp4Ilst, {}, {}};
    add_properties(out, TagFormat::Mp4, tag.properties());
    const auto& items = tag.itemMap();
    // The key table has no MP4 name for Popularimeter, so the rating is taken from the item
    // itself, one text item per string.
    if (const auto rate = items.find("rate"); rate != items.end()) {
        for (const TagLib::String& text : rate->second.toStringList()) {
            out.items.push_back(TagItem::text(TagKey::Popularimeter, text_of(text)));
        }
    }
    if (const auto covr = items.find("covr"); covr != items.end()) {
        for (const TagLib::MP4::CoverArt& art : covr->second.toCoverArtList()) {
            out.pictures.push_back({PictureType::CoverFront, to_bytes(art.data())});
        }
    }
    return out;
}

Tag ape_contents(const TagLib::APE::Tag& tag) {
    Tag out{TagType::Ape, {}, {}};
    add_properties(out, TagFormat::Ape, tag.properties());
    for (const auto& [name, item] : tag.itemListMap()) {
        // Upper case makes the match independent of how the file spells the name.
        const auto type = ape_picture_type(name.upper().to8Bit(true));
        if (!type || item.type() != TagLib::APE::Item::Binary) {
            continue;
        }
        const TagLib::ByteVector data = item.binaryData();
        const int nul = data.find('\0');  // the file name comes first, ended by NUL
        // With "cover.jpg" in front, the NUL is at index 9 and the picture starts at 10. Without a
        // NUL, find gives -1 and the whole value is taken as the picture.
        const unsigned start = nul < 0 ? 0 : static_cast<unsigned>(nul) + 1;
        out.pictures.push_back({*type, to_bytes(data.mid(start))});
    }
    return out;
}

Tag plain_contents(TagType type, const TagLib::Tag& tag) {
    Tag out{type, {}, {}};
    add_properties(out, TagFormat::Other, tag.properties());
    return out;
}

std::vector<SyltFrame> sylt_frames(const TagLib::ID3v2::Tag& tag) {
    std::vector<SyltFrame> out;
    const auto& frames = tag.frameListMap();
    const auto sylt = frames.find("SYLT");
    if (sylt == frames.end()) {
        return out;
    }
    for (const TagLib::ID3v2::Frame* frame : sylt->second) {
        SyltFrame entry;
        // Set before the cast, so a frame that could not be parsed still reports its size.
        entry.data_bytes = frame->size();
        const auto* lyrics = dynamic_cast<const TagLib::ID3v2::SynchronizedLyricsFrame*>(frame);
        if (lyrics == nullptr) {
            entry.parsed = false;  // kept as an unknown frame (compressed, encrypted, ...)
            out.push_back(std::move(entry));
            continue;
        }
        // The casts carry TagLib's numbers over unchanged, so our two enums have to use the same
        // values as TagLib's.
        entry.format = static_cast<SyltTimestampFormat>(lyrics->timestampFormat());
        entry.content = static_cast<SyltContentType>(lyrics->type());
        for (const auto& line : lyrics->synchedText()) {
            // The time is a plain number whose unit is given by entry.format; nothing is converted
            // here.
            entry.entries.push_back({static_cast<std::uint32_t>(line.time), text_of(line.text)});
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace zuno::core::taglib
