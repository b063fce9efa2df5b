/*
 * Collects a file's lyrics from its tags and from a lyrics file beside it, embedded text first,
 * with at most one candidate from each source. The stamp covers the lyrics files found, whether or
 * not one could be read.
 */
#include "zuno/core/mediascan/lyrics/file_lyrics.hpp"

#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"
#include "zuno/core/mediascan/lyrics/sylt_lyrics.hpp"

namespace zuno::core::mediascan::lyrics {

namespace {

std::vector<SidecarLyricsFile> sidecar_hits(const std::filesystem::path& path,
                                            const SidecarIndex* sidecars) {
    // Without an index the folder is listed on disk for this one file. With one, only the index is
    // consulted, and a path that yields no candidates has no hits.
    if (sidecars == nullptr) {
        return find_sidecar_lyrics(path);
    }
    const auto candidates = sidecar_lyrics_candidates(path);
    return candidates ? sidecar_index_lookup(*candidates, *sidecars)
                      : std::vector<SidecarLyricsFile>{};
}

}  // namespace

FileLyrics read_file_lyrics(const taglib::TagView& view, const taglib::Tag* tag,
                            const std::filesystem::path& path, const SidecarIndex* sidecars) {
    FileLyrics out;
    if (auto embedded = embedded_lyrics_text(view, tag, path)) {
        out.lyrics.push_back({domain::LyricsSource::Embedded, std::move(*embedded), std::nullopt});
    }
    const auto hits = sidecar_hits(path, sidecars);
    out.stamp = lyrics_stamp(hits);  // before any is read: a failed read keeps the stamp
    if (auto sidecar = read_sidecar_lyrics(hits)) {
        out.lyrics.push_back(std::move(*sidecar));
    }
    return out;
}

}  // namespace zuno::core::mediascan::lyrics
