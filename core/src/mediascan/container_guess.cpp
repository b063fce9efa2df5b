/*
 * Decides which container a file holds from its first bytes, with the file name extension as the
 * fallback. guess_container reads a window from the start, measures a leading ID3v2 tag and, if
 * there is one, reads a new window behind it. container_from_head then tries signature_at at each
 * offset of the permitted junk range, and the first match wins. Formats with a text marker are
 * tested by that text; raw ADTS and MPEG streams have only a short sync pattern, so they need two
 * consecutive frame headers.
 */
#include "zuno/core/mediascan/container_guess.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/file_name_parts.hpp"

namespace zuno::core::mediascan {

using taglib::ContainerKind;

namespace {

constexpr std::size_t kId3HeaderBytes = 10;
// A window long enough to hold a frame header at the last junk position and the header of the
// frame after it (an ADTS frame is at most 8,191 bytes).
constexpr std::size_t kWindowBytes = kMaxJunkBytes + 8'192 + 16;

struct ExtensionKind {
    std::string_view extension;
    ContainerKind kind;
};

constexpr std::array<ExtensionKind, 26> kExtensions = {{
    {"aac", ContainerKind::Aac},      {"aiff", ContainerKind::Aiff},
    {"aif", ContainerKind::Aiff},     {"aifc", ContainerKind::Aiff},
    {"afc", ContainerKind::Aiff},     {"ape", ContainerKind::Ape},
    {"flac", ContainerKind::Flac},    {"mp1", ContainerKind::Mpeg},
    {"mp2", ContainerKind::Mpeg},     {"mp3", ContainerKind::Mpeg},
    {"mp4", ContainerKind::Mp4},      {"m4a", ContainerKind::Mp4},
    {"m4b", ContainerKind::Mp4},      {"m4p", ContainerKind::Mp4},
    {"m4r", ContainerKind::Mp4},      {"m4v", ContainerKind::Mp4},
    {"3gp", ContainerKind::Mp4},      {"mpc", ContainerKind::Musepack},
    {"mp+", ContainerKind::Musepack}, {"mpp", ContainerKind::Musepack},
    {"opus", ContainerKind::Opus},    {"ogg", ContainerKind::Vorbis},
    {"spx", ContainerKind::Speex},    {"wav", ContainerKind::Wav},
    {"wave", ContainerKind::Wav},     {"wv", ContainerKind::WavPack},
}};

// Reads past the end give 0, so a caller may fetch bytes before it checks the length, as
// mpeg_header does.
std::uint8_t at(std::span<const std::byte> bytes, std::size_t i) {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
}

bool has_text(std::span<const std::byte> bytes, std::size_t offset, std::string_view text) {
    if (offset + text.size() > bytes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (at(bytes, offset + i) != static_cast<std::uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

struct MpegHeader {
    std::uint8_t version = 0;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    std::uint8_t layer = 0;    // 3: Layer I, 2: Layer II, 1: Layer III
    std::uint8_t rate_index = 0;
    std::size_t frame_bytes = 0;
};

// kbit/s by [MPEG-1?][layer I, II, III][index]
constexpr std::array<std::array<std::array<std::uint16_t, 16>, 3>, 2> kBitRates = {{
    {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}},
    {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}}},
}};
constexpr std::array<std::uint32_t, 3> kMpeg1Rates = {44'100, 48'000, 32'000};

// Decodes the four-byte frame header and derives the frame's length from it. FF FB 90 00 has
// version 3, layer 1, bitrate index 9 (128 kbit/s) and rate index 0 (44,100 Hz), so the frame
// takes 144 * 128 * 1000 / 44100 = 417 bytes without padding.
std::optional<MpegHeader> mpeg_header(std::span<const std::byte> bytes, std::size_t offset) {
    const std::uint8_t b1 = at(bytes, offset + 1);
    const std::uint8_t b2 = at(bytes, offset + 2);
    if (offset + 4 > bytes.size() || at(bytes, offset) != 0xFF || (b1 & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    MpegHeader h;
    h.version = (b1 >> 3) & 3;
    h.layer = (b1 >> 1) & 3;
    const std::uint8_t bitrate_index = b2 >> 4;
    h.rate_index = (b2 >> 2) & 3;
    // Reserved versions, layers and sample rates are refused, and so are bitrate index 15, which
    // is invalid, and 0 (free format), which gives no bitrate to compute a length from. This also
    // keeps the table lookups below in range.
    if (h.version == 1 || h.layer == 0 || bitrate_index == 0 || bitrate_index == 15 ||
        h.rate_index == 3) {
        return std::nullopt;
    }
    const bool mpeg1 = h.version == 3;
    // MPEG-2 halves the MPEG-1 sample rate and MPEG-2.5 quarters it: 44,100 becomes 22,050 or
    // 11,025.
    const std::uint32_t rate = kMpeg1Rates[h.rate_index] >> (mpeg1 ? 0 : (h.version == 2 ? 1 : 2));
    const std::uint32_t kbps = kBitRates[mpeg1 ? 1 : 0][3 - h.layer][bitrate_index];
    const std::uint32_t padding = (b2 >> 1) & 1;
    if (h.layer == 3) {  // Layer I
        h.frame_bytes = (12 * kbps * 1000 / rate + padding) * 4;
    } else {
        // Layer III frames of MPEG-2 and 2.5 hold 576 samples instead of 1,152, hence half the
        // factor.
        const std::uint32_t factor = (h.layer == 1 && !mpeg1) ? 72 : 144;
        h.frame_bytes = factor * kbps * 1000 / rate + padding;
    }
    return h;
}

// One sync pattern turns up easily in arbitrary data, so a second header must start exactly where
// the first frame ends and agree in version, layer and sample rate. Bitrate and padding may
// differ, as they do in variable-bitrate files. A frame whose successor lies beyond the window
// does not count.
bool mpeg_frames_at(std::span<const std::byte> bytes, std::size_t offset) {
    const auto first = mpeg_header(bytes, offset);
    if (!first || first->frame_bytes < 4) {
        return false;
    }
    const auto next = mpeg_header(bytes, offset + first->frame_bytes);
    return next && next->version == first->version && next->layer == first->layer &&
           next->rate_index == first->rate_index;
}

std::optional<std::size_t> adts_frame_bytes(std::span<const std::byte> bytes, std::size_t offset) {
    // The mask 0xF6 checks the last four sync bits and the two layer bits, which must be 0 in
    // ADTS. mpeg_header refuses layer 0, so no header passes both tests.
    if (offset + 7 > bytes.size() || at(bytes, offset) != 0xFF ||
        (at(bytes, offset + 1) & 0xF6) != 0xF0 || ((at(bytes, offset + 2) >> 2) & 0xF) > 12) {
        return std::nullopt;
    }
    // The 13-bit frame length spans three bytes and includes the header: low bits 0 in byte 3,
    // 0x2E in byte 4 and 0x7F in byte 5 give 46 * 8 + 3 = 371. Anything below 7 could not even
    // hold the header.
    const std::size_t length = ((at(bytes, offset + 3) & 3u) << 11) |
                               (static_cast<std::size_t>(at(bytes, offset + 4)) << 3) |
                               (at(bytes, offset + 5) >> 5);
    if (length < 7) {
        return std::nullopt;
    }
    return length;
}

bool adts_frames_at(std::span<const std::byte> bytes, std::size_t offset) {
    const auto first = adts_frame_bytes(bytes, offset);
    return first && adts_frame_bytes(bytes, offset + *first).has_value();
}

ContainerKind ogg_kind(std::span<const std::byte> bytes, std::size_t offset) {
    // An Ogg page header has 27 fixed bytes, the last of which counts the segment table entries
    // that follow. The first packet starts after them, at offset + 28 for a table of one.
    const std::size_t packet = offset + 27 + at(bytes, offset + 26);
    if (has_text(bytes, packet, "\x01vorbis")) {
        return ContainerKind::Vorbis;
    }
    if (has_text(bytes, packet, "OpusHead")) {
        return ContainerKind::Opus;
    }
    if (has_text(bytes, packet, "Speex   ")) {
        return ContainerKind::Speex;
    }
    return ContainerKind::Other;  // Ogg FLAC and every other Ogg stream
}

// A result of Other is still a match: it ends the search and keeps the extension from deciding,
// while nullopt lets the caller try the next offset.
std::optional<ContainerKind> signature_at(std::span<const std::byte> bytes, std::size_t offset) {
    if (has_text(bytes, offset, "fLaC")) {
        return ContainerKind::Flac;
    }
    if (has_text(bytes, offset, "OggS")) {
        return ogg_kind(bytes, offset);
    }
    if (has_text(bytes, offset, "RIFF") && has_text(bytes, offset + 8, "WAVE")) {
        return ContainerKind::Wav;
    }
    if (has_text(bytes, offset, "FORM") &&
        (has_text(bytes, offset + 8, "AIFF") || has_text(bytes, offset + 8, "AIFC"))) {
        return ContainerKind::Aiff;
    }
    if (has_text(bytes, offset + 4, "ftyp")) {
        return ContainerKind::Mp4;
    }
    if (has_text(bytes, offset, "MAC ")) {
        return ContainerKind::Ape;
    }
    if (has_text(bytes, offset, "MPCK") || has_text(bytes, offset, "MP+")) {
        return ContainerKind::Musepack;
    }
    if (has_text(bytes, offset, "wvpk")) {
        return ContainerKind::WavPack;
    }
    if (has_text(bytes, offset, "\x1A\x45\xDF\xA3") || has_text(bytes, offset, "TTA1") ||
        has_text(bytes, offset, "DSD ")) {
        return ContainerKind::Other;  // Matroska, TTA, DSF: no reader of ours
    }
    if (adts_frames_at(bytes, offset)) {
        return ContainerKind::Aac;
    }
    if (mpeg_frames_at(bytes, offset)) {
        return ContainerKind::Mpeg;
    }
    return std::nullopt;
}

// The size of an ID3v2 tag at the start, its header (and footer) included; 0 without one.
std::uint64_t id3v2_tag_bytes(std::span<const std::byte> head) {
    if (head.size() < kId3HeaderBytes || !has_text(head, 0, "ID3")) {
        return 0;
    }
    std::uint64_t size = 0;
    // A synchsafe size carries seven bits per byte: 00 00 02 01 is 2 * 128 + 1 = 257, so the whole
    // tag takes 267 bytes, or 277 with a footer.
    for (std::size_t i = 6; i < 10; ++i) {
        if (at(head, i) & 0x80) {
            return 0;  // not a synchsafe size: no tag
        }
        size = (size << 7) | at(head, i);
    }
    const bool footer = (at(head, 5) & 0x10) != 0;
    return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

}  // namespace

std::optional<ContainerKind> container_from_extension(const std::filesystem::path& path) {
    const std::string_view extension = domain::text::file_extension(path.filename().native());
    if (extension.empty()) {
        return std::nullopt;
    }
    const std::string lower = domain::text::ascii_lowercase(extension);
    for (const ExtensionKind& entry : kExtensions) {
        if (entry.extension == lower) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::optional<ContainerKind> container_from_head(std::span<const std::byte> head) {
    const std::size_t last = std::min(head.size(), kMaxJunkBytes + 1);
    for (std::size_t offset = 0; offset < last; ++offset) {
        if (const auto kind = signature_at(head, offset)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::expected<ContainerKind, std::error_code> guess_container(const std::filesystem::path& path,
                                                              fs::ReadBudget& budget,
                                                              std::uint64_t length) {
    const std::optional<ContainerKind> by_name = container_from_extension(path);
    std::vector<std::byte> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, length)));
    auto read = budget.read_at(0, head);
    if (!read) {
        return std::unexpected(read.error());
    }
    head.resize(*read);
    std::uint64_t start = id3v2_tag_bytes(head);
    if (start > 0) {
        // A tag can be larger than the first window, so the data behind it is read afresh. A tag
        // size beyond the end of the file leaves an empty buffer, and the extension decides.
        head.assign(static_cast<std::size_t>(
                        std::min<std::uint64_t>(kWindowBytes, length - std::min(length, start))),
                    std::byte{0});
        read = budget.read_at(start, head);
        if (!read) {
            return std::unexpected(read.error());
        }
        head.resize(*read);
    }
    // Content beats the name: an MP4 file called song.mp3 is reported as Mp4.
    if (const auto by_content = container_from_head(head)) {
        return *by_content;
    }
    return by_name.value_or(ContainerKind::Other);
}

}  // namespace zuno::core::mediascan
