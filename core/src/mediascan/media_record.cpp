/*
 * Builds the ScannedMedia record for one file out of its parsed tags, audio properties, path and
 * lyrics. media_record picks one tag and reads the text and number fields and the cover through
 * it; the lyrics reader gets the whole view as well. Title, artist, album and album artist have
 * fallbacks, so an untagged file still gets a file name title and fixed placeholder names. Other
 * fields stay unset when the tag has no usable value.
 */
#include "zuno/core/mediascan/media_record.hpp"

#include <charconv>
#include <cstddef>

#include <fmt/format.h>

#include "zuno/core/mediascan/chosen_tag.hpp"
#include "zuno/core/mediascan/lyrics/file_lyrics.hpp"
#include "zuno/core/mediascan/read_media_guarded.hpp"
#include "zuno/core/mediascan/tags/map_tags.hpp"
#include "zuno/core/mediascan/tags/tag_values.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/file_safety_error.hpp"

namespace zuno::core::mediascan {

using taglib::ContainerKind;
using taglib::PictureType;
using taglib::Tag;
using taglib::TagItem;
using taglib::TagKey;
using taglib::TagPicture;
using taglib::TagValueKind;
using taglib::TagView;

namespace {

using domain::text::cut_to_bytes;

std::string capped(std::string_view text, std::size_t limit = kMaxNameBytes) {
    return std::string(cut_to_bytes(text, limit));
}

// The cut applies to the joined text as a whole, so the last name can end up shortened.
std::string joined(const std::vector<std::string>& parts) {
    return capped(fmt::format("{}", fmt::join(parts, ", ")));
}

// The first item's text, as stored and cut, when its trimmed form is not empty.
std::optional<std::string> first_non_blank(const Tag* tag, TagKey key) {
    const auto text = tags::first_text(tag, key);
    if (!text || domain::text::trim_white_space(*text).empty()) {
        return std::nullopt;
    }
    return capped(*text);
}

std::optional<std::uint32_t> number_item(const Tag* tag, TagKey key) {
    const auto text = tags::first_text(tag, key);
    return text ? tag_number(*text) : std::nullopt;
}

std::optional<std::uint32_t> tag_year(const Tag* tag) {
    // A Year item holding text settles the matter even if it does not parse; the recording date is
    // consulted only when there is no such item.
    if (const TagItem* year = tags::first_item(tag, TagKey::Year);
        year != nullptr && year->kind == TagValueKind::Text) {
        return year_from_text(year->value);
    }
    const auto date = tags::first_text(tag, TagKey::RecordingDate);
    return date ? year_from_text(*date) : std::nullopt;
}

// A property of 0 is recorded as absent rather than as a real value.
std::optional<std::uint32_t> present(std::uint32_t value) {
    return value == 0 ? std::nullopt : std::optional(value);
}

// The first front cover within the size limit, else the first picture of any type within it.
std::optional<std::string> cover_picture(const Tag* tag, const std::filesystem::path& path) {
    if (tag == nullptr || tag->pictures.empty()) {
        return std::nullopt;
    }
    const TagPicture* any = nullptr;
    for (const TagPicture& picture : tag->pictures) {
        // Oversized pictures are skipped before the type test, so a front cover that is too large
        // gives way to a smaller picture of another type.
        if (picture.data.size() > kMaxCoverImageBytes) {
            continue;
        }
        if (picture.type == PictureType::CoverFront) {
            return picture.data;
        }
        if (any == nullptr) {
            any = &picture;
        }
    }
    if (any != nullptr) {
        return any->data;
    }
    // Reached only when every picture is over the limit; a tag without pictures has returned
    // earlier without a warning.
    domain::log::warn(kMediaScanTarget, "Embedded pictures over the size limit, ignoring them",
                      {{"path", ::zuno::fs::path_display(path)}});
    return std::nullopt;
}

}  // namespace

std::string title_from_file_name(const std::filesystem::path& path) {
    // A path that ends in a slash has no file name.
    if (!path.has_filename()) {
        return "Unknown Title";
    }
    const std::string stem = path.filename() == ".." ? std::string("..") : path.stem().string();
    if (!domain::text::is_valid_utf8(stem)) {
        return "Unknown Title";
    }
    return capped(stem);
}

// "1999-05-01" gives 1999, while "99" and "May 1999" give nothing.
std::optional<std::uint32_t> year_from_text(std::string_view text) {
    // Leading white space only: what follows the four digits does not matter.
    const std::string_view trimmed = domain::text::trim_white_space(text);
    if (trimmed.size() < 4) {
        return std::nullopt;
    }
    std::uint32_t year = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (trimmed[k] < '0' || trimmed[k] > '9') {
            return std::nullopt;
        }
        year = year * 10 + static_cast<std::uint32_t>(trimmed[k] - '0');
    }
    return year;
}

