#pragma once
// The first look at a handed path: a file, a folder, or refused without a trace. Blocking
// file-system calls: the blocking pool runs it.
#include <filesystem>
#include <optional>

namespace zuno::core::app::open {

enum class OpenItemKind { File, Folder };

struct OpenItem {
    OpenItemKind kind = OpenItemKind::File;
    std::filesystem::path path;  // made absolute through the base folder when it was relative
    bool operator==(const OpenItem&) const = default;
};

// Refused: a path whose text starts with two slashes or two backslashes (a network share or a
// device path, even though Linux reads "//" as "/"); a relative path without a base folder; a
// path whose metadata, links followed, cannot be read. A directory is a folder, anything else a
// file.
std::optional<OpenItem> classify_open_path(const std::filesystem::path& path,
                                           const std::optional<std::filesystem::path>& base);

}  // namespace zuno::core::app::open
