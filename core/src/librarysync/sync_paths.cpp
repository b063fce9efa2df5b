/*
 * Decides whether a path belongs to a root's sync by comparing lists of names instead of path
 * strings. The full-path check takes the root's names off the front and hands the rest to the
 * relative check, which looks for hidden names and for the root's excludes. A path that does not
 * lie under the root counts as ignored.
 */
#include "zuno/core/librarysync/sync_paths.hpp"

#include <string_view>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/file_name_parts.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace text = domain::text;

// The path's names, empty ones (from repeated or trailing slashes) left out.
std::vector<std::string> path_names(const stdfs::path& path) {
    std::vector<std::string> names;
    for (const stdfs::path& part : path) {
        if (!part.empty()) {
            names.push_back(part.native());
        }
    }
    return names;
}

// The views point into `exclude`, so they must not outlive its text. "Rock//Live/" gives "Rock"
// and "Live".
std::vector<std::string_view> exclude_names(std::string_view exclude) {
    std::vector<std::string_view> names;
    while (!exclude.empty()) {
        const std::size_t slash = exclude.find('/');
        const std::string_view name = exclude.substr(0, slash);
        if (!name.empty()) {
            names.push_back(name);
        }
        // Without this stop, npos + 1 would wrap to 0, remove nothing and repeat the last name
        // forever.
        if (slash == std::string_view::npos) {
            break;
        }
        exclude.remove_prefix(slash + 1);
    }
    return names;
}

// Matches whole names from the front: "rock/live" covers "Rock/Live/a.flac" but not
// "Rock/Livestream/a.flac". An exclude without names matches nothing, not everything.
bool starts_with_exclude(std::span<const std::string> relative, std::string_view exclude) {
    const auto names = exclude_names(exclude);
    if (names.empty() || names.size() > relative.size()) {
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!text::equals_ascii_ci(text::utf8_lossy(relative[i]), names[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool is_ignored_sync_path(const RootSyncConfig& config, const stdfs::path& path) {
    const auto root = path_names(config.root);
    const auto names = path_names(path);
    if (names.size() < root.size() || (config.root.is_absolute() != path.is_absolute())) {
        return true;
    }
    // The root's names must match exactly, while excludes are compared without regard to ASCII
    // case.
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (names[i] != root[i]) {
            return true;
        }
    }
    // For the root itself the remaining span is empty, which neither check below matches, so the
    // root is not ignored.
    return is_ignored_relative_path(std::span(names).subspan(root.size()), config.excludes);
}

bool is_ignored_relative_path(std::span<const std::string> relative,
                              std::span<const std::string> excludes) {
    for (const std::string& name : relative) {
        if (name.starts_with('.')) {
            return true;
        }
    }
    for (const std::string& exclude : excludes) {
        if (starts_with_exclude(relative, exclude)) {
            return true;
        }
    }
    return false;
}

}  // namespace zuno::core::librarysync
