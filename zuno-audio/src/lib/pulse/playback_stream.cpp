/*
 * Plays the data callback's samples through a libpulse stream. create() starts the loop, connects
 * the context and prepares the stream; play() then connects it to the sink and waits for samples
 * to be taken. The loop's thread calls on_write for data and the state callbacks for failures,
 * which report() passes on at most once. Both threads share the flags and the byte count under the
 * loop's lock, which libpulse holds while it runs callbacks.
 */
#include "lib/pulse/playback_stream.hpp"

#include <chrono>
#include <thread>

#include "lib/pulse/error.hpp"
#include "lib/pulse/sink_query.hpp"

namespace zuno::audio::pulse {
namespace {

constexpr auto kConnectLimit = std::chrono::seconds(5);
constexpr auto kRunningLimit = std::chrono::seconds(3);
constexpr std::size_t kSampleBytes = sizeof(float);

// A steady clock, so that play instants do not jump when the wall clock is set.
std::uint64_t now_ns() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Waits with the loop's lock held (released while sleeping) until `ready` or `failed` holds.
template <class Ready, class Failed>
bool wait_for(pa_threaded_mainloop* loop, Ready ready, Failed failed,
              std::chrono::steady_clock::duration limit = kConnectLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        // False means either failure or timeout; callers tell them apart by looking at the state
        // again.
        if (failed() || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // The loop's thread needs the lock to handle the server's answers, so without this release
        // the awaited state could never arrive.
        pa_threaded_mainloop_unlock(loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pa_threaded_mainloop_lock(loop);
    }
    return true;
}

}  // namespace

PlaybackStream::PlaybackStream(PlaybackSetup setup, output::DataCallback data,
                               output::ErrorCallback error)
    : setup_(std::move(setup)), data_(std::move(data)), error_(std::move(error)) {}

std::expected<std::unique_ptr<PlaybackStream>, SourceError> PlaybackStream::create(
    PlaybackSetup setup, output::DataCallback data, output::ErrorCallback error) {
    // The callbacks keep this raw address, so the object stays on the heap and only its owning
    // pointer moves.
    auto self =
        std::make_unique<PlaybackStream>(std::move(setup), std::move(data), std::move(error));
    self->loop_.reset(pa_threaded_mainloop_new());
    if (!self->loop_) {
        return std::unexpected(pulse_error_text("no main loop for the sound server"));
    }
    pa_threaded_mainloop* loop = self->loop_.get();
    if (pa_threaded_mainloop_start(loop) < 0) {
        return std::unexpected(pulse_error_text("the sound server's main loop did not start"));
    }
    // Declared after `self`, so a failed return unlocks before the destructor runs, which takes
    // the lock itself and then stops the loop.
    LoopLock lock(loop);
    self->context_.reset(pa_context_new(pa_threaded_mainloop_get_api(loop), kClientName));
    if (!self->context_) {
        return std::unexpected(pulse_error_text("no sound server context"));
    }
    pa_context* context = self->context_.get();
    pa_context_set_state_callback(context, &PlaybackStream::on_context_state, self.get());
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return std::unexpected(context_error(context));
    }
    const bool connected = wait_for(
        loop, [&] { return pa_context_get_state(context) == PA_CONTEXT_READY; },
        [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); });
    if (!connected) {
        // A context still in a good state was merely too slow, and has no error of its own to
        // report.
        return std::unexpected(PA_CONTEXT_IS_GOOD(pa_context_get_state(context))
                                   ? pulse_error(PA_ERR_TIMEOUT)
                                   : context_error(context));
    }

    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, self->setup_.rate,
                        static_cast<std::uint8_t>(self->setup_.channels)};
    pa_channel_map map;
    pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    Proplist props(pa_proplist_new());
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "music");
    self->stream_.reset(pa_stream_new_with_proplist(context, "Playback", &spec, &map, props.get()));
    if (!self->stream_) {
        return std::unexpected(context_error(context));
    }
    // Set before play() connects the stream, so that no state change or data request is missed.
    pa_stream_set_state_callback(self->stream_.get(), &PlaybackStream::on_stream_state, self.get());
    pa_stream_set_write_callback(self->stream_.get(), &PlaybackStream::on_write, self.get());
    return self;
}

PlaybackStream::~PlaybackStream() {
    if (loop_) {
        {
            // The loop's thread may be inside a callback; taking the lock waits for it to finish.
            // The stream goes before the context it belongs to.
            LoopLock lock(loop_.get());
            closing_ = true;
            stream_.reset();
            context_.reset();
        }
        // Outside the lock's scope, because stopping joins the loop's thread, which may need the
        // lock to finish.
        loop_.reset();
    }
}

