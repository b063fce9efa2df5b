#pragma once
// Keeping relative names inside a root folder: canonical roots, resolution through links, and
// the checked joins the program uses for files in its own folders.
#include <filesystem>
#include <string_view>

#include "zuno/fs/file_safety_error.hpp"

namespace zuno::fs {

// Whether `path` lies inside `root` (or is the root), compared component by component: /data/zuno2
// does not lie inside /data/zuno. Both are compared as given.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& root);

// The root in canonical form, created first (with its ancestors) when `create` is set. A root
// that does not exist comes back exactly as given.
FsResult<std::filesystem::path> canonical_root(const std::filesystem::path& root, bool create);

// Succeeds when `path`, or its nearest existing ancestor, resolves inside the canonical `root`.
// A dangling link on the way is refused as Symlink.
FsResult<void> resolve_inside_root(const std::filesystem::path& root,
                                   const std::filesystem::path& path);

// `relative` joined under the canonical root; only the parent of the result is resolved and the
// root is not created. For locating a file that may no longer exist.
FsResult<std::filesystem::path> join_app_path(const std::filesystem::path& root,
                                              std::string_view relative);

// `relative` joined under the canonical root, created first; the joined path itself is resolved,
// so a link at the target that leads out of the root is refused.
FsResult<std::filesystem::path> join_checked_path(const std::filesystem::path& root,
                                                  std::string_view relative);

// Creates `folder` with its missing ancestors, then checks that it lies inside `root`.
FsResult<void> ensure_folder_inside_root(const std::filesystem::path& root,
                                         const std::filesystem::path& folder);

// The parent folder of `path`; EscapesRoot naming the path when it has none.
FsResult<std::filesystem::path> parent_folder_of(const std::filesystem::path& path);

}  // namespace zuno::fs
