#pragma once
// The lyrics that come with one audio file: the embedded text, then the first usable sidecar
// file, and the stamp of the sidecar files present.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "zuno/core/lib/taglib/tag_view.hpp"
#include "zuno/domain/track_extras.hpp"

namespace zuno::core::mediascan::lyrics {

struct FileLyrics {
    std::vector<domain::LyricsCandidate> lyrics;  // the embedded entry, then the sidecar one
    std::int64_t stamp = 0;                       // of every sidecar found, read or not
};

// `tag` is the file's chosen tag (or none). Never fails; see sylt_lyrics.hpp and
// sidecar_lyrics.hpp for what is logged.
FileLyrics read_file_lyrics(const taglib::TagView& view, const taglib::Tag* tag,
                            const std::filesystem::path& path);

}  // namespace zuno::core::mediascan::lyrics