std::expected<void, SourceError> PlaybackStream::play() {
    pa_threaded_mainloop* loop = loop_.get();
    LoopLock lock(loop);
    const std::uint32_t frame_bytes = setup_.channels * kSampleBytes;
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // In bytes: 4800 frames of stereo float are 4800 * 8 = 38400. The fields set to -1 leave the
    // choice to the server.
    attr.tlength = setup_.buffer_frames * frame_bytes;
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    // The engine decides what happens on a device change, so the server must not move the
    // stream; the timing flags give the callback a play instant.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_DONT_MOVE | PA_STREAM_AUTO_TIMING_UPDATE |
                                       PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
    pa_stream* stream = stream_.get();
    if (pa_stream_connect_playback(stream, setup_.sink_name.c_str(), &attr, flags, nullptr,
                                   nullptr) < 0) {
        return std::unexpected(context_error(context_.get()));
    }
    const bool ready = wait_for(
        loop, [&] { return pa_stream_get_state(stream) == PA_STREAM_READY; },
        [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); });
    if (!ready) {
        return std::unexpected(PA_STREAM_IS_GOOD(pa_stream_get_state(stream))
                                   ? pulse_error(PA_ERR_TIMEOUT)
                                   : context_error(context_.get()));
    }
    // The first requests fill the server's buffer; writing beyond it means the sink is taking
    // samples. Not running within the limit is no failure: the stream plays once it does.
    const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream);
    // The server may grant another length than asked, so the comparison uses the granted one. With
    // 38400 granted, the wait ends once more than 38400 bytes were written.
    const std::uint64_t first_fill = granted ? granted->tlength : attr.tlength;
    (void)wait_for(
        loop, [&] { return written_bytes_ > first_fill; },
        [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); }, kRunningLimit);
    // The wait's result is ignored, so a stream that broke meanwhile is caught here and a slow one
    // passes.
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
        return std::unexpected(context_error(context_.get()));
    }
    // Until now failures came back as play()'s result; from here they go to the error callback.
    started_ = true;
    return {};
}

// Runs on the loop's thread. A broken connection can fail both the context and the stream, and
// `failed_` lets just the first of them through.
void PlaybackStream::report(const SourceError& error) {
    if (!started_ || failed_ || closing_) {
        return;
    }
    failed_ = true;
    if (error_) {
        error_(error);
    }
}

void PlaybackStream::on_context_state(pa_context* context, void* userdata) {
    auto& self = *static_cast<PlaybackStream*>(userdata);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
        self.report(context_error(context));
    }
}

void PlaybackStream::on_stream_state(pa_stream* stream, void* userdata) {
    auto& self = *static_cast<PlaybackStream*>(userdata);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
        self.report(context_error(self.context_.get()));
    }
}

void PlaybackStream::on_write(pa_stream* stream, std::size_t bytes, void* userdata) {
    auto& self = *static_cast<PlaybackStream*>(userdata);
    if (self.failed_ || self.closing_) {
        return;
    }
    const std::size_t frame_bytes = self.setup_.channels * kSampleBytes;
    // The server may offer less room than requested, so the request is filled in several passes. A
    // remainder smaller than one frame is left unwritten.
    while (bytes >= frame_bytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr) {
            return;
        }
        // Whole frames only: 1020 bytes of stereo float become 1016, which is 254 samples or 127
        // frames.
        size -= size % frame_bytes;
        if (size == 0) {
            // A begun write must be ended by a write or a cancel.
            pa_stream_cancel_write(stream);
            return;
        }
        std::optional<output::CallbackTiming> timing;
        pa_usec_t latency = 0;
        int negative = 0;
        // Asked anew in each pass, since the bytes just written push the next play instant back.
        // Without timing data from the server, the callback gets an empty timing.
        if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
            const std::uint64_t now = now_ns();
            // Latency is in microseconds and the clock in nanoseconds: 20000 becomes 20000000 ns
            // after now. A negative latency counts as playing now.
            timing = output::CallbackTiming{now, negative ? now : now + latency * 1000};
        }
        self.data_(std::span<float>(static_cast<float*>(data), size / kSampleBytes), timing);
        // The data already lies in the server's buffer from begin_write, so no free callback is
        // passed.
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return;
        }
        // play() watches this count to see the sink take samples, so it grows only after a
        // successful write.
        self.written_bytes_ += size;
        bytes -= size;
    }
}

}  // namespace zuno::audio::pulse
