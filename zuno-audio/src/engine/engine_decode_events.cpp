// The decode thread's answers, matched by load id (seeks by the order of their marks).
#include <type_traits>

#include "engine/engine_core.hpp"
#include "log_targets.hpp"
#include "output_shared.hpp"
#include "saturating.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::audio {
namespace {}

using namespace engine_detail;

// Hands each answer to its handler. A failed preload is only logged, since the current track plays
// on and its own end still arrives as Ended.
void EngineCore::handle_decode_event(DecodeEvent event) {
    using namespace decode_events;
    std::visit(
        [this](auto&& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, Opened>) {
                on_opened(e.load_id, e.duration_ms);
            } else if constexpr (std::is_same_v<E, OpenFailed>) {
                on_open_failed(e.error, e.load_id);
            } else if constexpr (std::is_same_v<E, Seeked>) {
                on_seeked(e.ok);
            } else if constexpr (std::is_same_v<E, Ended>) {
                on_ended(e.load_id);
            } else if constexpr (std::is_same_v<E, Failed>) {
                on_failed(e.error, e.load_id);
            } else if constexpr (std::is_same_v<E, NextStarted>) {
                on_next_started(std::move(e));
            } else if constexpr (std::is_same_v<E, PreloadFailed>) {
                domain::log::warn(log_targets::kEngine,
                                  "could not open the next track ahead of time",
                                  {{"error", audio_error_text(e.error)}, {"load_id", e.load_id}});
            }
        },
        std::move(event));
}

void EngineCore::on_opened(std::uint64_t load_id, std::uint64_t duration_ms) {
    // An answer to a replaced load is ignored: with load 7 pending, a late Opened for load 6
    // changes nothing.
    if (!pending_ || pending_->load_id != load_id) {
        return;
    }
    // pending_ is emptied before the publish below; otherwise held_position_ms() would still treat
    // a resumed track as loading.
    PendingLoad load = std::move(*pending_);
    pending_.reset();
    current_ = load.spec;
    current_load_id_ = load_id;
    current_done_ = false;
    duration_ms_ = duration_ms;
    status_ = load.autoplay ? domain::PlaybackStatus::Playing : domain::PlaybackStatus::Paused;
    // A reload that continues the track goes back to its position: the mark is set before the
    // publish, so the report holds that position until the decode side has answered the seek.
    const bool seek_back = load.resumed && load.start_ms.has_value();
    if (seek_back) {
        // The mark is not counted and its jump is 0, because returning to the old position is not
        // a skip by the listener.
        seek_marks_.push_back(SeekMark{false, *load.start_ms, 0, true});
    }
    publish();
    report_state_changed();
    if (load.resumed) {
        if (seek_back) {
            // The decoder takes seconds: a kept position of 83500 ms is sent as 83.5.
            send_decoder(decoder_commands::Seek{static_cast<double>(*load.start_ms) / 1000.0});
        }
        // The listener already knows this track as started, so a reload sends no second
        // TrackStarted.
        return;
    }
    report(engine_events::TrackStarted{*current_});
    started_reported_ = true;
}

void EngineCore::on_open_failed(const AudioError& error, std::uint64_t load_id) {
    if (!pending_ || pending_->load_id != load_id) {
        return;
    }
    PendingLoad load = std::move(*pending_);
    pending_.reset();
    domain::log::warn(log_targets::kEngine, "could not open a track",
                      {{"error", audio_error_text(error)}, {"track_id", load.spec.track_id}});
    // The same track reopened after an output change that cannot be opened again still ends
    // the started track, where it was.
    if (load.resumed) {
        report_track_ended(EndReason::Failed, load.start_ms.value_or(0));
    }
    current_.reset();
    current_done_ = false;
    duration_ms_ = 0;
    status_ = domain::PlaybackStatus::Stopped;
    // The id comes from the load, as current_ is already empty here.
    report(engine_events::Error{load.spec.track_id, audio_error_code(error)});
    publish();
    report_state_changed();
}

