/*
 * Reads one audio file's tags and audio properties with TagLib, through a BudgetStream.
 * read_tag_file opens the TagLib class that fits the container kind, and collect_tags finds the
 * class again by casts and converts each tag present. TagLib doesn't report read errors itself, so
 * the stream is asked for them after opening and again after collecting. Any failure gives an
 * error and no partial contents.
 */
#include "lib/taglib/tag_reader.hpp"

#include <memory>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>

#include "lib/taglib/budget_stream.hpp"
#include "lib/taglib/debug_log.hpp"
#include "lib/taglib/raw_popm_factory.hpp"
#include "lib/taglib/tag_contents.hpp"

namespace zuno::core::taglib {
namespace {

// TagLib parses in the constructors, so most reads happen here. The file keeps using `stream`
// without owning it, so the stream has to outlive the file. The last argument tells TagLib whether
// to read the audio properties too.
std::unique_ptr<TagLib::File> open_as(ContainerKind kind, TagLib::IOStream* stream) {
    // Passed for MPEG, AAC and FLAC only; WAV and AIFF files use TagLib's default factory, which
    // is why id3v2_contents handles both forms of POPM.
    TagLib::ID3v2::FrameFactory* frames = &RawPopmFactory::instance();
    switch (kind) {
        case ContainerKind::Mpeg:
            return std::make_unique<TagLib::MPEG::File>(stream, frames, true);
        case ContainerKind::Aac:
            // TagLib has no ADTS reader: only the ID3v2 tag in front of the frames is read.
            return std::make_unique<TagLib::MPEG::File>(stream, frames, false);
        case ContainerKind::Flac:
            return std::make_unique<TagLib::FLAC::File>(stream, frames, true);
        case ContainerKind::Mp4:
            return std::make_unique<TagLib::MP4::File>(stream, true);
        case ContainerKind::Vorbis:
            return std::make_unique<TagLib::Ogg::Vorbis::File>(stream, true);
        case ContainerKind::Opus:
            return std::make_unique<TagLib::Ogg::Opus::File>(stream, true);
        case ContainerKind::Speex:
            return std::make_unique<TagLib::Ogg::Speex::File>(stream, true);
        case ContainerKind::Wav:
            return std::make_unique<TagLib::RIFF::WAV::File>(stream, true);
        case ContainerKind::Aiff:
            return std::make_unique<TagLib::RIFF::AIFF::File>(stream, true);
        case ContainerKind::Ape:
            return std::make_unique<TagLib::APE::File>(stream, true);
        case ContainerKind::Musepack:
            return std::make_unique<TagLib::MPC::File>(stream, true);
        case ContainerKind::WavPack:
            return std::make_unique<TagLib::WavPack::File>(stream, true);
        case ContainerKind::Other:
            break;
    }
    // Reached for ContainerKind::Other; read_tag_file turns the null into an error.
    return nullptr;
}

// The flag is needed beside the pointer: TagLib can hand out a tag object for a tag that the file
// does not hold, and that would add an empty tag to the list.
void add_ape_and_v1(std::vector<Tag>& tags, bool has_ape, TagLib::APE::Tag* ape, bool has_v1,
                    TagLib::ID3v1::Tag* v1) {
    if (has_ape && ape != nullptr) {
        tags.push_back(ape_contents(*ape));
    }
    if (has_v1 && v1 != nullptr) {
        tags.push_back(plain_contents(TagType::Id3v1, *v1));
    }
}

// Every tag the file holds, in the order of the format's preference, and the SYLT frames of an
// MPEG file's ID3v2 tag.
void collect_tags(TagLib::File& file, ContainerKind kind, TagViewData& view) {
    auto& tags = view.all_tags;
    // The class decides the branch, not `kind`: MPEG and AAC files are both opened as MPEG::File
    // and both come through here.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
        if (mpeg->hasID3v2Tag()) {
            tags.push_back(id3v2_contents(*mpeg->ID3v2Tag()));
            // An AAC file skips this, so its ID3v2 tag is listed but its SYLT frames are not.
            if (kind == ContainerKind::Mpeg) {
                view.sylt = sylt_frames(*mpeg->ID3v2Tag());
            }
        }
        add_ape_and_v1(tags, mpeg->hasAPETag(), mpeg->APETag(), mpeg->hasID3v1Tag(),
                       mpeg->ID3v1Tag());
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
        // Starts empty so that a FLAC file with pictures but no comment block still has a tag to
        // put them in. With neither of them, nothing is added to the list.
        Tag comments{TagType::VorbisComments, {}, {}};
        if (flac->hasXiphComment()) {
            comments = xiph_contents(*flac->xiphComment());
        }
        // The PICTURE blocks belong to the file; they are shown with its comments.
        for (const TagLib::FLAC::Picture* picture : flac->pictureList()) {
            // Appended after any pictures that the comment itself carried, so a picture stored in
            // both places appears twice.
            comments.pictures.push_back(
                {static_cast<PictureType>(picture->type()), to_bytes(picture->data())});
        }
        if (flac->hasXiphComment() || !comments.pictures.empty()) {
            tags.push_back(std::move(comments));
        }
        if (flac->hasID3v2Tag()) {
            tags.push_back(id3v2_contents(*flac->ID3v2Tag()));
        }
        if (flac->hasID3v1Tag()) {
            tags.push_back(plain_contents(TagType::Id3v1, *flac->ID3v1Tag()));
        }
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file)) {
        if (mp4->hasMP4Tag()) {
            tags.push_back(mp4_contents(*mp4->tag()));
        }
    } else if (auto* ogg = dynamic_cast<TagLib::Ogg::File*>(&file)) {
        // The base class gives only a general tag pointer; the cast gets at the comment type and
        // yields null if there is no such tag.
        if (auto* comments = dynamic_cast<TagLib::Ogg::XiphComment*>(ogg->tag())) {
            tags.push_back(xiph_contents(*comments));
        }
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
        if (wav->hasID3v2Tag()) {
            tags.push_back(id3v2_contents(*wav->ID3v2Tag()));
        }
        if (wav->hasInfoTag()) {
            tags.push_back(plain_contents(TagType::RiffInfo, *wav->InfoTag()));
        }
    } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file)) {
        if (aiff->hasID3v2Tag()) {
            // For AIFF, tag() itself returns the ID3v2 tag.
            tags.push_back(id3v2_contents(*aiff->tag()));
        }
    } else if (auto* ape = dynamic_cast<TagLib::APE::File*>(&file)) {
        add_ape_and_v1(tags, ape->hasAPETag(), ape->APETag(), ape->hasID3v1Tag(), ape->ID3v1Tag());
    } else if (auto* mpc = dynamic_cast<TagLib::MPC::File*>(&file)) {
        add_ape_and_v1(tags, mpc->hasAPETag(), mpc->APETag(), mpc->hasID3v1Tag(), mpc->ID3v1Tag());
    } else if (auto* wv = dynamic_cast<TagLib::WavPack::File*>(&file)) {
        add_ape_and_v1(tags, wv->hasAPETag(), wv->APETag(), wv->hasID3v1Tag(), wv->ID3v1Tag());
    }
}

