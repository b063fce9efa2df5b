/*
 * Makes square JPEG thumbnails of stored covers and caches them beside the picture. A request is
 * checked, looked up in the cache, then claims its key, looks again, and only then decodes, crops,
 * encodes and writes. ThumbnailsInFlight is the shared state: a set of keys being worked on, with
 * one condition variable, so that one thread makes a given thumbnail while others wait for it.
 */
#include "zuno/core/covers/thumbnails.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "covers/fit_size.hpp"
#include "covers/picture_guard.hpp"
#include "lib/swscale/resample.hpp"
#include "zuno/core/covers/cover_store.hpp"
#include "zuno/core/covers/encode_cover_jpeg.hpp"
#include "zuno/domain/cover_hash.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::covers {
namespace {

constexpr std::string_view kThumbnailTarget = "zuno_lib::covers";
// Applies to stored pictures and to cached thumbnails alike.
constexpr std::uint64_t kThumbnailReadCap = 2'097'152;

bool is_thumbnail_size(std::uint32_t size) {
    return size == 64 || size == 128 || size == 256 || size == 512;
}

// The picture scaled to cover an n × n square (n = the smallest of its sides and `size`), then
// the centred square cut out of it.
std::expected<lib::image::RgbImage, std::string> square_thumbnail(
    const lib::image::RgbImage& picture, std::uint32_t size) {
    // n is limited by the picture's own sides, so a small cover is not enlarged: 100 × 300 asked
    // at 128 gives a 100 × 100 square.
    const std::uint32_t n = std::min({picture.width, picture.height, size});
    // The larger factor makes the shorter side n and lets the longer one stick out. For 600 × 400
    // at 256 it is 0.64, which gives 384 × 256.
    const double factor =
        std::max(static_cast<double>(n) / picture.width, static_cast<double>(n) / picture.height);
    // Rounding must not leave a side below n, or the copy would read past the scaled picture.
    const std::uint32_t width = std::max(scaled_side(picture.width, factor), n);
    const std::uint32_t height = std::max(scaled_side(picture.height, factor), n);
    auto scaled = lib::swscale::resample(picture, width, height, lib::swscale::Filter::Lanczos3);
    if (!scaled)
        return std::unexpected(std::move(scaled.error()));
    // Only the longer side is cut: at 384 × 256 with n = 256, left is (384 - 256) / 2 = 64 and top
    // is 0.
    const std::uint32_t left = width < height ? 0 : (width - n) / 2;
    const std::uint32_t top = width < height ? (height - n) / 2 : 0;
    lib::image::RgbImage square;
    square.width = n;
    square.height = n;
    square.pixels.resize(square.stride() * n);
    for (std::uint32_t y = 0; y < n; ++y) {
        // Skips the rows above the square and then left pixels of 3 bytes each. Source and target
        // have different strides, so rows are copied one by one.
        const auto* from =
            scaled->pixels.data() + scaled->stride() * (top + y) + std::size_t{left} * 3;
        std::copy_n(from, square.stride(), square.pixels.data() + square.stride() * y);
    }
    return square;
}

std::optional<std::string> stored_picture(const ipc::AppFolders& folders,
                                          std::string_view content_hash) {
    for (std::string_view extension : {"jpg", "png", "webp"}) {
        if (auto bytes =
                read_cached_file(folders, fmt::format("covers/{}/src.{}", content_hash, extension),
                                 kThumbnailReadCap)) {
            return bytes;
        }
    }
    return std::nullopt;
}

// Decodes, squares and encodes inside the picture guard; logs what the reader should know.
std::optional<std::string> make_thumbnail(const std::string& picture, std::string_view hash,
                                          std::uint32_t size, const ImageDecoder& decode) {
    // An empty optional inside a filled result is an ordinary failure; an empty result means an
    // exception was caught, and is logged separately below.
    auto made = guard_picture_work([&]() -> std::optional<std::string> {
        auto decoded = decode(picture, COVER_IMAGE_LIMITS);
        if (!decoded) {
            domain::log::warn(kThumbnailTarget, "Stored cover could not be decoded",
                              {{"cover", hash}, {"error", decoded.error().display()}});
            return std::nullopt;
        }
        auto square = square_thumbnail(*decoded, size);
        if (!square)
            return std::nullopt;
        auto encoded = encode_cover_jpeg(*square);
        if (!encoded)
            return std::nullopt;
        return std::move(*encoded);
    });
    if (!made) {
        domain::log::warn(kThumbnailTarget, "A stored cover panicked the image decoder",
                          {{"cover", hash}, {"panic", made.error()}});
        return std::nullopt;
    }
    return std::move(*made);
}

}  // namespace

