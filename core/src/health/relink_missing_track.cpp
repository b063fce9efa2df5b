/*
 * Finds the new place of a missing track's file and points the track's row at it.
 * relink_missing_track reads the candidate from the store, derives the key to search for, runs the
 * search and writes the place found. Expected outcomes such as no key, no match, a search cut
 * short or a taken path are RelinkResultDto values; an AppError is kept for failures and for a
 * track that is not missing.
 */
#include "zuno/core/health/relink_missing_track.hpp"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/store/relink_track.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::health {

namespace {

using domain::RelinkResultDto;

domain::AppError search_task_failed(std::string cause) {
    return domain::attach_error_source(
        domain::AppError("HEALTH_RELINK_FAILED", domain::Severity::Warning,
                         "The relink search task failed"),
        std::move(cause));
}

// The system clock in Unix milliseconds; a clock before 1970 gives 0.
std::int64_t relink_time_ms() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

// What is searched for and how the found file is stored. The scan keys a CUE slice as its audio
// file's key followed by "#cue<n>"; such a slice is searched by the audio file's key and stored
// at the slice of the file found, so it keeps playing its own part.
struct RelinkQuery {
    std::string file_key;
    std::optional<std::uint8_t> cue_number;
};

RelinkQuery query_of(const store::RelinkCandidate& track) {
    const auto split = domain::cue::split_cue_track_path(track.path);
    if (!split.number) {
        return {track.file_key, std::nullopt};
    }
    // A slice keyed without the suffix is searched by its key as stored.
    const std::string suffix = fmt::format("#cue{}", *split.number);
    // For slice 3 the key "abc#cue3" loses its last five characters and "abc" is searched. The
    // strict size comparison keeps a key that is nothing but the suffix from becoming empty.
    if (track.file_key.size() > suffix.size() && track.file_key.ends_with(suffix)) {
        return {track.file_key.substr(0, track.file_key.size() - suffix.size()), split.number};
    }
    return {track.file_key, split.number};
}

// Runs the search given in steps, or relink_search when there is none, and turns anything thrown
// into an AppError, so the caller has just one kind of failure to handle.
std::expected<RelinkSearchOutcome, domain::AppError> guarded_search(
    const RelinkSteps& steps, const std::filesystem::path& folder,
    std::span<const librarysync::RootSyncConfig> roots, std::string_view file_key,
    std::uint64_t size_bytes) {
    try {
        if (steps.search) {
            return steps.search(folder, roots, file_key, size_bytes);
        }
        return relink_search(folder, roots, file_key, size_bytes);
    } catch (const std::exception& thrown) {
        return std::unexpected(search_task_failed(thrown.what()));
    } catch (...) {
        return std::unexpected(search_task_failed("an unknown exception"));
    }
}

}  // namespace

std::expected<RelinkResultDto, domain::AppError> relink_missing_track(
    const store::Store& store, std::int64_t id, const std::filesystem::path& folder,
    std::span<const librarysync::RootSyncConfig> roots, const RelinkSteps& steps) {
    auto read = store::relink_candidate(store, id);
    if (!read) {
        return std::unexpected(store::store_error_to_app_error(std::move(read.error())));
    }
    // The outer value says whether the read worked, the inner one whether there is a missing track
    // with this id.
    if (!*read) {
        return std::unexpected(domain::AppError(
            "HEALTH_TRACK_NOT_MISSING", domain::Severity::Warning, "The track is not missing"));
    }
    const store::RelinkCandidate& track = **read;
    // Without a key there is nothing to compare files by, so the folder is not walked at all.
    if (track.file_key.empty()) {
        return RelinkResultDto::NoContentKey;
    }
    const RelinkQuery query = query_of(track);
    // A negative stored size becomes 0, since the cast alone would turn it into a huge number.
    const auto size = static_cast<std::uint64_t>(track.size_bytes < 0 ? 0 : track.size_bytes);
    auto searched = guarded_search(steps, folder, roots, query.file_key, size);
    if (!searched) {
        return std::unexpected(std::move(searched.error()));
    }
    if (std::holds_alternative<RelinkNotFound>(*searched)) {
        return RelinkResultDto::NotFound;
    }
    if (std::holds_alternative<RelinkTruncated>(*searched)) {
        return RelinkResultDto::SearchTruncated;
    }
    // The two other outcomes have returned above, so this get cannot throw.
    auto& found = std::get<RelinkFound>(*searched);
    store::RelinkTarget target{found.root_id, std::move(found.path), std::move(found.rel_path)};
    // The search found the audio file itself; for a slice, the path is turned back into that of
    // the slice with the same number.
    if (query.cue_number) {
        target.path = domain::cue::virtual_path(target.path, *query.cue_number);
    }
    // Runs after the search and before the store is changed, and outside guarded_search, so an
    // exception from it reaches the caller.
    if (steps.before_write) {
        steps.before_write();
    }
    auto moved = store::apply_relink(store, id, target, relink_time_ms());
    if (!moved) {
        return std::unexpected(store::store_error_to_app_error(std::move(moved.error())));
    }
    // False from the store is an ordinary outcome and not an error: the row was not moved.
    return *moved ? RelinkResultDto::Relinked : RelinkResultDto::PathTaken;
}

}  // namespace zuno::core::health
