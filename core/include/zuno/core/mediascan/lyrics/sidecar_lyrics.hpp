#pragma once
// Sidecar lyrics: a ".lrc" or ".txt" file named like the audio file, beside it or in a
// "lyrics" subfolder. Where to look and in which order, the index a folder listing fills, the
// stamp that tells a later scan the sidecars changed, and reading the first usable one.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "zuno/domain/track_extras.hpp"

namespace zuno::core::mediascan::lyrics {

inline constexpr std::size_t kMaxListedEntries = 20'000;
inline constexpr std::size_t kMaxLyricsFolders = 2;
inline constexpr std::uint64_t kMaxSidecarBytes = 1'048'576;

// True when the file name's part after its last dot is "lrc" or "txt" in any ASCII case;
// false without a name, for "..", for a name without a dot and for one whose only dot is its
// first character. Also called `is_lyrics_sidecar_file`.
bool is_lyrics_sidecar_path(const std::filesystem::path& path);

// The lower-cased (full Unicode lower case) lossy texts of, in this order: stem.lrc beside the
// file, lyrics/stem.lrc, stem.txt beside it, lyrics/stem.txt. None without a parent folder or
// a file name, and for the name "..".
std::optional<std::array<std::string, 4>> sidecar_lyrics_candidates(
    const std::filesystem::path& audio);

struct SidecarEntry {
    std::filesystem::path path;  // as listed
    std::int64_t mtime_ms = 0;   // 0 before 1970
    std::uint64_t size_bytes = 0;
};

// Listed lyrics files by the lower-cased lossy text of their path.
using SidecarIndex = std::unordered_map<std::string, SidecarEntry>;

// Stores the file under its key, replacing an earlier entry of the same key.
void sidecar_index_insert(SidecarIndex& index, const std::filesystem::path& path,
                          std::int64_t mtime_ms, std::uint64_t size_bytes);

struct SidecarLyricsFile {
    std::filesystem::path path;
    std::uint64_t candidate_index = 0;
    std::int64_t mtime_ms = 0;
    std::uint64_t size_bytes = 0;
};

// The candidates found in the index, in candidate order.
std::vector<SidecarLyricsFile> sidecar_index_lookup(std::span<const std::string> candidates,
                                                    const SidecarIndex& index);

// FNV-1a 64 over each hit's candidate index, mtime and size (eight little-endian bytes each),
// shifted right by one, 1 instead of 0; 0 without hits. Also called `compute_lyrics_stamp`.
std::int64_t lyrics_stamp(std::span<const SidecarLyricsFile> hits);

// Lists the audio file's folder and at most two "lyrics" subfolders (any ASCII case), at most
// 20,000 entries each, skipping links and names that are not UTF-8, and answers the
// candidates found. A folder that cannot be listed gives nothing.
std::vector<SidecarLyricsFile> find_sidecar_lyrics(const std::filesystem::path& audio);

// The first hit that reads (at most 1 MiB, no link) as UTF-8 text that is not blank, as read.
// A failed read or a text that is not UTF-8 logs "Failed to read external lyrics file" and the
// next hit is tried; a blank one is passed over silently.
std::optional<domain::LyricsCandidate> read_sidecar_lyrics(std::span<const SidecarLyricsFile> hits);

}  // namespace zuno::core::mediascan::lyrics
