#pragma once
// Reading one audio file into its record within fixed bounds: 128 MiB of reads, 4,096-byte
// names, a 20 MiB cover. The file is opened without following a link or blocking; its
// container is guessed from its name and then its content, which wins; TagLib reads its tags,
// pictures and properties; FFmpeg's probe names the codec inside MP4 and gives what TagLib
// cannot read (raw ADTS, MP4 sample entries it does not know). A file in which no audio
// stream is found is a failed parse.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "zuno/core/mediascan/scanned_media.hpp"
#include "zuno/fs/read_budget.hpp"

namespace zuno::core::mediascan {

// ERROR_OPEN_FILE "Could not open audio file at: " (a link, a FIFO, anything not a regular
// file) or "Could not read audio file info at: "; ERROR_PARSE_METADATA "Failed to determine
// audio container: " or "Could not parse audio metadata: ", each followed by the path, with
// the cause as the error's source. May throw from inside TagLib; see read_media_guarded.hpp.
// The sidecar lyrics are looked up in `sidecars` when given, else the file's folder is listed.
MediaResult read_media_file(const std::filesystem::path& path,
                            std::span<const std::string> separators,
                            const lyrics::SidecarIndex* sidecars = nullptr);

// The same with another read budget (tests).
MediaResult read_media_file_with_budget(const std::filesystem::path& path,
                                        std::span<const std::string> separators,
                                        std::uint64_t budget,
                                        const lyrics::SidecarIndex* sidecars = nullptr);

// The codec FFmpeg finds in an MP4 file: "aac", "alac", "mp3" or "flac"; none for another
// codec or a file that cannot be opened or read.
std::optional<std::string> mp4_codec_name(const std::filesystem::path& path);

}  // namespace zuno::core::mediascan
