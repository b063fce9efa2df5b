/*
 * Sets an album's cover, either from an online image picked by its number or from a picture file
 * on disk. Both paths obtain the bytes under a size rule or fixed size choice, run them through
 * the cover task, and record the stored result with its source. The online path passes several
 * gates first and can end with an empty answer, which is not an error.
 */
#include "zuno/core/cover_online/cover_choice.hpp"

#include <utility>

#include "zuno/core/cover_online/cover_search.hpp"
#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"
#include "zuno/fs/checked_read.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/coverart/cover_art_requests.hpp"
#include "zuno/store/covers.hpp"

namespace zuno::core::cover_online {
namespace {

// The largest text of this length, 999999999999999999, is below the 64-bit limit, so the loop in
// parse_cover_image_id needs no overflow check.
constexpr std::size_t kLongestImageIdText = 18;

}  // namespace

// Accepts decimal digits alone, with no sign or spaces. Leading zeros are allowed, so "007" gives
// 7, but zero itself counts as no id.
std::optional<std::uint64_t> parse_cover_image_id(std::string_view text) {
    if (text.empty() || text.size() > kLongestImageIdText) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');  // 18 digits cannot overflow
    }
    return value == 0 ? std::nullopt : std::optional(value);
}

domain::AppError picture_unreadable_error() {
    return domain::AppError("ERROR_DECODE_COVER_IMAGE", domain::Severity::Warning,
                            "The picture could not be read");
}

// An error means the attempt failed; an empty value means there is no release id or no such
// picture, and the album is left as it was.
std::expected<std::optional<std::string>, domain::AppError> apply_online_cover(
    const store::Store& store, online::OnlineContext& context, const CoverTask& task,
    std::int64_t album_id, std::uint64_t image_id) {
    using Answer = std::optional<std::string>;
    auto client = online::online_client_if_enabled(context, online::OnlineFeature::Covers);
    if (!client) {
        return std::unexpected(online::cover_online_error(zuno::online::OnlineError::disabled()));
    }
    // Read before the permit is taken, so an unknown album or one without a release does not
    // occupy a lookup.
    auto state = read_album_cover_state(store, album_id);
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    if (!state->release_mbid) {
        return Answer();
    }
    // Held through the download, the cover task and the store write.
    auto permit = online::acquire_lookup_permit(context);
    if (!permit) {
        return std::unexpected(std::move(permit.error()));
    }
    const auto archive = zuno::online::cover_art_archive_base(std::move(client));
    auto bytes = zuno::online::download_cover_image(archive, *state->release_mbid, image_id,
                                                    zuno::online::CoverSize::Medium);
    if (!bytes) {
        return std::unexpected(online::cover_online_error(bytes.error()));
    }
    // Two layers: the outer one was the request failing, this inner one is a request that worked
    // but brought no picture.
    if (!*bytes) {
        return Answer();
    }
    auto stored = run_cover_task(task, std::move(**bytes), CoverSource::Online);
    if (!stored) {
        return std::unexpected(std::move(stored.error()));
    }
    return store::set_album_cover(store, album_id, *stored, CoverSource::Online);
}

// Needs neither the online client nor a lookup permit, so it works with online covers switched
// off.
std::expected<std::optional<std::string>, domain::AppError> use_picture_file(
    const store::Store& store, const CoverTask& task, std::int64_t album_id,
    const std::filesystem::path& path) {
    // The cap applies while reading, before any decoding, so an oversized file is turned away
    // early.
    auto bytes = fs::read_file_capped(path, kMaxChosenPictureBytes);
    if (!bytes) {
        return std::unexpected(picture_unreadable_error());  // the file's own error is dropped
    }
    auto stored = run_cover_task(task, std::move(*bytes), CoverSource::User);
    if (!stored) {
        return std::unexpected(std::move(stored.error()));
    }
    return store::set_album_cover(store, album_id, *stored, CoverSource::User);
}

}  // namespace zuno::core::cover_online
