// The transport: loads, play and pause, stop, seeks, the next track and the track-end reports.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine_core.hpp"
#include "log_targets.hpp"
#include "saturating.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio {
namespace {

// The product is formed in 64 bits, and a result past the 32-bit range is held at the maximum
// instead of wrapping. At 48000 Hz, 300 ms gives 14400 frames; a rate of 0 gives 0 frames.
std::uint32_t frames_for_ms(std::uint32_t rate, std::uint64_t ms) {
    const std::uint64_t frames = static_cast<std::uint64_t>(rate) * ms / 1000;
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(frames, std::numeric_limits<std::uint32_t>::max()));
}
}  // namespace

using namespace engine_detail;

// The new track is only parked in pending_ under a fresh load id while the decoder is asked to
// load it. current_ stays in place here, because the end report for the old track still needs its
// spec.
void EngineCore::load_track(TrackSpec spec) {
    if (!output_) {
        resume_point_.reset();
        auto opened = opener_->open(configured_device_, buffer_);
        if (!opened) {
            domain::log::warn(log_targets::kEngine, "could not open an output device",
                              {{"error", audio_error_debug(opened.error())}});
            // A failed open returns before the load counter, pending_ or current_ change; only the
            // resume point has been dropped by then.
            report(engine_events::Error{spec.track_id, "AUDIO_DEVICE_NOT_FOUND"});
            return;
        }
        output_ = std::move(*opened);
        publish();
    }
    next_spec_.reset();
    report_track_ended(EndReason::Replaced, audible_ms());
    // report_track_ended returns early, without clearing this, when no start was reported, so it
    // is cleared here as well. It must come after the report, which subtracts it from the
    // position.
    skipped_ms_ = 0;
    uncount_marks();
    ++load_counter_;
    restarting_ = false;
    pending_ = PendingLoad{spec, std::nullopt, load_counter_, true, false};
    // The spec is moved only here because the pending entry above still had to read it. Both carry
    // the same load id.
    send_decoder(decoder_commands::Load{std::move(spec), load_counter_});
}

// The cases are tried in order: a pending load only has its autoplay flag set, a finished track is
// loaded again, and a current track continues with its state published and reported. A lost output
// is reopened first, and nothing happens if that fails.
void EngineCore::resume() {
    if (!output_ && !reopen_output()) {
        return;
    }
    // When the status is already Playing, a running sleep fade is left alone.
    if (status_ != domain::PlaybackStatus::Playing) {
        // A resume cancels a sleep fade at once.
        publish_gain_ramp(shared_->output->sleep_fade, 1.0f, 1.0f, 0, false);
    }
    if (pending_) {
        pending_->autoplay = true;
        send_decoder(decoder_commands::Resume{});
        return;
    }
    if (current_done_ && current_) {
        load_track(*current_);
        return;
    }
    if (current_) {
        status_ = domain::PlaybackStatus::Playing;
        send_decoder(decoder_commands::Resume{});
        publish();
        report_state_changed();
    }
}

// While a load is pending, only its autoplay flag changes; the status is neither changed nor
// reported. Otherwise a pause acts only on a track that is playing, so a second pause does
// nothing.
void EngineCore::pause() {
    if (pending_) {
        pending_->autoplay = false;
        send_decoder(decoder_commands::Pause{false});
        return;
    }
    if (current_ && status_ == domain::PlaybackStatus::Playing) {
        status_ = domain::PlaybackStatus::Paused;
        send_decoder(decoder_commands::Pause{true});
        publish();
        report_state_changed();
    }
}

void EngineCore::toggle() {
    // With a load pending, status_ does not tell whether the new track will play, so its autoplay
    // flag decides.
    const bool playing = pending_ ? pending_->autoplay : status_ == domain::PlaybackStatus::Playing;
    if (playing) {
        pause();
    } else {
        resume();
    }
}

void EngineCore::stop() {
    resume_point_.reset();
    next_spec_.reset();
    // This has to run before current_ is cleared and frames_played is set to 0, as the report
    // needs the old track and its audible position.
    report_track_ended(EndReason::Stopped, audible_ms());
    skipped_ms_ = 0;
    uncount_marks();
    pending_.reset();
    current_.reset();
    current_done_ = false;
    duration_ms_ = 0;
    status_ = domain::PlaybackStatus::Stopped;
    send_decoder(decoder_commands::Stop{});
    shared_->output->frames_played.store(0);
    publish();
    report_state_changed();
}

