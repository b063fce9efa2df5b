#pragma once
// The covers this process has stored or found complete, by local data folder and content hash,
// with the stored picture's path: storing the same picture again (every track of an album
// carries it) answers from here after one check that the picture is still a regular file,
// instead of resolving the cover folder's paths and reading its details file again.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "zuno/domain/track_extras.hpp"

namespace zuno::core::covers {

class KnownCovers {
  public:
    static constexpr std::size_t kMaxEntries = 65'536;

    // The remembered cover when its picture is still a regular file (no link); the caller sets
    // the source.
    std::optional<domain::CoverInfo> find(const std::filesystem::path& local,
                                          const std::string& content_hash) const;
    // A full table is emptied first.
    void remember(const std::filesystem::path& local, const std::string& content_hash,
                  const domain::CoverInfo& cover, std::filesystem::path picture);

  private:
    struct Entry {
        domain::CoverInfo cover;
        std::filesystem::path picture;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace zuno::core::covers
