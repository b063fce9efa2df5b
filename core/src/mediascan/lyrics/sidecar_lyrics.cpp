/*
 * Finds, fingerprints and reads the lyrics files that belong to an audio file. An audio path
 * yields four candidate keys in order of preference; a SidecarIndex maps the same kind of key to
 * files seen on disk, and a lookup returns the hits in candidate order. The index either comes
 * from the caller or is built by find_sidecar_lyrics for one folder. lyrics_stamp condenses the
 * hits into a number, and read_sidecar_lyrics returns the first hit with usable text.
 */
#include "zuno/core/mediascan/lyrics/sidecar_lyrics.hpp"

#include <system_error>

#include <fmt/format.h>

#include "zuno/core/mediascan/lyrics/lyrics_log.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::mediascan::lyrics {
namespace {

namespace stdfs = std::filesystem;
namespace text = domain::text;

// Index entries and candidates both pass through this function, which is what makes matching
// ignore case. Changing the key for one side alone would break the lookups.
std::string sidecar_key(const stdfs::path& path) {
    return text::lowercase_full(text::utf8_lossy(path.native()));
}

// A file name with the extension lrc or txt in any ASCII case.
bool has_lyrics_extension(std::string_view name) {
    return text::has_extension_ascii_ci(name, "lrc") || text::has_extension_ascii_ci(name, "txt");
}

// Indexes the lyrics files of one folder; folders named "lyrics" are added to `lyrics_folders`
// when given, while fewer than two are held.
void index_folder(const stdfs::path& folder, SidecarIndex& index,
                  std::vector<stdfs::path>* lyrics_folders) {
    std::error_code error;
    stdfs::directory_iterator entries(folder, error);
    std::size_t listed = 0;
    // Skipped entries count toward the limit too, so the work per folder is bounded. A folder that
    // cannot be opened leaves the index as it was.
    for (; !error && entries != stdfs::directory_iterator() && listed < kMaxListedEntries;
         entries.increment(error), ++listed) {
        const stdfs::directory_entry& entry = *entries;
        // The name read in place from the listed path: no path object is made for an entry
        // that cannot matter (an album folder is listed once per file in it).
        const std::string& listed_path = entry.path().native();
        // With no slash, rfind gives npos and npos + 1 wraps to 0, which keeps the whole string.
        const std::string_view name =
            std::string_view(listed_path).substr(listed_path.rfind('/') + 1);
        if (!text::is_valid_utf8(name)) {
            continue;
        }
        // Only a lyrics file or a "lyrics" folder can matter: the others are passed over by
        // name, before their metadata is read.
        const bool lyrics_folder_name =
            lyrics_folders != nullptr && text::equals_ascii_ci(name, "lyrics");
        if (!lyrics_folder_name && !has_lyrics_extension(name)) {
            continue;
        }
        std::error_code status_error;
        // symlink_status does not follow links, so a link is recognised here and skipped, whatever
        // it points to.
        const stdfs::file_status status = entry.symlink_status(status_error);
        if (status_error || stdfs::is_symlink(status)) {
            continue;
        }
        if (stdfs::is_directory(status)) {
            if (lyrics_folders != nullptr && lyrics_folders->size() < kMaxLyricsFolders &&
                text::equals_ascii_ci(name, "lyrics")) {
                lyrics_folders->push_back(entry.path());
            }
            continue;
        }
        // A regular file named just "lyrics" can get past the name filter above and is dropped
        // here.
        if (!stdfs::is_regular_file(status) || !is_lyrics_sidecar_path(entry.path())) {
            continue;
        }
        std::error_code meta_error;
        const auto size = entry.file_size(meta_error);
        if (meta_error) {
            continue;
        }
        const auto written = entry.last_write_time(meta_error);
        if (meta_error) {
            continue;
        }
        sidecar_index_insert(index, entry.path(), mtime_ms_from(written), size);
    }
}

// "invalid UTF-8 at byte N": where the first ill-formed sequence starts.
std::string utf8_error_text(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto step = text::read_code_point(bytes, at);
        if (!step.well_formed) {
            break;
        }
        at += step.length;
    }
    return fmt::format("invalid UTF-8 at byte {}", at);
}

// FNV-1a over the value's eight bytes, lowest first, so the result does not depend on the host's
// byte order. The multiplication wraps modulo 2^64.
void append_u64_le(std::uint64_t& hash, std::uint64_t value) {
    constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= kFnvPrime;
    }
}

}  // namespace

