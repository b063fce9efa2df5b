#pragma once
// The playlist service over the store: one playlist or all of them as the sidebar and a header
// show them, and the cleaning of a description. Blocking calls (they wait on the store).
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/playlist_dto.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::runtime {
class BlockingPool;
}

namespace zuno::core::playlists {

inline constexpr std::size_t kPlaylistNameBytes = 400;
inline constexpr std::size_t kPlaylistDescriptionBytes = 2000;
inline constexpr std::size_t kDescriptionRawChars = 2000;
inline constexpr std::size_t kDescriptionChars = 500;

// PLAYLIST_NOT_FOUND "This playlist no longer exists" and PLAYLIST_LIMIT_REACHED "The playlist
// limit was reached", both of severity warning.
domain::AppError playlist_not_found();
domain::AppError playlist_limit_reached();

// The wire form of completed rows, in order: the name cleaned for display within 400 bytes, the
// description within 2000 (none stays none), every other field copied. Never fails.
std::vector<domain::PlaylistDto> playlist_rows_to_dtos(std::vector<store::PlaylistSummary> rows);
// The same for one row.
domain::PlaylistDto playlist_row_to_dto(store::PlaylistSummary row);

// The live playlist of an id as its wire form, or none (a soft-deleted one included); a failing
// read is the store's error.
std::expected<std::optional<domain::PlaylistDto>, store::StoreError> lookup_playlist(
    const store::Store& store, std::int64_t playlist_id, const store::SmartClock& clock = {});

// The same, with no such playlist answered as PLAYLIST_NOT_FOUND "This playlist no longer
// exists" (warning) and a store failure through `store_error_to_app_error`.
std::expected<domain::PlaylistDto, domain::AppError> find_playlist(
    const store::Store& store, std::int64_t playlist_id, const store::SmartClock& clock = {});

// The name find_playlist gives, with its answers for no such playlist and a failing read, read
// without the counts and covers it works out.
std::expected<std::string, domain::AppError> find_playlist_name(const store::Store& store,
                                                                std::int64_t playlist_id);

// Every live playlist in sidebar order, each completed with its summary. The first failing
// summary in list order is the answer. With a pool, the summaries run side by side on it and on
// the calling thread; the answer is the same.
std::expected<std::vector<domain::PlaylistDto>, domain::AppError> list_playlists(
    const store::Store& store, const store::SmartClock& clock = {},
    runtime::BlockingPool* pool = nullptr);

// A description as given to a command: none stays none; over 2000 characters as received is
// "description is too long"; control and direction characters are dropped (a line break leaves
// nothing in its place), white space trimmed at both ends; an empty result is none, and over 500
// characters is "description". Characters are Unicode scalar values.
std::expected<std::optional<std::string>, domain::AppError> normalize_description(
    std::optional<std::string_view> description);

}  // namespace zuno::core::playlists
