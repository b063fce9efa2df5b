#pragma once
// The file operations of opening the database: checked joins under a folder (the shared
// file-safety joins), presence probes, renames that never replace, removal and flushing.
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace zuno::store::startup {

struct FileError {
    std::string text;  // what failed, with the system's reason
    std::error_code code;
};

// A single file name joined under `folder`, refused when it would lie outside the folder: the
// file that is moved and its new name.
std::expected<std::filesystem::path, FileError> join_checked_path(
    const std::filesystem::path& folder, const std::string& name);
// The same for a file that is deleted (only the folder is resolved).
std::expected<std::filesystem::path, FileError> join_app_path(const std::filesystem::path& folder,
                                                              const std::string& name);

enum class Presence { Absent, Present };

// Absent only when the system says the name does not exist (ENOENT); links are not followed.
std::expected<Presence, FileError> probe(const std::filesystem::path& path);

// Moves `from` to `to` and fails when `to` exists: an atomic no-replace rename, or where the file
// system lacks one, a hard link followed by removing the old name. Never a plain rename.
std::expected<void, FileError> rename_no_replace(const std::filesystem::path& from,
                                                 const std::filesystem::path& to);

// Removes a file; a missing file is no error when `missing_ok`.
std::expected<void, FileError> remove_file(const std::filesystem::path& path, bool missing_ok);

// Flushes a file's contents, then its folder's entry, to the disk.
std::expected<void, FileError> sync_file(const std::filesystem::path& path);
std::expected<void, FileError> sync_folder(const std::filesystem::path& folder);

}  // namespace zuno::store::startup