// Accepts the whole text or nothing: "7", "07" and "+7" give 7, while "3/12", "-1" and " 7" give
// nothing, as does "4294967296", which overflows 32 bits. from_chars takes no plus sign, which is
// why one is removed first.
std::optional<std::uint32_t> tag_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// An MP4 file can carry different codecs, so its codec name comes from the properties, with "aac"
// when they give none. Other has empty names.
CodecNames codec_names(ContainerKind kind, const std::optional<std::string>& mp4_codec) {
    switch (kind) {
        case ContainerKind::Aac:
            return {"aac", "adts"};
        case ContainerKind::Aiff:
            return {"pcm", "aiff"};
        case ContainerKind::Ape:
            return {"ape", "ape"};
        case ContainerKind::Flac:
            return {"flac", "flac"};
        case ContainerKind::Mpeg:
            return {"mp3", "mpeg"};
        case ContainerKind::Mp4:
            return {mp4_codec.value_or("aac"), "mp4"};
        case ContainerKind::Musepack:
            return {"musepack", "mpc"};
        case ContainerKind::Opus:
            return {"opus", "ogg"};
        case ContainerKind::Vorbis:
            return {"vorbis", "ogg"};
        case ContainerKind::Speex:
            return {"speex", "ogg"};
        case ContainerKind::Wav:
            return {"pcm", "wav"};
        case ContainerKind::WavPack:
            return {"wavpack", "wavpack"};
        case ContainerKind::Other:
            break;
    }
    return {};
}

ScannedMedia media_record(const TagView& view, const MediaProperties& properties,
                          const std::filesystem::path& path,
                          std::span<const std::string> separators,
                          const lyrics::SidecarIndex* sidecars) {
    // The tag is null for a file without tags and is handed to the helpers as it is.
    const Tag* tag = chosen_tag(view);
    ScannedMedia media;
    media.path = path;
    media.title = first_non_blank(tag, TagKey::TrackTitle).value_or(title_from_file_name(path));
    // This replaces extras as a whole, so the codec, container and stream values must be set after
    // it.
    media.extras = tags::map_tags_to_track_fields(tag, separators);
    const domain::TrackExtras& fields = media.extras;
    media.artist = fields.artists.empty() ? "Unknown Artist" : joined(fields.artists);
    media.album = first_non_blank(tag, TagKey::AlbumTitle).value_or("Unknown Album");
    // Falls back to media.artist, so it must come after the artist is set; a file with neither
    // gets "Unknown Artist" in both.
    media.album_artist = first_non_blank(tag, TagKey::AlbumArtist).value_or(media.artist);
    if (!fields.composers.empty()) {
        media.composer = joined(fields.composers);
    }
    if (!fields.genres.empty()) {
        media.genre_text = joined(fields.genres);
    }
    media.year = tag_year(tag);
    media.track_no = number_item(tag, TagKey::TrackNumber);
    media.track_total = number_item(tag, TagKey::TrackTotal);
    media.disc_no = number_item(tag, TagKey::DiscNumber);
    media.disc_total = number_item(tag, TagKey::DiscTotal);
    // The comment has a limit of its own and, unlike the title, is not tested for being blank.
    if (const auto comment = tags::first_text(tag, TagKey::Comment)) {
        media.comment = capped(*comment, kMaxCommentBytes);
    }
    lyrics::FileLyrics found = lyrics::read_file_lyrics(view, tag, path, sidecars);
    media.lyrics = std::move(found.lyrics);
    // Stored even when no lyrics text was obtained, so lyrics files that could not be read still
    // leave their mark on the record.
    media.lyrics_stamp = found.stamp;
    media.duration_ms = properties.duration_ms;
    CodecNames names = codec_names(view.container(), properties.mp4_codec);
    media.extras.codec = std::move(names.codec);
    media.extras.container = std::move(names.container);
    media.extras.bitrate_kbps = present(properties.bitrate_kbps);
    media.extras.sample_rate_hz = present(properties.sample_rate_hz);
    media.extras.bit_depth = present(properties.bit_depth);
    media.extras.channels = present(properties.channels);
    media.cover_image = cover_picture(tag, path);
    return media;
}

}  // namespace zuno::core::mediascan
