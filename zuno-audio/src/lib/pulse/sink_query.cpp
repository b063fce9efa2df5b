/*
 * Asks the sound server for its default sink and its list of sinks, and blocks the caller until
 * both answers are in or the time limit ends. Each query builds its own main loop and context,
 * connects, then starts two requests whose callbacks fill one Answers record on the caller's
 * stack. The callbacks run only while run_until turns the loop, on the calling thread, so the
 * record needs no lock. Connecting and answering share one deadline.
 */
#include "lib/pulse/sink_query.hpp"

#include <climits>

#include "lib/pulse/error.hpp"
#include "lib/pulse/handles.hpp"

namespace zuno::audio::pulse {
namespace {

struct Answers {
    SinkSnapshot snapshot;
    bool server_done = false;
    bool sinks_done = false;
    bool failed = false;
};

void on_server_info(pa_context*, const pa_server_info* info, void* userdata) {
    auto& answers = *static_cast<Answers*>(userdata);
    // A null info or a missing name still counts as an answer: default_sink stays empty and the
    // query can succeed without it.
    if (info && info->default_sink_name) {
        answers.snapshot.default_sink = info->default_sink_name;
    }
    answers.server_done = true;
}

void on_sink_info(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto& answers = *static_cast<Answers*>(userdata);
    // Called once per sink with eol 0, then once more with a positive eol to end the list. A
    // negative eol is an error; it sets sinks_done too, so that the wait ends at once instead of
    // running into the deadline.
    if (eol < 0) {
        answers.failed = true;
        answers.sinks_done = true;
        return;
    }
    if (eol > 0 || !info) {
        answers.sinks_done = true;
        return;
    }
    SinkEntry entry;
    entry.name = info->name ? info->name : "";
    if (info->description) {
        entry.description = info->description;
    }
    entry.rate = info->sample_spec.rate;
    entry.channels = info->sample_spec.channels;
    answers.snapshot.sinks.push_back(std::move(entry));
}

// Runs the loop until `done` holds, the context fails or the deadline passes.
template <class Done>
std::expected<void, SourceError> run_until(pa_mainloop* loop, pa_context* context,
                                           std::chrono::steady_clock::time_point deadline,
                                           Done done) {
    // `done` is tested before the deadline, so an answer handled by the last dispatch counts even
    // if time has just run out.
    while (!done()) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (!PA_CONTEXT_IS_GOOD(state)) {
            return std::unexpected(context_error(context));
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::unexpected(pulse_error(PA_ERR_TIMEOUT));
        }
        // The timeout is an int in microseconds, so a longer wait is cut to INT_MAX, about 35
        // minutes, and the loop goes round again.
        if (pa_mainloop_prepare(
                loop, static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX))) < 0 ||
            pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0) {
            return std::unexpected(pulse_error_text("the sound server's main loop failed"));
        }
    }
    return {};
}

}  // namespace

std::expected<SinkSnapshot, SourceError> query_sinks(std::chrono::milliseconds limit) {
    // With a limit of 500 ms and a connection that takes 200 ms, the answers have 300 ms left.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    MainLoop loop(pa_mainloop_new());
    if (!loop) {
        return std::unexpected(pulse_error_text("no main loop for the sound server"));
    }
    Context context(pa_context_new(pa_mainloop_get_api(loop.get()), kClientName));
    if (!context) {
        return std::unexpected(pulse_error_text("no sound server context"));
    }
    // The program never starts a sound server of its own.
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return std::unexpected(context_error(context.get()));
    }
    auto connected = run_until(loop.get(), context.get(), deadline, [&] {
        return pa_context_get_state(context.get()) == PA_CONTEXT_READY;
    });
    if (!connected) {
        return std::unexpected(std::move(connected.error()));
    }
    // Both requests keep a pointer to this record, so it must stay in place while the loop runs.
    Answers answers;
    Operation server(pa_context_get_server_info(context.get(), on_server_info, &answers));
    Operation sinks(pa_context_get_sink_info_list(context.get(), on_sink_info, &answers));
    if (!server || !sinks) {
        return std::unexpected(context_error(context.get()));
    }
    auto answered = run_until(loop.get(), context.get(), deadline,
                              [&] { return answers.server_done && answers.sinks_done; });
    if (!answered) {
        return std::unexpected(std::move(answered.error()));
    }
    // Sinks received before the error are dropped: the caller gets a whole list or an error.
    if (answers.failed) {
        return std::unexpected(context_error(context.get()));
    }
    return std::move(answers.snapshot);
}

}  // namespace zuno::audio::pulse
