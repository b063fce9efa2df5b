/*
 * Joins relative names onto a root folder and refuses results that resolve to somewhere outside
 * it. The two join functions follow one order: check the name, resolve the root, append the names,
 * then walk the result with resolve_inside_root. The root has to be resolved first, because
 * containment is decided by comparing path components and a root spelled through a link would not
 * match a canonical path. Failures come back as FsResult errors, with the path concerned.
 */
#include "zuno/fs/roots.hpp"

#include <vector>

#include "zuno/fs/relative_path.hpp"

namespace zuno::fs {
namespace stdfs = std::filesystem;
namespace {

// The meaningful components of a path: empty ones (a trailing separator) and "." are skipped.
std::vector<stdfs::path> components(const stdfs::path& path) {
    std::vector<stdfs::path> parts;
    for (const auto& part : path) {
        if (part.empty() || part == ".") {
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// Compares paths by meaning: "/r/" and "/r/." match here, though path's own == tells them apart.
bool same_components(const stdfs::path& a, const stdfs::path& b) {
    return components(a) == components(b);
}

FsResult<stdfs::path> join_names(const stdfs::path& root, std::string_view relative) {
    auto names = safe_relative_components(relative);
    if (!names) {
        return std::unexpected(std::move(names.error()));
    }
    // Appending an absolute path with /= would replace the root, so only names that passed
    // safe_relative_components are appended.
    stdfs::path joined = root;
    for (const auto& name : *names) {
        joined /= name;
    }
    return joined;
}

}  // namespace

// A path equal to the root counts as inside. Whole components are compared, so "/srv/app2" is not
// inside "/srv/app". Links and ".." are not resolved here.
bool lies_inside(const stdfs::path& path, const stdfs::path& root) {
    auto inner = components(path);
    auto outer = components(root);
    // Must come before std::equal, which would read past the end of a shorter inner.
    if (outer.size() > inner.size()) {
        return false;
    }
    return std::equal(outer.begin(), outer.end(), inner.begin());
}

FsResult<stdfs::path> canonical_root(const stdfs::path& root, bool create) {
    std::error_code ec;
    if (create) {
        stdfs::create_directories(root, ec);
        if (ec) {
            return std::unexpected(FileSafetyError::io(root, ec));
        }
    }
    stdfs::path canonical = stdfs::canonical(root, ec);
    if (!ec) {
        return canonical;
    }
    // A missing root is not an error; it is returned as spelled.
    if (ec == std::errc::no_such_file_or_directory) {
        return root;
    }
    return std::unexpected(FileSafetyError::io(root, ec));
}

// Climbs from the path to its nearest existing ancestor and judges that one. With only /r present,
// /r/a/b and /r/a are missing, then /r resolves and is accepted.
FsResult<void> resolve_inside_root(const stdfs::path& root, const stdfs::path& path) {
    stdfs::path current = path;
    while (true) {
        std::error_code ec;
        stdfs::path canonical = stdfs::canonical(current, ec);
        if (!ec) {
            if (lies_inside(canonical, root)) {
                return {};
            }
            return std::unexpected(FileSafetyError::escapes_root(path));
        }
        if (ec != std::errc::no_such_file_or_directory) {
            return std::unexpected(FileSafetyError::io(current, ec));
        }
        std::error_code link_ec;
        // canonical also reports a dangling link as missing. Without this test the walk would
        // climb past the link and accept the path.
        if (stdfs::symlink_status(current, link_ec).type() == stdfs::file_type::symlink) {
            return std::unexpected(FileSafetyError::symlink(current));
        }
        // Reached when the root itself does not exist, so nothing below it can be a link.
        if (same_components(current, root)) {
            return {};
        }
        if (!current.has_relative_path()) {
            return std::unexpected(FileSafetyError::escapes_root(path));
        }
        stdfs::path parent = current.parent_path();
        // Each step must shorten the path and stay under the root, which also ends the loop.
        if (parent.empty() || parent == current || !lies_inside(parent, root)) {
            return std::unexpected(FileSafetyError::escapes_root(path));
        }
        current = std::move(parent);
    }
}

// Resolves the parent folder only and does not create the root; the last component may be missing
// or a link.
FsResult<stdfs::path> join_app_path(const stdfs::path& root, std::string_view relative) {
    if (auto checked = check_safe_relative_path(relative); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto canonical = canonical_root(root, false);
    if (!canonical) {
        return std::unexpected(std::move(canonical.error()));
    }
    auto joined = join_names(*canonical, relative);
    if (!joined) {
        return joined;
    }
    auto parent = parent_folder_of(*joined);
    if (!parent) {
        return std::unexpected(std::move(parent.error()));
    }
    if (auto inside = resolve_inside_root(*canonical, *parent); !inside) {
        return std::unexpected(std::move(inside.error()));
    }
    return joined;
}

// Unlike join_app_path, creates the root and resolves the whole path, so a dangling link as the
// last component is refused.
FsResult<stdfs::path> join_checked_path(const stdfs::path& root, std::string_view relative) {
    if (auto checked = check_safe_relative_path(relative); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto canonical = canonical_root(root, true);
    if (!canonical) {
        return std::unexpected(std::move(canonical.error()));
    }
    auto joined = join_names(*canonical, relative);
    if (!joined) {
        return joined;
    }
    if (auto inside = resolve_inside_root(*canonical, *joined); !inside) {
        return std::unexpected(std::move(inside.error()));
    }
    return joined;
}

FsResult<void> ensure_folder_inside_root(const stdfs::path& root, const stdfs::path& folder) {
    std::error_code ec;
    stdfs::create_directories(folder, ec);
    if (ec) {
        return std::unexpected(FileSafetyError::io(folder, ec));
    }
    auto canonical = canonical_root(root, false);
    if (!canonical) {
        return std::unexpected(std::move(canonical.error()));
    }
    return resolve_inside_root(*canonical, folder);
}

FsResult<stdfs::path> parent_folder_of(const stdfs::path& path) {
    if (!path.has_relative_path()) {
        return std::unexpected(FileSafetyError::escapes_root(path));  // empty, or a root alone
    }
    return path.parent_path();
}

}  // namespace zuno::fs
