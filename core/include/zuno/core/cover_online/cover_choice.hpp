#pragma once
// Choosing an album's cover by hand: one picture of the archive, or an image file the user
// picked (only read, never changed). Each runs the cover task and then `store::set_album_cover`
// and gives the cover set, or nothing when nothing was set. Blocking: call them on a blocking
// pool's thread. The event after a commit is the command's.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/core/cover_online/cover_task.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::cover_online {

// The largest image file read: 20 MiB.
inline constexpr std::uint64_t kMaxChosenPictureBytes = 20'971'520;

// The archive's number of a picture as the page hands it back: 1 to 18 ASCII digits whose value
// is not 0 (leading zeros are dropped); nothing for anything else.
std::optional<std::uint64_t> parse_cover_image_id(std::string_view text);

// ERROR_DECODE_COVER_IMAGE "The picture could not be read", warning.
domain::AppError picture_unreadable_error();

// The gate (ONLINE_DISABLED), the album ("Unknown album"), no release (nothing, no permit),
// then with one permit held through the store write: the 500-pixel picture (a missing one, or
// a release id without the shape, is nothing), the cover task and the choice 'online'.
std::expected<std::optional<std::string>, domain::AppError> apply_online_cover(
    const store::Store& store, online::OnlineContext& context, const CoverTask& task,
    std::int64_t album_id, std::uint64_t image_id);

// The file at `path` (a regular file, no link, at most 20 MiB; any failure is "The picture
// could not be read"), decoded by the cover task whatever its name says, then the choice
// 'user'.
std::expected<std::optional<std::string>, domain::AppError> use_picture_file(
    const store::Store& store, const CoverTask& task, std::int64_t album_id,
    const std::filesystem::path& path);

}  // namespace zuno::core::cover_online