// Without an output, a seek only moves the saved resume point, if there is one. With an output, it
// needs a current track that has not finished, or a pending load.
void EngineCore::seek(std::uint64_t position_ms) {
    if (!output_) {
        if (resume_point_) {
            resume_point_->position_ms = position_ms;
        }
        return;
    }
    bool clamp = false;
    if (current_) {
        if (current_done_) {
            return;
        }
        clamp = !pending_;
    } else if (!pending_ || current_done_) {
        return;
    }
    // The target is clamped only when a current track has no load pending, and a duration of 0
    // turns the clamp off. With a duration of 180000 ms, a request for 200000 is marked as 180000.
    const std::uint64_t target =
        clamp && duration_ms_ > 0 && duration_ms_ < position_ms ? duration_ms_ : position_ms;
    std::uint64_t reference = 0;
    // Each jump is measured from the newest counted mark, and from the audible position only when
    // there is none, so stacked seeks add up correctly. From 10000 ms, a seek to 60000 records
    // +50000 and a following one to 30000 records -30000, together the true +20000.
    const auto newest_counted = std::find_if(seek_marks_.rbegin(), seek_marks_.rend(),
                                             [](const SeekMark& m) { return m.counted; });
    if (newest_counted != seek_marks_.rend()) {
        reference = newest_counted->target_ms;
    } else if (clamp && shared_->output->sample_rate.load() != 0) {
        reference = audible_ms();
    }
    // to_i64 yields values from 0 to the signed maximum, so this plain subtraction cannot
    // overflow.
    seek_marks_.push_back(SeekMark{true, target, to_i64(target) - to_i64(reference)});
    send_decoder(decoder_commands::Seek{static_cast<double>(position_ms) / 1000.0});
}

// current_ is kept and current_done_ is set: resume can then load the same track again, while seek
// and announce_next turn calls away. The state change is reported before the Finished event.
void EngineCore::end_current(std::uint64_t ended_at_ms) {
    if (!current_) {
        return;
    }
    status_ = domain::PlaybackStatus::Stopped;
    current_done_ = true;
    send_decoder(decoder_commands::StopNow{});
    publish();
    report_state_changed();
    report_track_ended(EndReason::Finished, ended_at_ms);
}

// The id in after ties the next track to the one it follows, and a pending load takes precedence
// over the current track. Without a track to follow, or once the current one is done, nothing is
// sent.
void EngineCore::announce_next(std::optional<TrackSpec> spec, bool same_album) {
    if (current_done_) {
        return;
    }
    std::uint64_t after = 0;
    if (pending_) {
        after = pending_->load_id;
    } else if (current_) {
        after = current_load_id_;
    } else {
        return;
    }
    const bool repeat_one = repeat_ == domain::RepeatMode::One;
    bool prepare = false;
    std::uint32_t crossfade = 0;
    if (!crossfade_) {
        prepare = gapless_ && !repeat_one;
    } else if (same_album) {
        // Tracks of one album can be joined without a crossfade: with gapless_ on and
        // crossfade_same_album_ off, the next track is prepared with a crossfade of 0.
        prepare = !repeat_one && (gapless_ || crossfade_same_album_);
        crossfade = crossfade_same_album_ ? crossfade_ms_ : 0;
    } else {
        prepare = !repeat_one;
        crossfade = crossfade_ms_;
    }
    if (spec && prepare) {
        ++load_counter_;
        send_decoder(decoder_commands::SetNext{std::move(spec), after, load_counter_, crossfade});
    } else {
        // An empty SetNext is still sent when nothing is to be prepared. It uses id 0 and leaves
        // the load counter as it is.
        send_decoder(decoder_commands::SetNext{std::nullopt, after, 0, crossfade});
    }
}

// started_reported_ works as a latch, so a reported start gets at most one end event. Listened
// time is the position minus the net jump: ending at 200000 ms after skipping 50000 gives 150000,
// while a net jump back of 30000 adds that much. A negative result becomes 0.
void EngineCore::report_track_ended(EndReason reason, std::uint64_t position_ms) {
    if (!started_reported_) {
        return;
    }
    started_reported_ = false;
    if (!current_) {
        return;
    }
    const std::int64_t listened = saturating_sub(to_i64(position_ms), skipped_ms_);
    report(engine_events::TrackEnded{
        *current_, position_ms, static_cast<std::uint64_t>(std::max<std::int64_t>(listened, 0)),
        reason});
    skipped_ms_ = 0;
}

void EngineCore::uncount_marks() {
    for (auto& mark : seek_marks_) {
        mark.counted = false;
    }
}

// The ms value counts only when the fade is switched on; switching it off ramps back to full gain
// over 300 ms.
void EngineCore::sleep_fade(bool active, std::uint32_t ms) {
    const std::uint32_t rate = shared_->output->sample_rate.load();
    const float from_current = std::numeric_limits<float>::quiet_NaN();
    if (active) {
        publish_gain_ramp(shared_->output->sleep_fade, from_current, 0.0f, frames_for_ms(rate, ms),
                          false);
    } else {
        publish_gain_ramp(shared_->output->sleep_fade, from_current, 1.0f, frames_for_ms(rate, 300),
                          false);
    }
}

}  // namespace zuno::audio