void EngineCore::on_seeked(bool ok) {
    // The seek that on_ended() sends for a repeat has no mark. While restarting_ is set, the
    // answer is therefore taken as the restart's and the marks are left alone.
    const bool was_restarting = std::exchange(restarting_, false);
    if (!was_restarting) {
        if (!seek_marks_.empty()) {
            // The mark goes whether or not the seek worked, to keep the marks in step with the
            // answers. Only a successful counted seek adds its jump: 5000 ms skipped plus a jump
            // of 30000 gives 35000, while a failed one stays at 5000.
            const SeekMark mark = seek_marks_.front();
            seek_marks_.pop_front();
            if (ok && mark.counted) {
                skipped_ms_ = saturating_add(skipped_ms_, mark.jump_ms);
            }
        }
        publish();
        report_state_changed();
        return;
    }
    if (!ok) {
        // The track could not go back to its start, so the repeat is given up and the track ends.
        end_current(audible_ms());
        return;
    }
    publish();
    report_state_changed();
    if (current_) {
        report(engine_events::TrackStarted{*current_});
        started_reported_ = true;
    }
}

// True while the answer's load is the one playing and nothing is about to replace it. A pending
// load makes late answers about the old track count for nothing, and current_done_ stops a track
// from ending twice.
bool EngineCore::is_about_current(std::uint64_t load_id) const {
    return !pending_ && load_id == current_load_id_ && !current_done_ && current_;
}

void EngineCore::on_ended(std::uint64_t load_id) {
    if (!is_about_current(load_id)) {
        return;
    }
    // The ring is empty: the whole track has been handed to the device, which plays what it
    // holds, so the listener hears it to its end; the latency is not unheard time here.
    const std::uint64_t played_to = handed_position_ms(*shared_->output);
    if (repeat_ == domain::RepeatMode::One) {
        // Each round of a repeated track is reported as a finished play of its own, with its
        // skipped time starting from 0. The matching TrackStarted waits for the answer to this
        // seek in on_seeked().
        report_track_ended(EndReason::Finished, played_to);
        skipped_ms_ = 0;
        uncount_marks();
        restarting_ = true;
        send_decoder(decoder_commands::Seek{0.0});
        return;
    }
    end_current(played_to);
}

void EngineCore::on_failed(const AudioError& error, std::uint64_t load_id) {
    if (!is_about_current(load_id)) {
        return;
    }
    domain::log::warn(log_targets::kEngine, "a track failed while playing",
                      {{"error", audio_error_text(error)}, {"track_id", current_->track_id}});
    report(engine_events::Error{current_->track_id, audio_error_code(error)});
    status_ = domain::PlaybackStatus::Stopped;
    // current_ stays set so that the state still names the track, but from here on a further Ended
    // or Failed for it is ignored and make_resume_point() has nothing to resume.
    current_done_ = true;
    publish();
    report_state_changed();
    report_track_ended(EndReason::Failed, audible_ms());
}

void EngineCore::on_next_started(decode_events::NextStarted started) {
    // The event must name the current track as its predecessor, so a transition that was overtaken
    // by a new load or a stop is dropped.
    if (!is_about_current(started.previous_load_id) || status_ == domain::PlaybackStatus::Stopped) {
        return;
    }
    // The old track's end position travels with the event, so it does not depend on what the
    // shared output position says by now.
    report_track_ended(EndReason::Advanced, started.previous_played_ms);
    skipped_ms_ = 0;
    uncount_marks();
    // The next track is now the current one. Kept here, it would be announced by reopen_output()
    // as following itself.
    next_spec_.reset();
    current_ = std::move(started.spec);
    current_load_id_ = started.load_id;
    duration_ms_ = started.duration_ms;
    publish();
    report_state_changed();
    report(engine_events::TrackStarted{*current_});
    started_reported_ = true;
}

}  // namespace zuno::audio
