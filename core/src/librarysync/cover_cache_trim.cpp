/*
 * Keeps the cover cache folder under a byte limit by deleting its oldest files. A listing pass
 * adds up the sizes and gathers the files that may go, then these are sorted by age and removed
 * one by one until the total fits. The folder is read two levels deep: files directly in it, and
 * files in subfolders named by a cover hash. spawn_cover_cache_trim runs the pass on the blocking
 * pool, one at a time under the syncer's trim lock.
 */
#include "zuno/core/librarysync/cover_cache_trim.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <tuple>
#include <vector>

#include "zuno/core/librarysync/walk_library_root.hpp"
#include "zuno/domain/cover_hash.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/file_safety_error.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
namespace log = domain::log;

struct Candidate {
    struct timespec mtime {};
    std::uint64_t size = 0;
    std::string relative;  // below `covers`: "<name>" or "<hash>/<name>"

    // Older first, then smaller, then by the path's bytes.
    bool operator<(const Candidate& other) const {
        return std::tie(mtime.tv_sec, mtime.tv_nsec, size, relative) <
               std::tie(other.mtime.tv_sec, other.mtime.tv_nsec, other.size, other.relative);
    }
};

// The names of a folder's entries; none when it cannot be listed.
std::optional<std::vector<std::string>> list_names(const stdfs::path& folder) {
    DirHandle dir(::opendir(folder.c_str()));
    if (!dir) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            // The name is copied because the next readdir may overwrite the entry that the view
            // points into.
            names.emplace_back(name);
        }
    }
    return names;
}

std::optional<struct stat> lstat_of(const stdfs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

std::error_code unlink_file(const stdfs::path& path) {
    if (::unlink(path.c_str()) != 0) {
        return std::error_code(errno, std::generic_category());
    }
    return {};
}

struct Listing {
    std::uint64_t total = 0;
    std::vector<Candidate> candidates;
};

// Every regular file here counts towards the total, but only thumbnails may be evicted. The cache
// can therefore stay above its limit when the other files alone exceed it.
void list_cover_folder(const stdfs::path& covers, const std::string& hash, Listing& listing) {
    const auto names = list_names(covers / hash);
    if (!names) {
        return;
    }
    for (const std::string& name : *names) {
        const auto info = lstat_of(covers / hash / name);
        // lstat reports a symbolic link as a link, so links are neither counted nor followed. A
        // file that vanished since the listing is passed over too.
        if (!info || !S_ISREG(info->st_mode)) {
            continue;
        }
        const auto size = static_cast<std::uint64_t>(info->st_size);
        listing.total += size;
        if (is_thumbnail_name(name)) {
            listing.candidates.push_back({info->st_mtim, size, hash + "/" + name});
        }
    }
}

std::optional<Listing> list_cache(const stdfs::path& covers) {
    const auto names = list_names(covers);
    if (!names) {
        return std::nullopt;
    }
    Listing listing;
    for (const std::string& name : *names) {
        const auto info = lstat_of(covers / name);
        if (!info) {
            continue;
        }
        // A file directly in the covers folder may be evicted whatever its name is, unlike those
        // in the hash folders.
        if (S_ISREG(info->st_mode)) {
            const auto size = static_cast<std::uint64_t>(info->st_size);
            listing.total += size;
            listing.candidates.push_back({info->st_mtim, size, name});
        } else if (S_ISDIR(info->st_mode) && domain::is_cover_hash(name)) {
            list_cover_folder(covers, name, listing);
        }
    }
    return listing;
}

void warn_not_evicted(const ::zuno::fs::FileSafetyError& error) {
    log::warn(kCoversTarget, "Could not evict a cached cover file", {{"error", error.display()}});
}

}  // namespace

// Accepts a decimal 64, 128, 256 or 512 followed by ".jpg", with one optional "+" and any leading
// zeros: "128.jpg", "+128.jpg" and "0128.jpg" pass, while "100.jpg", "++64.jpg" and ".jpg" do not.
bool is_thumbnail_name(std::string_view name) {
    constexpr std::string_view kSuffix = ".jpg";
    if (!name.ends_with(kSuffix)) {
        return false;
    }
    std::string_view number = name.substr(0, name.size() - kSuffix.size());
    // from_chars takes no leading "+", so the sign is removed first.
    if (number.starts_with('+')) {
        number.remove_prefix(1);
    }
    if (number.empty() ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits alone may still not fit 32 bits: "4294967360" gives a range error here instead of
    // wrapping round to 64.
    if (error != std::errc() || end != number.data() + number.size()) {
        return false;
    }
    return value == 64 || value == 128 || value == 256 || value == 512;
}

// Does nothing when the folder cannot be listed or the total is already within the limit. With a
// total of 100, a limit of 60 and candidates of 30, 20 and 10 from oldest to newest, it removes
// the first two, reaches 50 and keeps the last.
void trim_cover_cache(const ipc::AppFolders& folders, std::uint64_t limit,
                      const CoverTrimParts& parts) {
    auto listing = list_cache(folders.covers);
    if (!listing || listing->total <= limit) {
        return;
    }
    std::sort(listing->candidates.begin(), listing->candidates.end());
    const auto remove = parts.remove ? parts.remove : unlink_file;
    std::uint64_t removed = 0;
    std::uint64_t removed_bytes = 0;
    for (const Candidate& candidate : listing->candidates) {
        if (listing->total <= limit) {
            break;
        }
        auto path = ::zuno::fs::join_app_path(folders.covers, candidate.relative);
        if (!path) {
            warn_not_evicted(path.error());
            continue;
        }
        // A file that could not be removed leaves the total as it is, so the next candidate is
        // tried in its place.
        if (const std::error_code failed = remove(*path)) {
            warn_not_evicted(::zuno::fs::FileSafetyError::io(*path, failed));
            continue;
        }
        // The min keeps the unsigned total from wrapping below zero.
        listing->total -= std::min(listing->total, candidate.size);
        ++removed;
        removed_bytes += candidate.size;
    }
    if (removed > 0) {
        log::debug(kLibrarySyncTarget, "Trimmed the cover cache",
                   {{"removed", removed}, {"bytes", removed_bytes}});
    }
}

void spawn_cover_cache_trim(const LibrarySyncer& syncer) {
    const std::uint64_t limit = syncer.cover_cache_limit_bytes->load();
    // A limit of 0 starts no trim here, although trim_cover_cache itself would take 0 as a limit
    // and evict every candidate.
    if (limit == 0 || syncer.runtime == nullptr || !syncer.folders) {
        return;
    }
    // The task captures its own copies and not the syncer, so it does not depend on the caller's
    // reference while it waits in the pool.
    syncer.runtime->blocking().post(
        [folders = *syncer.folders, limit, lock = syncer.cover_trim_lock] {
            std::lock_guard serialised(*lock);
            trim_cover_cache(folders, limit);
        });
}

}  // namespace zuno::core::librarysync
