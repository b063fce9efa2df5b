#pragma once
// The lyrics that come with one audio file: the embedded text, then the first usable sidecar
// file, and the stamp of the sidecar files present.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "zuno/core/lib/taglib/tag_view.hpp"
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/domain/track_extras.hpp"

namespace zuno::core::mediascan::lyrics {

struct FileLyrics {
    std::vector<domain::LyricsCandidate> lyrics;  // the embedded entry, then the sidecar one
    std::int64_t stamp = 0;                       // of every sidecar found, read or not
};

// `tag` is the file's chosen tag (or none). The sidecar files are looked up in `sidecars`
// when given (a scan's walk listed them already), else the file's folder is listed. Never
// fails; see sylt_lyrics.hpp and sidecar_lyrics.hpp for what is logged.
FileLyrics read_file_lyrics(const taglib::TagView& view, const taglib::Tag* tag,
                            const std::filesystem::path& path,
                            const SidecarIndex* sidecars = nullptr);

}  // namespace zuno::core::mediascan::lyrics
