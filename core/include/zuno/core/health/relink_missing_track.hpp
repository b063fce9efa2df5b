#pragma once
// Pointing a missing track at its file again: the track read, the chosen folder searched by
// content (inline on the caller's thread, which is a blocking one), and the same row moved to
// the file found. Only the track's location changes; everything that refers to the row follows
// it. A track cut from a CUE sheet is searched by its audio file's key and keeps its slice.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "zuno/core/health/relink_search.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/relink_result.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::health {

using RelinkSearch = std::function<std::expected<RelinkSearchOutcome, domain::AppError>(
    const std::filesystem::path& folder, std::span<const librarysync::RootSyncConfig> roots,
    std::string_view file_key, std::uint64_t size_bytes)>;

// What the relink runs; tests put their own search, or a step between the search and the write.
struct RelinkSteps {
    RelinkSearch search;                 // `relink_search` with its own limits when empty
    std::function<void()> before_write;  // nothing when empty
};

// `DB_HEALTH_READ_FAILED` or `DB_HEALTH_WRITE_FAILED` for the store; `HEALTH_TRACK_NOT_MISSING`
// when no track of that id is missing with its root online; a search that throws is
// `HEALTH_RELINK_FAILED` "The relink search task failed"; the search's own errors unchanged.
// A track without a content key is `NoContentKey` before the folder is looked at. Nothing is
// written unless the outcome is `Relinked`.
std::expected<domain::RelinkResultDto, domain::AppError> relink_missing_track(
    const store::Store& store, std::int64_t id, const std::filesystem::path& folder,
    std::span<const librarysync::RootSyncConfig> roots, const RelinkSteps& steps = {});

}  // namespace zuno::core::health
