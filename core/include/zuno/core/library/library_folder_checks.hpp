#pragma once
// Checks of a folder before it becomes a library root, and the one canonical form in which root
// paths are stored and compared. All make blocking file-system calls on the calling thread.
#include <expected>
#include <filesystem>
#include <optional>

#include "zuno/store/library_roots.hpp"

namespace zuno::core::library {

// In order, stopping at the first failure: an empty path is `PathEmpty`; its metadata, links
// followed, unreadable is `Access`; not a directory is `PathNotDir` (a link to a folder
// passes); a listing that cannot be opened, or whose first entry cannot be read, is `Read`.
// Answers the path as given.
std::expected<std::filesystem::path, store::LibraryPathError> validate_library_path(
    const std::filesystem::path& path);

// The absolute path with every link resolved (realpath); the path as given when that fails.
std::filesystem::path canonical_library_path(const std::filesystem::path& path);

// Whether one path lies inside the other, or they are equal, compared name by name (so
// "Music2" is not inside "Music").
bool path_is_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

// The user's home folder: $HOME when set and not empty, else the password database's entry.
std::optional<std::filesystem::path> user_home_folder();

// Whether a folder must not be offered as a root, by the first rule that holds: it has no
// parent (the file-system root, or empty); it is the home folder itself; it is or lies inside
// one of the fixed system folders (/usr, /etc, /bin, /sbin, /lib, /lib32, /lib64, /boot, /dev,
// /proc, /sys, /run). The path, the home folder and the system folders are all brought to
// canonical form before they are compared.
bool is_system_folder(const std::filesystem::path& path,
                      const std::optional<std::filesystem::path>& home);

}  // namespace zuno::core::library