ThumbnailsInFlight::Claim::~Claim() {
    {
        std::lock_guard lock(owner_->mutex_);
        owner_->keys_.erase(key_);
    }
    // Every waiter is woken because they share one condition variable while waiting for different
    // keys; each checks its own key again. The mutex is already released, so they can take it at
    // once.
    owner_->released_.notify_all();
}

ThumbnailsInFlight::Claim ThumbnailsInFlight::claim(const std::string& key) {
    std::unique_lock lock(mutex_);
    // The mutex is held until wait blocks, so waiting() does not see claims that go straight
    // through.
    ++waiting_;
    released_.wait(lock, [&] { return !keys_.contains(key); });
    --waiting_;
    keys_.insert(key);
    // The claim is built directly in the caller's variable, without a temporary whose destructor
    // would give up the key early.
    return Claim(*this, key);
}

bool ThumbnailsInFlight::holds(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return keys_.contains(key);
}

std::size_t ThumbnailsInFlight::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

std::optional<std::string> load_cover_thumbnail(const ipc::AppFolders& folders,
                                                std::string_view content_hash, std::uint32_t size,
                                                ThumbnailsInFlight& in_flight,
                                                const ImageDecoder& decode) {
    // Both values become part of a file path, so they are checked before the key is built. Sizes
    // other than the four known ones get no file.
    if (!domain::is_cover_hash(content_hash) || !is_thumbnail_size(size))
        return std::nullopt;
    const std::string key = fmt::format("covers/{}/{}.jpg", content_hash, size);
    if (auto cached = read_cached_file(folders, key, kThumbnailReadCap))
        return cached;

    // The claim needs a name to live until the function returns; it is given up after the file is
    // written, on the failure paths too.
    const auto claim = in_flight.claim(key);
    // Another thread may have written the thumbnail while this one waited for the claim, so the
    // cache is read a second time.
    if (auto cached = read_cached_file(folders, key, kThumbnailReadCap))
        return cached;
    auto picture = stored_picture(folders, content_hash);
    if (!picture)
        return std::nullopt;
    auto thumbnail = make_thumbnail(*picture, content_hash, size, decode);
    if (!thumbnail)
        return std::nullopt;
    // A failed write costs only the cache entry: the thumbnail is still returned and will be made
    // again next time. The function takes the JPEG bytes as they are.
    if (auto written = fs::write_json_file_atomic(folders.local, key, *thumbnail); !written) {
        domain::log::warn(kThumbnailTarget, "Could not cache a thumbnail",
                          {{"cover", content_hash}, {"error", written.error().display()}});
    }
    return thumbnail;
}

// "abc.jpg" gives "abc", and a name without the ending comes back unchanged. The result is a view
// into the caller's text and must not outlive it.
std::string_view cover_hash_of_row_cover(std::string_view cover) {
    constexpr std::string_view kCoverNameEnding = ".jpg";
    if (cover.ends_with(kCoverNameEnding)) {
        cover.remove_suffix(kCoverNameEnding.size());
    }
    return cover;
}

std::optional<std::filesystem::path> cover_thumbnail_file(const ipc::AppFolders& folders,
                                                          std::string_view content_hash,
                                                          ThumbnailsInFlight& in_flight,
                                                          const ImageDecoder& decode) {
    // Loading is done for its side effect, as it creates the 512 file when it is not cached yet;
    // the bytes themselves are dropped.
    if (!load_cover_thumbnail(folders, content_hash, 512, in_flight, decode))
        return std::nullopt;
    return folders.covers / std::string(content_hash) / "512.jpg";
}

}  // namespace zuno::core::covers
