/*
 * Recognises folders that belong to the system or are the user's home itself, and finds that home
 * from the environment or the password database. Paths are resolved as far as possible before
 * comparison, so a link and its target count alike.
 */
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "zuno/core/library/library_folder_checks.hpp"

namespace zuno::core::library {

namespace stdfs = std::filesystem;

namespace {

// Folders of the system itself, never music: in this order, each in canonical form when
// compared (on Debian 12 /bin is /usr/bin).
constexpr std::array<std::string_view, 12> kSystemFolders = {"/usr", "/etc",   "/bin",   "/sbin",
                                                             "/lib", "/lib32", "/lib64", "/boot",
                                                             "/dev", "/proc",  "/sys",   "/run"};

// Each path containing the other means equal name by name, whatever trailing separator one of them
// has.
bool same_path(const stdfs::path& a, const stdfs::path& b) {
    return path_is_within(a, b) && path_is_within(b, a);
}

}  // namespace

std::optional<stdfs::path> user_home_folder() {
    // An empty HOME counts as unset and falls through to the password database.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return stdfs::path(home);
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, hence the fixed size as fallback.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked. The
    // strings of the entry point into the buffer, so the path is built before it goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
        return std::nullopt;
    }
    return stdfs::path(found->pw_dir);
}

bool is_system_folder(const stdfs::path& path, const std::optional<stdfs::path>& home) {
    if (path.empty()) {
        return true;
    }
    const auto canonical = canonical_library_path(path).lexically_normal();
    if (canonical.relative_path().empty()) {
        return true;  // the file-system root
    }
    // Only the home folder itself matches; a folder below it, such as Music, goes on to the system
    // list.
    if (home && same_path(canonical, canonical_library_path(*home).lexically_normal())) {
        return true;
    }
    for (const auto folder : kSystemFolders) {
        if (path_is_within(canonical, canonical_library_path(stdfs::path(folder)))) {
            return true;
        }
    }
    return false;
}

}  // namespace zuno::core::library
