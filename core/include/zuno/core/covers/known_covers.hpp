#pragma once
// The covers this process has stored or found complete, by local data folder and content hash,
// with the stored picture's path: storing the same picture again (every track of an album
// carries it) answers from here after one check that the picture is still a regular file,
// instead of resolving the cover folder's paths and reading its details file again.
#include <array>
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

    // Held while a picture that is not known yet is stored: the readers of one album all carry
    // its picture at once, and the others wait here and then find it stored instead of
    // decoding and writing it again. Pictures whose hashes share a stripe also wait.
    std::unique_lock<std::mutex> lock_picture(const std::string& content_hash);

  private:
    static constexpr std::size_t kPictureStripes = 64;
    struct Entry {
        domain::CoverInfo cover;
        std::filesystem::path picture;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::array<std::mutex, kPictureStripes> picture_locks_;
};

}  // namespace zuno::core::covers
