#pragma once
// Cover thumbnails: square JPEGs of 64, 128, 256 or 512 pixels (never larger than the picture),
// made on first request from the stored picture and cached beside it as "<size>.jpg".
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "zuno/core/covers/image_decoder.hpp"
#include "zuno/core/ipc/app_folders.hpp"

namespace zuno::core::covers {

// The thumbnails being made: one maker per thumbnail key at a time, the others wait for it.
class ThumbnailsInFlight {
  public:
    // Holds a key; releasing it wakes every waiter.
    class Claim {
      public:
        Claim(ThumbnailsInFlight& owner, std::string key) : owner_(&owner), key_(std::move(key)) {}
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

      private:
        ThumbnailsInFlight* owner_;
        std::string key_;
    };

    // Waits while another thread holds `key`, then holds it.
    Claim claim(const std::string& key);
    bool holds(const std::string& key) const;
    // Callers waiting in `claim` now.
    std::size_t waiting() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::set<std::string> keys_;
    std::size_t waiting_ = 0;
};

// The thumbnail's JPEG bytes, or nothing (a bad hash or size, no stored picture, a picture that
// does not decode). `content_hash` is the 32 hexadecimal digits without ".jpg". A thumbnail
// that cannot be cached is still answered.
std::optional<std::string> load_cover_thumbnail(
    const ipc::AppFolders& folders, std::string_view content_hash, std::uint32_t size,
    ThumbnailsInFlight& in_flight, const ImageDecoder& decode = limited_image_decoder());

// A track row names its cover as the stored picture's name, "<hash>.jpg"; the thumbnails are
// kept under the bare hash, which this gives (a name without the ending is taken as it is).
std::string_view cover_hash_of_row_cover(std::string_view cover);

// Makes sure the 512-pixel thumbnail exists and gives "covers/<hash>/512.jpg" under the local
// data folder; nothing when no thumbnail could be made.
std::optional<std::filesystem::path> cover_thumbnail_file(
    const ipc::AppFolders& folders, std::string_view content_hash, ThumbnailsInFlight& in_flight,
    const ImageDecoder& decode = limited_image_decoder());

}  // namespace zuno::core::covers
