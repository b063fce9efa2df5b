#pragma once
// The listings the reported-change steps make of one folder: its audio files, the CUE tracks one
// audio file is cut into (the same CUE step as the walk's, so a reported file and a scanned file
// get the same virtual paths and keys), and the audio files a changed sidecar belongs to.
// Blocking: callers run them on the blocking pool.
#include <cstddef>
#include <filesystem>
#include <set>
#include <span>
#include <vector>

#include "zuno/core/librarysync/scanned_file.hpp"

namespace zuno::core::librarysync {

inline constexpr std::size_t kMaxCueFolderEntries = 20'000;
inline constexpr std::size_t kMaxSheetFolderEntries = 1'000;

// The full paths of the first `limit` entries of the folder (in listing order) whose name has an
// audio extension; their types are not looked at. Empty when the folder cannot be listed.
std::vector<std::filesystem::path> list_folder_audio_files(const std::filesystem::path& folder,
                                                           std::size_t limit);

// The CUE track entries the sheets beside `file` cut it into (the folder's first 20,000
// entries listed); empty when no sheet there divides it.
std::vector<ScannedFile> scan_cue_sheets_for_file(const ScannedFile& file);

// The audio files the changed sidecars belong to: for a CUE sheet the audio files among the
// first 1,000 entries of its folder; for a lyrics file the audio files of the same stem (letter
// case ignored) beside it, or beside its folder when that is named "lyrics".
std::set<std::filesystem::path> resolve_sidecar_paths(
    std::span<const std::filesystem::path> sidecars);

// True when the name's part after its last dot is "cue" in any ASCII case (a name whose only dot
// is its first character has none).
bool has_cue_sheet_extension(std::string_view name);

}  // namespace zuno::core::librarysync
