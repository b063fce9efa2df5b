#pragma once
// The text of an exported playlist: "#EXTM3U", the "#PLAYLIST:" name, then an "#EXTINF" line
// and a path line per track, every line ending in one LF. UTF-8 without a byte-order mark.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "zuno/domain/m3u/track_export_row.hpp"

namespace zuno::core::m3u {

// One track of the playlist, in playlist order (the store reads them in this form).
using TrackExportRow = domain::m3u::TrackExportRow;

// Whether a track file and the playlist's folder lie on one file system: a relative path is
// written only then.
using SameFileSystem =
    std::function<bool(const std::filesystem::path& file, const std::filesystem::path& folder)>;

// Compares the device ids (st_dev) of the folder and of the file, or, for a file that is not
// there, of its nearest existing parent folder. False when the folder cannot be examined.
bool on_same_file_system(const std::filesystem::path& file, const std::filesystem::path& folder);

// The same test, examining the folder once while it stays the same, and each folder on the way
// up from a missing track once: for one export, which asks it of many tracks against one folder.
SameFileSystem same_file_system_folder_examined_once();

// "." dropped, ".." removing the last name taken so far (and kept when there is none), root
// and names kept in order. Never touches the disk.
std::filesystem::path normalize_path_lexically(const std::filesystem::path& path);

// Builds the file text. With `relative`, a track that shares a leading part of its path with
// `base_folder` and lies on the same file system is written relative to it, "/"-separated.
// The file-system test is asked once per folder of tracks (the parent its path names): a file
// lies on the file system of the folder that holds it, so the folder's first track answers for
// the others.
std::string write_playlist_text(std::string_view name, std::span<const TrackExportRow> rows,
                                const std::filesystem::path& base_folder, bool relative,
                                const SameFileSystem& same_file_system = on_same_file_system);

}  // namespace zuno::core::m3u
