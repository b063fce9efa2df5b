/*
 * Turns a track id into the TrackSpec the engine loads, without sending anything itself. Negative
 * ids are looked up in the registry of opened files; the others are read from the store and
 * checked against the folder of their root. Both ways give a path and, where known, ReplayGain
 * values, and library tracks also get a cue range and the auto gain flag. Preparing a library
 * track may lock the queue mutex, so callers must have released it.
 */
#include "zuno/core/playback/start_track_playback.hpp"

#include <system_error>

#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/external/validate_external_file.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/playback_reads.hpp"

namespace zuno::core::playback {

namespace {

using domain::AppError;
using domain::Severity;

AppError opened_file_gone() {
    return AppError("TRACK_NOT_FOUND", Severity::Warning,
                    "This opened file is no longer available");
}

AppError track_file_missing() {
    return AppError("TRACK_NOT_FOUND", Severity::Warning, "The file of this track is missing");
}

AppError track_outside_library() {
    return AppError("TRACK_OUTSIDE_LIBRARY", Severity::Warning,
                    "The track is not inside the library folder");
}

// No registry, an unknown id and a failed validation all end in the same message.
std::expected<zuno::audio::TrackSpec, AppError> prepare_opened_file(const PlaybackContext& context,
                                                                    std::int64_t track_id) {
    const auto registry = context.opened_files.get();
    if (!registry) {
        return std::unexpected(opened_file_gone());
    }
    const auto registered = external::find_opened_file(*registry, track_id);
    if (!registered) {
        return std::unexpected(opened_file_gone());
    }
    // The registry's lock is not held here; the validation's own reason is not passed on.
    auto canonical = external::validate_external_file(*registered);
    if (!canonical) {
        return std::unexpected(opened_file_gone());
    }
    zuno::audio::TrackSpec spec;
    spec.path = std::move(*canonical);
    spec.track_id = track_id;
    // Missing gain is no error: the four fields keep their defaults.
    if (const auto gain = external::opened_file_replay_gain(*registry, track_id)) {
        spec.track_gain_db = gain->track_gain_db;
        spec.track_peak = gain->track_peak;
        spec.album_gain_db = gain->album_gain_db;
        spec.album_peak = gain->album_peak;
    }
    return spec;
}

// context.catalog must be set. A failed lookup of the track, its cue range or its root refuses the
// track; unreadable gain tags do not.
std::expected<zuno::audio::TrackSpec, AppError> prepare_library_track(
    const PlaybackContext& context, std::int64_t track_id) {
    const store::Store& store = context.catalog->store;
    auto track = catalog::find_track_by_id(*context.catalog, track_id);
    if (!track) {
        return std::unexpected(std::move(track.error()));
    }
    // The stored path of a cue track names more than the audio file, so only the file part is
    // checked and opened.
    const std::filesystem::path file = domain::cue::split_cue_track_path(track->path).file;

    auto cue = store::track_cue_range(store, track_id);
    if (!cue) {
        return std::unexpected(store::store_error_to_app_error(std::move(cue.error())));
    }
    // Each track is checked against the folder of its own root, so every root plays.
    auto root = store::track_root_path(store, track_id);
    if (!root) {
        return std::unexpected(store::store_error_to_app_error(std::move(root.error())));
    }
    if (!*root) {
        return std::unexpected(
            AppError("TRACK_NOT_FOUND", Severity::Warning, "This track no longer exists"));
    }
    const std::filesystem::path folder = **root;

    // The stored paths first: no file-system access for a file outside its folder.
    if (!path_starts_with_folder(file, folder)) {
        return std::unexpected(track_outside_library());
    }
    std::error_code error;
    // canonical resolves links and fails when the path does not exist; the error_code overload
    // reports that without throwing.
    const auto canonical_file = std::filesystem::canonical(file, error);
    if (error) {
        return std::unexpected(track_file_missing());
    }
    const auto canonical_folder = std::filesystem::canonical(folder, error);
    if (error) {
        return std::unexpected(track_file_missing());
    }
    // Catches a link inside the folder to a file outside it.
    if (!path_starts_with_folder(canonical_file, canonical_folder)) {
        return std::unexpected(track_outside_library());
    }

    zuno::audio::TrackSpec spec;
    spec.path = canonical_file;
    spec.track_id = track_id;
    // Both ends must be present and non-negative, or no range is set. The casts rely on this: -1
    // would turn into 18446744073709551615.
    if (*cue && (*cue)->start_ms && (*cue)->end_ms && *(*cue)->start_ms >= 0 &&
        *(*cue)->end_ms >= 0) {
        spec.range = std::pair{static_cast<std::uint64_t>(*(*cue)->start_ms),
                               static_cast<std::uint64_t>(*(*cue)->end_ms)};
    }
    auto gain = store::track_replay_gain(store, track_id);
    if (!gain) {
        domain::log::warn(kReplayGainLogTarget,
                          "could not read ReplayGain tags; playing without them",
                          {{"error", gain.error().display()}, {"track_id", track_id}});
    } else if (*gain) {
        spec.track_gain_db = (*gain)->track_gain_db;
        spec.track_peak = (*gain)->track_peak;
        spec.album_gain_db = (*gain)->album_gain_db;
        spec.album_peak = (*gain)->album_peak;
    }
    // A track that is neither current nor next in line yields nullopt and so 0, the same as a
    // source other than an album.
    if (const auto queue = context.queue.get()) {
        spec.auto_gain_flag =
            current_entry_source_kind(*queue, track_id) == domain::PlaySourceKind::Album ? 1 : 0;
    }
    return spec;
}

}  // namespace

// Compares whole components, so /music2/a.flac is not inside /music although the text begins
// alike. Nothing is resolved here: links and .. count as written, which is why
// prepare_library_track calls it again on the canonical paths.
bool path_starts_with_folder(const std::filesystem::path& file,
                             const std::filesystem::path& folder) {
    auto at = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part) {
        // A folder stored with a trailing separator ends in an empty component.
        if (part->empty() && std::next(part) == folder.end()) {
            // /music/ splits into /, music and an empty part; comparing that last part with a file
            // name would refuse files that are inside the folder.
            break;
        }
        if (at == file.end() || *at != *part) {
            return false;
        }
        ++at;
    }
    return true;
}

std::expected<zuno::audio::TrackSpec, domain::AppError> start_track_playback(
    const PlaybackContext& context, std::int64_t track_id) {
    if (track_id < 0) {
        return prepare_opened_file(context, track_id);
    }
    return prepare_library_track(context, track_id);
}

}  // namespace zuno::core::playback