bool is_lyrics_sidecar_path(const stdfs::path& path) {
    return has_lyrics_extension(path.filename().native());
}

// For /m/Song.flac the keys are /m/song.lrc, /m/lyrics/song.lrc, /m/song.txt and
// /m/lyrics/song.txt, so an lrc file in either place beats a txt file. A path without a parent
// folder, such as a bare song.flac, has no candidates.
std::optional<std::array<std::string, 4>> sidecar_lyrics_candidates(const stdfs::path& audio) {
    const stdfs::path folder = audio.parent_path();
    const stdfs::path name = audio.filename();
    if (folder.empty() || name.empty() || name == "..") {
        return std::nullopt;
    }
    const std::string stem(text::file_stem(name.native()));
    const stdfs::path lrc = stem + ".lrc";
    const stdfs::path txt = stem + ".txt";
    return std::array<std::string, 4>{
        sidecar_key(folder / lrc), sidecar_key(folder / "lyrics" / lrc), sidecar_key(folder / txt),
        sidecar_key(folder / "lyrics" / txt)};
}

void sidecar_index_insert(SidecarIndex& index, const stdfs::path& path, std::int64_t mtime_ms,
                          std::uint64_t size_bytes) {
    // Paths that differ only in case share a key, and the one inserted last replaces the other.
    index.insert_or_assign(sidecar_key(path), SidecarEntry{path, mtime_ms, size_bytes});
}

std::vector<SidecarLyricsFile> sidecar_index_lookup(std::span<const std::string> candidates,
                                                    const SidecarIndex& index) {
    std::vector<SidecarLyricsFile> hits;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto found = index.find(candidates[i]);
        if (found != index.end()) {
            const SidecarEntry& entry = found->second;
            // The position i goes into the hit and from there into the stamp, so a file that moves
            // to another candidate place changes the hash input even with the same time and size.
            hits.push_back({entry.path, i, entry.mtime_ms, entry.size_bytes});
        }
    }
    return hits;
}

std::int64_t lyrics_stamp(std::span<const SidecarLyricsFile> hits) {
    if (hits.empty()) {
        return 0;
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const SidecarLyricsFile& hit : hits) {
        append_u64_le(hash, hit.candidate_index);
        append_u64_le(hash, static_cast<std::uint64_t>(hit.mtime_ms));
        append_u64_le(hash, hit.size_bytes);
    }
    // The shift drops one bit so that the value fits a non-negative int64. 0 is reserved for no
    // hits, so a hash that ends up as 0 becomes 1.
    const std::uint64_t stamp = hash >> 1;
    return stamp == 0 ? 1 : static_cast<std::int64_t>(stamp);
}

std::vector<SidecarLyricsFile> find_sidecar_lyrics(const stdfs::path& audio) {
    const auto candidates = sidecar_lyrics_candidates(audio);
    if (!candidates) {
        return {};
    }
    SidecarIndex index;
    std::vector<stdfs::path> lyrics_folders;
    index_folder(audio.parent_path(), index, &lyrics_folders);
    // This pass runs with a null folder list, so a "lyrics" folder inside a "lyrics" folder is not
    // searched.
    for (const stdfs::path& folder : lyrics_folders) {
        index_folder(folder, index, nullptr);
    }
    return sidecar_index_lookup(*candidates, index);
}

std::optional<domain::LyricsCandidate> read_sidecar_lyrics(
    std::span<const SidecarLyricsFile> hits) {
    // A file that cannot be read, is not UTF-8 or is blank does not end the search; the next hit
    // gets its turn. Blank files are passed over without a warning.
    for (const SidecarLyricsFile& hit : hits) {
        auto bytes = ::zuno::fs::read_file_capped(hit.path, kMaxSidecarBytes);
        if (!bytes) {
            domain::log::warn(
                kLyricsTarget, "Failed to read external lyrics file",
                {{"path", ::zuno::fs::path_display(hit.path)}, {"error", bytes.error().display()}});
            continue;
        }
        if (!text::is_valid_utf8(*bytes)) {
            domain::log::warn(
                kLyricsTarget, "Failed to read external lyrics file",
                {{"path", ::zuno::fs::path_display(hit.path)}, {"error", utf8_error_text(*bytes)}});
            continue;
        }
        if (text::trim_white_space(*bytes).empty()) {
            continue;
        }
        return domain::LyricsCandidate{domain::LyricsSource::Sidecar, std::move(*bytes),
                                       hit.mtime_ms};
    }
    return std::nullopt;
}

}  // namespace zuno::core::mediascan::lyrics
