// GCC 12 reports a false "may be used uninitialized" for the shared pointer inside the
// received std::expected<std::variant<...>> once the channel's receive is inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "analysis/analysis_thread.hpp"

#include <algorithm>
#include <optional>

#include "analysis/analyzer.hpp"
#include "analysis/frame_batch.hpp"
#include "zuno/audio/engine.hpp"

namespace zuno::audio::analysis {
namespace {

using namespace analysis_commands;

struct Subscription {
    bool active = false;
    AnalysisSink sink;
    std::uint64_t id = 0;
    std::uint8_t fps = 0;
    bool waveform = false;
    bool sent = false;  // false: waiting for the first frame
    std::uint64_t last_end = 0;
};

}  // namespace

// Commands and ticks share one wait: a command that arrives is handled and the loop waits again,
// while a timeout is the tick that builds a message. With no subscription, or while suspended, the
// loop blocks on commands alone.
void analysis_loop(const Receiver<AnalysisCommand>& commands, AnalysisTap& tap,
                   const OutputShared& output) {
    Subscription sub;
    std::unique_ptr<Analyzer> analyzer;
    Clock::time_point deadline = Clock::now();
    bool suspended = false;

    for (;;) {
        const bool idle = !sub.active || suspended;
        // A paused output has nothing new to analyse, so the wait is stretched to at least 100 ms
        // whatever the fps. Commands still wake the loop at once; a resume is seen at the next
        // timeout.
        if (!idle && output.paused.load(std::memory_order_relaxed) != 0) {
            deadline = std::max(deadline, Clock::now() + std::chrono::milliseconds(100));
        }
        auto got = idle ? commands.recv() : commands.recv_until(deadline);
        if (!got && got.error() == RecvError::Disconnected) {
            break;
        }
        if (got) {
            AnalysisCommand& command = *got;
            if (auto* c = std::get_if<Subscribe>(&command)) {
                sub = Subscription{true, std::move(c->sink), c->id, c->fps, c->waveform != 0, false,
                                   0};
                // An analyzer is built for one fps and waveform choice and carries beat history,
                // so a new subscription gets a new one at its first tick.
                analyzer.reset();
                deadline = Clock::now();
                set_tap_active(tap, !suspended);
            } else if (auto* u = std::get_if<Unsubscribe>(&command)) {
                // A late Unsubscribe for a subscription that has since been replaced must not end
                // its successor, hence the id check.
                if (sub.active && sub.id == u->id) {
                    sub = Subscription{};
                    set_tap_active(tap, false);
                }
            } else if (std::holds_alternative<UnsubscribeAll>(command)) {
                sub = Subscription{};
                set_tap_active(tap, false);
            } else if (auto* p = std::get_if<Suspend>(&command)) {
                suspended = p->suspended != 0;
                set_tap_active(tap, !suspended && sub.active);
                if (sub.active) {
                    deadline = Clock::now();
                    // Lets the next tick send even if the audible window has not moved since the
                    // last message.
                    sub.sent = false;
                }
            } else {
                break;  // Shutdown
            }
            continue;
        }

        // Tick: the interval uses the clamped fps, the beat hold the fps as received.
        const std::uint8_t fps = std::clamp<std::uint8_t>(sub.fps == 0 ? 1 : sub.fps, 1, 60);
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Counting from the previous deadline keeps the rate from drifting, and the lower bound of
        // now drops missed ticks instead of sending a burst. At 50 fps a tick due at 100 ms but
        // run at 103 sets 120; run at 150 it sets 150.
        deadline = std::max(Clock::now(), deadline + period);
        if (output.paused.load(std::memory_order_relaxed) != 0) {
            continue;
        }
        const std::uint64_t a = audible_frames(output);
        const std::uint64_t end = centred_window_end(a);
        if (sub.sent && sub.last_end == end) {
            continue;  // nothing new is audible
        }
        const std::uint32_t rate = output.sample_rate.load(std::memory_order_relaxed);
        if (!analyzer) {
            analyzer = Analyzer::create(rate, sub.fps, sub.waveform);
            if (!analyzer) {
                continue;
            }
        }
        const auto batch = analyze_batch(*analyzer, tap, a, rate, fps, frames_per_message(fps));
        if (batch.empty()) {
            // The sent flag and last_end stay as they were, so the next tick tries again.
            continue;
        }
        sub.sent = true;
        sub.last_end = end;
        // The next message is due when the audio after this one's last frame is heard.
        deadline += period * static_cast<int>(batch.size() - 1);
        // A sink that returns false ends its own subscription, and the tap is released with it.
        if (!sub.sink || !(*sub.sink)(batch)) {
            sub = Subscription{};
            set_tap_active(tap, false);
        }
    }
    set_tap_active(tap, false);
}

std::expected<AudioWorker, AudioError> start_analysis_thread(
    Receiver<AnalysisCommand> commands, std::shared_ptr<AnalysisTap> tap,
    std::shared_ptr<const OutputShared> output) {
    // The thread holds its own shared pointers to the tap and the output record, so both outlive
    // the loop.
    return spawn_audio_thread("zuno-analysis", [commands = std::move(commands), tap, output] {
        analysis_loop(commands, *tap, *output);
    });
}

void unsubscribe_analysis(const EngineHandle& handle, std::uint64_t id) {
    if (std::holds_alternative<SharedAudioError>(handle.commands) || !handle.shared) {
        return;
    }
    auto& book = handle.shared->subscriptions;
    {
        std::lock_guard lock(book.lock);
        // The stored record is cleared only if it still carries this id; the message goes out
        // either way, as the loop compares ids itself.
        if (book.stored.waveform != 2 && book.stored.id == id) {
            book.stored = StoredSubscription{};
        }
    }
    (void)handle.shared->analysis_tx.send(Unsubscribe{id});
}

void unsubscribe_all_analysis(const EngineHandle& handle) {
    if (std::holds_alternative<SharedAudioError>(handle.commands) || !handle.shared) {
        return;
    }
    auto& book = handle.shared->subscriptions;
    {
        // The lock covers the stored record only and is released before the send.
        std::lock_guard lock(book.lock);
        book.stored = StoredSubscription{};
    }
    (void)handle.shared->analysis_tx.send(UnsubscribeAll{});
}

}  // namespace zuno::audio::analysis
