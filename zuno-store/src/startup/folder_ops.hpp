#pragma once
// The file operations of opening the database: checked joins under a folder, presence probes,
// renames that never replace, removal and flushing. Kept behind this one header until the shared
// file-safety helpers are available to the store.
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace zuno::store::startup {

struct FileError {
    std::string text;  // what failed, with the system's reason
    std::error_code code;
};

// Joins a single portable file name under `folder`, refusing empty names, "." and "..",
// separators, NUL and control characters, and any result outside the folder.
std::expected<std::filesystem::path, FileError> join_checked_path(
    const std::filesystem::path& folder, const std::string& name);
// The same check, used for the files the program deletes in its own folders.
inline std::expected<std::filesystem::path, FileError> join_app_path(
    const std::filesystem::path& folder, const std::string& name) {
    return join_checked_path(folder, name);
}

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
