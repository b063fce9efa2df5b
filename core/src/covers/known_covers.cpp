/*
 * Remembers in memory which covers are already stored, keyed by local folder and content hash, so
 * that a repeated picture needs neither its details file nor a decode. An answer counts only while
 * its picture is still a regular file on disk.
 */
#include "zuno/core/covers/known_covers.hpp"

#include <sys/stat.h>

namespace zuno::core::covers {
namespace {

std::string key_of(const std::filesystem::path& local, const std::string& content_hash) {
    return local.native() + '\n' + content_hash;
}

}  // namespace

std::optional<domain::CoverInfo> KnownCovers::find(const std::filesystem::path& local,
                                                   const std::string& content_hash) const {
    std::optional<Entry> entry;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(key_of(local, content_hash));
        if (found == entries_.end()) {
            return std::nullopt;
        }
        // The entry is copied out so that the file check below runs without holding the mutex.
        entry = found->second;
    }
    struct stat info {};
    if (::lstat(entry->picture.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return std::move(entry->cover);
}

std::unique_lock<std::mutex> KnownCovers::lock_picture(const std::string& content_hash) {
    // Hashes share a fixed set of locks. Equal hashes get the same lock; different ones may too,
    // which costs waiting but not correctness.
    return std::unique_lock(
        picture_locks_[std::hash<std::string>{}(content_hash) % picture_locks_.size()]);
}

void KnownCovers::remember(const std::filesystem::path& local, const std::string& content_hash,
                           const domain::CoverInfo& cover, std::filesystem::path picture) {
    std::lock_guard lock(mutex_);
    // A full map is emptied as a whole; a forgotten cover can be found again through its details
    // file.
    if (entries_.size() >= kMaxEntries) {
        entries_.clear();
    }
    entries_.insert_or_assign(key_of(local, content_hash), Entry{cover, std::move(picture)});
}

}  // namespace zuno::core::covers
