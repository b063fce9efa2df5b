#pragma once
// One TagLib tag turned into our `Tag`: its property map under our generic keys (the table in
// tag_key_sources.hpp), plus what the map leaves out and the format's own tag holds (pictures,
// ID3v2 POPM, MP4 rate, split track and disc numbers).
#include <vector>

#include <taglib/apetag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>
#include <taglib/tag.h>
#include <taglib/xiphcomment.h>

#include "zuno/core/lib/taglib/tag_view.hpp"

namespace zuno::core::taglib {

Tag id3v2_contents(const TagLib::ID3v2::Tag& tag);
Tag xiph_contents(TagLib::Ogg::XiphComment& tag);
Tag mp4_contents(const TagLib::MP4::Tag& tag);
Tag ape_contents(const TagLib::APE::Tag& tag);
// ID3v1 and RIFF INFO: the property map alone.
Tag plain_contents(TagType type, const TagLib::Tag& tag);

// The SYLT frames of an ID3v2 tag, in frame order.
std::vector<SyltFrame> sylt_frames(const TagLib::ID3v2::Tag& tag);

// The bytes of a TagLib byte vector.
std::string to_bytes(const TagLib::ByteVector& bytes);

}  // namespace zuno::core::taglib
