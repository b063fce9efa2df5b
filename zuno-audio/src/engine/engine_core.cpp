/*
 * Routes each engine command to its handler and turns the resulting members into the published
 * state. Handlers change the members first, then publish() builds a snapshot, stores it for
 * readers and keeps it in last_published_, which report_state_changed() sends; so a publish has to
 * come before a report. Playback work goes to the decoder of the open output, and its answers come
 * back through decode_events(). While no output is open, or a reopened one is still reloading its
 * track, the position comes from held_position_ms() instead of the output.
 */
#include "engine/engine_core.hpp"

#include <type_traits>
#include <utility>

#include "output_shared.hpp"

namespace zuno::audio {

EngineCore::EngineCore(EngineCoreConfig config)
    : shared_(std::move(config.shared))
    , sink_(std::move(config.sink))
    , probe_(std::move(config.probe))
    , opener_(std::move(config.opener))
    , clock_(std::move(config.clock))
    , configured_device_(std::move(config.configured_device))
    , on_device_lost_(config.on_device_lost)
    , buffer_(config.buffer) {
    if (!clock_) {
        clock_ = [] { return std::chrono::steady_clock::now(); };
    }
}

EngineCore::~EngineCore() {
    // Closes the output without reporting anything; the final reports come from finish().
    close_open_output();
}

std::expected<void, AudioError> EngineCore::start() {
    // On failure the error goes to the caller with no output set and nothing published. This first
    // open does not set last_open_attempt_, so a stream error soon after the start is acted on at
    // once.
    auto opened = opener_->open(configured_device_, buffer_);
    if (!opened) {
        return std::unexpected(std::move(opened.error()));
    }
    output_ = std::move(*opened);
    if (probe_ && *probe_) {
        devices_ = (*probe_)();
        shared_->devices.store(devices_);
    }
    publish();
    return {};
}

const Receiver<DecodeEvent>* EngineCore::decode_events() const {
    return output_ ? &output_->decode_events() : nullptr;
}

void EngineCore::finish() {
    // The output is closed before the publish, so the last state names no output device and has
    // output_lost set.
    close_open_output();
    report_track_ended(EndReason::Stopped, audible_ms());
    status_ = domain::PlaybackStatus::Stopped;
    publish();
}

bool EngineCore::handle_command(EngineCommand command) {
    using namespace engine_commands;
    // A command refused here is dropped and the engine keeps running; only Shutdown makes this
    // method return false.
    if (!clamp_engine_command(command)) {
        return true;
    }
    return std::visit(
        [this](auto&& c) -> bool {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Load>) {
                // A postponed stream error means the open stream has stopped. Recovering first
                // lets the new track go to the reopened output rather than to the dead one.
                recover_pending_stream_error_now();
                load_track(std::move(c.spec));
            } else if constexpr (std::is_same_v<C, Resume>) {
                recover_pending_stream_error_now();
                resume();
            } else if constexpr (std::is_same_v<C, Pause>) {
                pause();
            } else if constexpr (std::is_same_v<C, Toggle>) {
                toggle();
            } else if constexpr (std::is_same_v<C, Stop>) {
                stop();
            } else if constexpr (std::is_same_v<C, Seek>) {
                seek(c.position_ms);
            } else if constexpr (std::is_same_v<C, SetVolume>) {
                volume_ = c.volume;
                shared_->output->volume.store(static_cast<float>(c.volume));
                publish();
            } else if constexpr (std::is_same_v<C, SetCrossfade>) {
                // A changed value takes back the next track, which was announced under the old
                // settings. Sending the same values again leaves it in place, so a repeated
                // command does not disturb a prepared transition.
                if (c.enabled != crossfade_ || c.ms != crossfade_ms_) {
                    crossfade_ms_ = c.ms;
                    crossfade_ = c.enabled;
                    crossfade_same_album_ = c.same_album;
                    withdraw_next();
                } else {
                    const bool changed = c.same_album != crossfade_same_album_;
                    crossfade_same_album_ = c.same_album;
                    if (changed) {
                        withdraw_next();
                    }
                }
                publish();
            } else if constexpr (std::is_same_v<C, SetGapless>) {
                const bool changed = c.enabled != gapless_;
                gapless_ = c.enabled;
                if (changed) {
                    withdraw_next();
                }
                publish();
            } else if constexpr (std::is_same_v<C, SetPauseFade>) {
                send_decoder(decoder_commands::SetFade{c.ms});
            } else if constexpr (std::is_same_v<C, SetNext>) {
                // The copy is kept for reopen_output(), which has to announce the next track again
                // to a new output. It is taken before c.spec is moved from.
                next_spec_ = c.spec;
                next_same_album_ = c.same_album;
                announce_next(std::move(c.spec), c.same_album);
            } else if constexpr (std::is_same_v<C, SetRepeat>) {
                repeat_ = c.mode;
                // In this mode on_ended() restarts the current track, so no announced track may
                // take over at its end.
                if (c.mode == domain::RepeatMode::One) {
                    withdraw_next();
                }
                publish();
            } else if constexpr (std::is_same_v<C, SleepFade>) {
                sleep_fade(c.active, c.ms);
            } else if constexpr (std::is_same_v<C, SetResamplerQuality>) {
                send_decoder(decoder_commands::SetResamplerQuality{c.quality});
            } else if constexpr (std::is_same_v<C, SetReplayGain>) {
                send_decoder(decoder_commands::SetReplayGain{c.preamp_db, c.fallback_db, c.mode});
            } else if constexpr (std::is_same_v<C, SetEqualizer>) {
                send_decoder(decoder_commands::SetEqualizer{c.gains_db, c.enabled});
            } else if constexpr (std::is_same_v<C, SetOutputDevice>) {
                set_output_device(std::move(c.name));
            } else if constexpr (std::is_same_v<C, SetOutputOptions>) {
                set_output_options(c.on_device_lost, c.buffer);
            } else if constexpr (std::is_same_v<C, DevicesPolled>) {
                devices_polled(std::move(c.devices));
            } else if constexpr (std::is_same_v<C, StreamError>) {
                stream_error();
            } else if constexpr (std::is_same_v<C, Shutdown>) {
                return false;
            }
            return true;
        },
        std::move(command));
}

