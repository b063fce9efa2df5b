/*
 * Runs a function on its own named thread and ends it with a bounded wait. The thread stores the
 * message of whatever the body throws in an outcome shared with the worker, then reports
 * completion on a channel. Stopping waits on that channel, joins, and logs a stored message; after
 * a timeout it detaches instead. It sends no stop request itself, so the body must already have
 * been told to finish.
 */
#include "zuno/audio/worker.hpp"

#include <chrono>
#include <system_error>

#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::audio {
namespace {
constexpr std::string_view kTarget = "zuno_audio::worker";
}

std::expected<AudioWorker, AudioError> spawn_audio_thread(const char* name,
                                                          std::function<void()> body) {
    auto [done_tx, done_rx] = make_channel<std::monostate>();
    auto outcome = std::make_shared<ThreadOutcome>();
    AudioWorker worker;
    worker.done = std::move(done_rx);
    worker.name = name;
    worker.outcome = outcome;
    try {
        // The lambda holds the raw pointer `name`, so the string must still be valid when the new
        // thread reads it, as a literal is.
        worker.thread = std::thread(
            [name, body = std::move(body), outcome, done = std::move(done_tx)]() mutable {
                domain::set_current_thread_name(name);
                try {
                    body();
                } catch (...) {
                    outcome->panic_message =
                        domain::exception_payload_message(std::current_exception());
                }
                // The outcome is written before the completion is seen.
                (void)done.send(std::monostate{});
                done.reset();
            });
    } catch (const std::system_error& e) {
        return std::unexpected(audio_errors::SpawnThread{
            SourceError{"io", e.code().value(), e.code().message(), nullptr}});
    }
    return worker;
}

void stop_audio_thread(AudioWorker worker, std::uint64_t limit_seconds) {
    // The cap keeps the deadline arithmetic in range: 2147483647 s is about 2.1e18 ns, below the
    // 9.2e18 a signed 64-bit count can hold.
    const auto limit = std::chrono::seconds(
        std::min<std::uint64_t>(limit_seconds, std::numeric_limits<std::int32_t>::max()));
    auto finished = worker.done.recv_until(std::chrono::steady_clock::now() + limit);
    if (!finished && finished.error() == RecvError::Timeout) {
        domain::log::warn(kTarget, "audio thread did not stop in time", {{"thread", worker.name}});
        if (worker.thread.joinable()) {
            // Destroying a joinable std::thread terminates the process. The detached thread still
            // owns its share of the outcome, so it can write there later.
            worker.thread.detach();
        }
        return;
    }
    if (worker.thread.joinable()) {
        worker.thread.join();
    }
    if (worker.outcome && worker.outcome->panic_message) {
        domain::log::error(kTarget, "audio thread panicked", {{"thread", worker.name}});
    }
}

}  // namespace zuno::audio
