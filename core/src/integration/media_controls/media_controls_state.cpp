/*
 * Keeps the system's media display in step with the engine. Playback reports are compared with the
 * last published values, and only a change is sent on. Track descriptions take a slower path: a
 * spawned task loads the row and cover, then writes them if its track is still the latest one.
 * published_mutex_ guards the published values and controls_mutex_ the calls to the controls; no
 * method here holds both. latest_track_ links the two paths.
 */
#include "zuno/core/integration/media_controls/media_controls_state.hpp"

#include <limits>

#include "zuno/core/integration/media_controls/media_request.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::integration::media_controls {
namespace {

using domain::PlaybackStatus;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// Blank text becomes no value, so the display gets no empty title; other text is returned
// untrimmed.
std::optional<std::string> shown_text(const std::string& text) {
    if (domain::text::trim_white_space(text).empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

// Finds what differs between the published values and a new report. The position is compared with
// where it should be by now: published at 10000 ms and playing for 3000 ms, 13000 is expected.
// Steady play is therefore no change, while a seek shows up as drift.
PlaybackChange compare_playback(const PublishedPlayback& published,
                                const zuno::audio::EngineState& report) {
    PlaybackChange change;
    change.status = published.status != report.status;
    change.track = published.track != report.track_id;
    std::uint64_t expected = published.position_ms;
    std::uint64_t tolerance = kStillDriftToleranceMs;
    if (report.status == PlaybackStatus::Playing) {
        // A report stamped earlier than the published one counts as no time passed; the unsigned
        // subtraction would otherwise wrap to a huge value.
        const std::uint64_t elapsed =
            report.at_monotonic_ms > published.at_ms ? report.at_monotonic_ms - published.at_ms : 0;
        expected = saturating_add(published.position_ms, elapsed);
        tolerance = kPlayingDriftToleranceMs;
    }
    change.drifted = distance(expected, report.position_ms) > tolerance;
    change.volume = published.volume != report.volume;
    return change;
}

TrackDescription describe_track_row(const domain::TrackRowDto& row,
                                    std::optional<std::filesystem::path> cover) {
    TrackDescription description;
    description.track_id = row.id;
    description.title = shown_text(row.title);
    description.artist = shown_text(row.artist);
    description.album = shown_text(row.album);
    description.cover = std::move(cover);
    // Zero, negative and overlong durations leave the field unset. The test for at least 1 comes
    // first, so the cast cannot turn a negative number into a large one.
    if (row.duration_ms >= 1 &&
        static_cast<std::uint64_t>(row.duration_ms) <= kLongestDescribedDurationMs) {
        description.duration_ms = static_cast<std::uint64_t>(row.duration_ms);
    }
    return description;
}

MediaControlsState::MediaControlsState(std::unique_ptr<MediaControls> controls,
                                       MediaControlsServices services)
    : controls_(std::move(controls)), services_(std::move(services)) {}

PublishedPlayback MediaControlsState::published() const {
    const std::lock_guard lock(published_mutex_);
    return published_;
}

void MediaControlsState::publish_playback_state(const zuno::audio::EngineState& state) {
    PlaybackChange change;
    {
        // Comparing and recording share one lock, so two calls with the same report cannot both
        // see it as new.
        const std::lock_guard lock(published_mutex_);
        change = compare_playback(published_, state);
        if (!change.playback() && !change.volume) {
            return;
        }
        // A change of volume alone leaves the position and its time untouched, because later drift
        // is measured from that pair.
        if (change.playback()) {
            published_.status = state.status;
            published_.track = state.track_id;
            published_.position_ms = state.position_ms;
            published_.at_ms = state.at_monotonic_ms;
        }
        published_.volume = state.volume;
    }
    const std::lock_guard lock(controls_mutex_);
    if (change.playback()) {
        PlaybackDisplay display;
        display.status = state.status;
        // Stopped playback is shown at 0 whatever position the engine reports.
        display.position_ms = state.status == PlaybackStatus::Stopped ? 0 : state.position_ms;
        display.at_ms = state.at_monotonic_ms;
        display.status_changed = change.status;
        display.moved = change.drifted;
        if (auto set = controls_->set_playback(display); !set) {
            domain::log::debug(kMediaControlsTarget, "Could not update the system playback status",
                               {{"error", set.error()}});
        }
        if (!state.track_id) {
            // No track is current now. A description task still under way finds 0 at its check in
            // write_description and gives up, so it cannot bring back the text cleared here.
            latest_track_.exchange(0);
            if (auto cleared = controls_->clear_description(); !cleared) {
                domain::log::debug(kMediaControlsTarget,
                                   "Could not clear the system track description",
                                   {{"error", cleared.error()}});
            }
        }
    }
    if (change.volume) {
        if (auto set = controls_->set_volume(state.volume); !set) {
            domain::log::debug(kMediaControlsTarget, "Could not update the system volume",
                               {{"error", set.error()}});
        }
    }
}

void MediaControlsState::start_media_controls_update(std::int64_t track_id) {
    // Stored before the task is spawned, so that the task's later check compares against this
    // track or a newer one.
    latest_track_.exchange(track_id);
    if (!services_.spawn) {
        return;
    }
    // Keeps this object alive until the task has run; it has to be owned by a shared_ptr already.
    auto self = shared_from_this();
    services_.spawn([self, track_id] { self->update_media_controls_track(track_id); });
}

// Does the slow lookups without holding a lock. If no row is found, the description carries the
// track id alone.
void MediaControlsState::update_media_controls_track(std::int64_t track_id) {
    std::optional<domain::TrackRowDto> row;
    if (services_.load_row) {
        row = services_.load_row(track_id);
    }
    TrackDescription description;
    description.track_id = track_id;
    if (row) {
        std::optional<std::filesystem::path> cover;
        if (!row->cover_hash.empty() && services_.cover_file) {
            cover = services_.cover_file(row->cover_hash);
        }
        description = describe_track_row(*row, std::move(cover));
        description.track_id = track_id;
    }
    write_description(track_id, description);
}

void MediaControlsState::write_description(std::int64_t track_id,
                                           const TrackDescription& description) {
    // The check and the write share this lock with the clearing in publish_playback_state, so a
    // clear cannot slip in between them.
    const std::lock_guard lock(controls_mutex_);
    if (latest_track_.load() != track_id) {
        return;  // another track started, or playback stopped, since this task began
    }
    auto written = controls_->set_description(description);
    if (written) {
        return;
    }
    domain::log::debug(kMediaControlsTarget, "Could not update the system track description",
                       {{"error", written.error()}});
    // The cover may be what the controls refused, so the text is tried once more without it. A
    // description that had no cover would be the same again, so its first failure is final.
    if (!description.cover) {
        return;
    }
    TrackDescription without_cover = description;
    without_cover.cover.reset();
    if (auto again = controls_->set_description(without_cover); !again) {
        domain::log::debug(kMediaControlsTarget, "Could not update the system track description",
                           {{"error", again.error()}});
    }
}

}  // namespace zuno::core::integration::media_controls