void EngineCore::send_decoder(DecoderCommand command) const {
    // Without an output the command is dropped. The result of the send is ignored too, so callers
    // cannot tell whether the decoder got it.
    if (output_) {
        (void)output_->decoder().send(std::move(command));
    }
}

std::uint64_t EngineCore::audible_ms() const {
    return audible_position_ms(*shared_->output);
}

std::optional<std::uint64_t> EngineCore::held_position_ms() const {
    // A kept resume point is the only source of a position here; without one the caller falls back
    // to the shared reading.
    if (!output_) {
        return resume_point_ ? std::optional(resume_point_->position_ms) : std::nullopt;
    }
    // The track is being reloaded after a reopen. A missing start_ms means it was at 0, since
    // reopen_output() leaves the start out for that position.
    if (pending_ && pending_->resumed) {
        return pending_->start_ms.value_or(0);
    }
    // Looking at the front mark is enough: on_opened() adds the reload mark to a list that the
    // reopen has emptied, and later seeks queue behind it until its answer removes it.
    if (!seek_marks_.empty() && seek_marks_.front().reload) {
        return seek_marks_.front().target_ms;
    }
    return std::nullopt;
}

std::optional<std::string> EngineCore::current_device() const {
    if (!output_) {
        return std::nullopt;
    }
    return output_->device_name();
}

void EngineCore::publish() {
    EngineState state;
    if (current_) {
        state.track_id = current_->track_id;
    }
    state.output_device = current_device();
    const auto held = held_position_ms();
    state.at_monotonic_ms = monotonic_ms();
    if (held) {
        state.position_ms = *held;
    } else {
        const auto reading =
            audible_reading(*shared_->output, status_ == domain::PlaybackStatus::Playing);
        state.position_ms = reading.position_ms;
        // The time stamp moves forward to when the position holds: a reading of 1000 ms that runs
        // in 40 ms, taken at clock 5000, is published as 1000 ms at 5040.
        state.at_monotonic_ms += reading.runs_in_ms;  // at most the output's latency
    }
    state.duration_ms = duration_ms_;
    state.volume = volume_;
    state.crossfade_ms = crossfade_ms_;
    state.gapless = gapless_;
    state.crossfade = crossfade_;
    state.output_lost = !output_;
    state.status = status_;
    state.repeat = repeat_;
    shared_->position_held.store(held.has_value());
    shared_->state.store(state);
    last_published_ = std::move(state);
}

void EngineCore::report(EngineEvent event) {
    if (sink_) {
        sink_->handle_engine_event(event);
    }
}

void EngineCore::report_state_changed() {
    report(engine_events::StateChanged{last_published_});
}

void EngineCore::close_open_output() {
    // A postponed error belongs to the output being closed. Left set, it would make a later poll,
    // Load or Resume reopen a healthy new output.
    stream_error_pending_ = false;
    // output_ is emptied before the close, so a second call finds nothing to do.
    if (auto output = std::exchange(output_, nullptr)) {
        output->close();
    }
}

}  // namespace zuno::audio