// TagLib reports these figures as signed ints. Zero and negative values both become 0, since a
// plain cast would turn -1 into 4294967295.
std::uint32_t positive(int value) {
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}

// TagLib's common properties class has no sample width, so each class that has one is tried in
// turn. The others, such as MPEG, Vorbis or Musepack, end at 0.
int bits_per_sample(const TagLib::AudioProperties& properties) {
    if (const auto* p = dynamic_cast<const TagLib::FLAC::Properties*>(&properties)) {
        return p->bitsPerSample();
    }
    if (const auto* p = dynamic_cast<const TagLib::MP4::Properties*>(&properties)) {
        return p->bitsPerSample();
    }
    if (const auto* p = dynamic_cast<const TagLib::RIFF::WAV::Properties*>(&properties)) {
        return p->bitsPerSample();
    }
    if (const auto* p = dynamic_cast<const TagLib::RIFF::AIFF::Properties*>(&properties)) {
        return p->bitsPerSample();
    }
    if (const auto* p = dynamic_cast<const TagLib::APE::Properties*>(&properties)) {
        return p->bitsPerSample();
    }
    if (const auto* p = dynamic_cast<const TagLib::WavPack::Properties*>(&properties)) {
        return p->bitsPerSample();
    }
    return 0;
}

ReadProperties properties_of(const TagLib::AudioProperties& properties) {
    ReadProperties out;
    // Unlike the figures below, the duration is passed on without going through positive().
    out.duration_ms = properties.lengthInMilliseconds();
    out.bitrate_kbps = positive(properties.bitrate());
    out.sample_rate_hz = positive(properties.sampleRate());
    out.channels = positive(properties.channels());
    out.bit_depth = positive(bits_per_sample(properties));
    return out;
}

// The error code is what tells a failed read from a file TagLib refused: the refusals in
// read_tag_file carry nullopt in its place.
TagReadError io_failure(const std::error_code& error) {
    return {error, error.message()};
}

}  // namespace

std::expected<TagFileContents, TagReadError> read_tag_file(fs::ReadBudget& budget,
                                                           std::uint64_t length,
                                                           const std::string& name,
                                                           ContainerKind kind) {
    // Comes before the file is opened so that messages from parsing reach the log.
    install_debug_log();
    // Declared before `file`, and so destroyed after it: the TagLib file holds a pointer to this
    // stream.
    BudgetStream stream(budget, length, name);
    std::unique_ptr<TagLib::File> file = open_as(kind, &stream);
    if (!file) {
        return std::unexpected(TagReadError{std::nullopt, "unknown container kind"});
    }
    // Tested before isValid(), because a failed read can also leave the file invalid, and the
    // caller would then be told of a bad file instead of the spent budget or I/O error.
    if (stream.error()) {
        return std::unexpected(io_failure(*stream.error()));
    }
    if (!file->isValid()) {
        return std::unexpected(TagReadError{std::nullopt, "the tag reader found the file invalid"});
    }
    TagFileContents contents;
    contents.view.kind = kind;
    collect_tags(*file, kind, contents.view);
    // AAC files are opened without reading audio properties, so contents.properties keeps its
    // default. It also does so when TagLib has none to give.
    if (kind != ContainerKind::Aac) {
        if (const TagLib::AudioProperties* properties = file->audioProperties()) {
            contents.properties = properties_of(*properties);
        }
    }
    // The tags gathered so far are dropped, since a failed read may have left some of them
    // incomplete.
    if (stream.error()) {  // a lazy read while the tags were taken
        return std::unexpected(io_failure(*stream.error()));
    }
    return contents;
}

}  // namespace zuno::core::taglib
