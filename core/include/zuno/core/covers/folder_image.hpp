#pragma once
// Folder images: the best conventional cover file beside the audio files (cover, folder, front,
// album, albumart…, as jpg, jpeg, png or webp), stored with the source `Folder`. The answer for a
// folder is remembered for 30 seconds in a cache of at most 256 folders.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "zuno/core/covers/cover_store.hpp"

namespace zuno::core::covers {

inline constexpr std::uint64_t kMaxFolderImageBytes = 20'971'520;

class FolderImageCache {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kFreshFor{30};
    static constexpr std::size_t kMaxEntries = 256;

    // `clock` is the monotonic clock; tests inject their own.
    explicit FolderImageCache(Clock clock = [] { return std::chrono::steady_clock::now(); });

    std::chrono::steady_clock::time_point now() const { return clock_(); }
    // The remembered answer for `folder` when it is younger than 30 seconds at `now`.
    std::optional<std::optional<StoredCover>> fresh(const std::filesystem::path& folder,
                                                    std::chrono::steady_clock::time_point now);
    // Remembers `answer`, made at `made`. A full cache first drops its stale entries, then, if
    // still full, every entry.
    void remember(const std::filesystem::path& folder, std::chrono::steady_clock::time_point made,
                  std::optional<StoredCover> answer);
    std::size_t size() const;

  private:
    struct Entry {
        std::chrono::steady_clock::time_point made;
        std::optional<StoredCover> answer;
    };
    Clock clock_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
};

// The cover of `folder`'s best candidate file, or nothing; never fails. Only the best candidate
// is tried; a refusal by the cover store is logged as a warning.
std::optional<StoredCover> use_folder_image_as_cover(
    const ipc::AppFolders& folders, const std::filesystem::path& folder, FolderImageCache& cache,
    const ImageDecoder& decode = limited_image_decoder());

}  // namespace zuno::core::covers
