// Device changes, stream errors and reopening the output at the same position.
#include <chrono>

#include "engine/engine_core.hpp"
#include "log_targets.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio {
namespace {
// Keeps a device that fails right after opening from causing one reopen after another.
constexpr auto kReopenQuiet = std::chrono::seconds(5);
}  // namespace

// Describes what to load again on a new output. It must be called before the output is closed and
// pending_ is cleared, as it reads both.
std::optional<ResumePoint> EngineCore::make_resume_point() const {
    if (pending_) {
        // A load still waiting for its answer comes first, since it is about to replace current_.
        // It keeps its own resumed flag, so a track not yet reported as started still gets its
        // TrackStarted.
        return ResumePoint{pending_->spec, pending_->start_ms, pending_->start_ms.value_or(0),
                           pending_->autoplay, pending_->resumed};
    }
    if (!current_ || current_done_) {
        return std::nullopt;
    }
    return ResumePoint{*current_, std::nullopt, audible_ms(),
                       status_ == domain::PlaybackStatus::Playing, true};
}

void EngineCore::handle_device_lost() {
    // The same configured_device_ is passed on when reopening, so the choice of a substitute is
    // left to the opener.
    if (device_lost_policy(on_device_lost_) == DeviceLostPolicy::FollowDefault) {
        reopen_output();
        return;
    }
    auto point = make_resume_point();
    if (point) {
        // Under the pause policy the track comes back paused when an output is opened again, even
        // if it was playing.
        point->autoplay = false;
    }
    close_open_output();
    pending_.reset();
    // The closed decoder will not answer its outstanding seeks; leftover marks would be matched
    // with answers from the next output.
    restarting_ = false;
    seek_marks_.clear();
    resume_point_ = std::move(point);
    if (current_ && status_ == domain::PlaybackStatus::Playing) {
        status_ = domain::PlaybackStatus::Paused;
    }
    publish();
    report_state_changed();
}

bool EngineCore::reopen_output() {
    // A point kept from an earlier loss wins, because without an output there is no live position
    // to take.
    std::optional<ResumePoint> point = std::exchange(resume_point_, std::nullopt);
    if (!point) {
        point = make_resume_point();
    }
    close_open_output();
    pending_.reset();
    restarting_ = false;
    seek_marks_.clear();
    // Noted before the open, so failed attempts start the quiet time as well.
    last_open_attempt_ = clock_();

    auto opened = opener_->open(configured_device_, buffer_);
    if (!opened) {
        domain::log::warn(log_targets::kEngine, "no output device: playback waits for one",
                          {{"error", audio_error_debug(opened.error())}});
        if (point) {
            // A later successful reopen then loads the track paused instead of starting it
            // unasked.
            point->autoplay = false;
        }
        resume_point_ = std::move(point);
        if (current_ && status_ == domain::PlaybackStatus::Playing) {
            status_ = domain::PlaybackStatus::Paused;
        }
        report(engine_events::Error{current_ ? std::optional(current_->track_id) : std::nullopt,
                                    audio_error_code(opened.error())});
        publish();
        report_state_changed();
        return false;
    }
    output_ = std::move(*opened);
    if (point) {
        ++load_counter_;
        std::optional<std::uint64_t> start = point->start_ms;
        if (point->resumed) {
            // A track at 83500 ms gets that as its start and on_opened() seeks there; at 0 the
            // start is left empty and no seek is sent. A load that was never opened keeps the
            // start it was asked for.
            start = point->position_ms != 0 ? std::optional(point->position_ms) : std::nullopt;
        }
        // The new id makes answers to older loads fail the match. The spec is copied here because
        // the next line moves it.
        pending_ = PendingLoad{point->spec, start, load_counter_, point->autoplay, point->resumed};
        send_decoder(decoder_commands::Load{std::move(point->spec), load_counter_});
        // Queued behind the Load, so it applies to the reloaded track.
        if (!point->autoplay) {
            send_decoder(decoder_commands::Pause{false});
        }
    }
    if (next_spec_) {
        // The new output's decoder has not heard of the next track yet.
        announce_next(next_spec_, next_same_album_);
    }
    publish();
    report_state_changed();
    return true;
}

void EngineCore::set_output_device(std::optional<std::string> name) {
    if (name == configured_device_) {
        return;
    }
    configured_device_ = std::move(name);
    // Forgets the last attempted switch, so the next poll may try again even if the device list is
    // unchanged.
    last_switch_.reset();
    reopen_output();
}

void EngineCore::set_output_options(std::uint8_t on_device_lost, std::uint8_t buffer) {
    on_device_lost_ = on_device_lost;
    if (buffer != buffer_) {
        buffer_ = buffer;
        // Without an output the new size just waits for the next open.
        if (output_) {
            reopen_output();
        }
    }
}

void EngineCore::devices_polled(std::vector<DeviceInfo> devices) {
    if (devices != devices_) {
        devices_ = devices;
        shared_->devices.store(devices_);
        report(engine_events::DevicesChanged{std::move(devices)});
    }
    const DeviceSituation situation = device_situation(devices_);
    switch (choose_device_action(configured_device_, current_device(), situation)) {
        case DeviceAction::Keep:
            break;
        case DeviceAction::Lost:
            handle_device_lost();
            break;
        case DeviceAction::FollowDefault:
        case DeviceAction::SwitchToWanted:
            // One attempt per situation: if "USB" is wanted and listed but the opener ends up on
            // "HDMI", equal polls would otherwise reopen the output each time.
            if (last_switch_ != situation) {
                last_switch_ = situation;
                reopen_output();
            }
            break;
    }
    // Comes after the switch because any reopen or loss above has already cleared the pending
    // error.
    if (stream_error_pending_ && output_ && !attempt_is_recent()) {
        recover_from_stream_error(situation);
    }
}

bool EngineCore::attempt_is_recent() const {
    if (!last_open_attempt_) {
        return false;
    }
    const auto now = clock_();
    if (now < *last_open_attempt_) {
        return true;  // cannot be measured
    }
    // Whole seconds are compared: 4.9 s counts as 4 and is recent, 5.0 s is not.
    return std::chrono::duration_cast<std::chrono::seconds>(now - *last_open_attempt_) <
           kReopenQuiet;
}

void EngineCore::stream_error() {
    shared_->stream_error_reported.store(false);
    // With no probe or no output the error is dropped, not postponed.
    if (!probe_ || !*probe_ || !output_) {
        return;
    }
    if (attempt_is_recent()) {
        // The stream has stopped for good: keep the error until it can be acted on.
        stream_error_pending_ = true;
        return;
    }
    recover_from_stream_error(device_situation((*probe_)()));
}

void EngineCore::recover_from_stream_error(const DeviceSituation& situation) {
    stream_error_pending_ = false;
    // Any answer other than Lost leads to a reopen, Keep included: the device is still there, but
    // its stream has stopped.
    if (choose_device_action(configured_device_, current_device(), situation) ==
        DeviceAction::Lost) {
        handle_device_lost();
    } else {
        reopen_output();
    }
}

void EngineCore::recover_pending_stream_error_now() {
    // The quiet time is not checked here: a Load or Resume needs a working stream now.
    if (stream_error_pending_ && output_ && probe_ && *probe_) {
        recover_from_stream_error(device_situation((*probe_)()));
    }
}

}  // namespace zuno::audio
