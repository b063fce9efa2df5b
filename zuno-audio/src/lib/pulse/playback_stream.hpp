#pragma once
// One playback stream to one sink on a threaded main loop and connection of its own. The
// server asks for data on the loop's thread; the data callback fills the server's own buffer
// (begin_write / write, no allocation of ours) with the play instant from the server's timing.
// The stream follows no sink move and is never corked.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "lib/pulse/handles.hpp"
#include "zuno/audio/output/audio_host.hpp"

namespace zuno::audio::pulse {

struct PlaybackSetup {
    std::string sink_name;
    std::uint32_t rate = 0;
    std::uint16_t channels = 2;
    std::uint32_t buffer_frames = 0;
};

class PlaybackStream final : public output::HostStream {
  public:
    static std::expected<std::unique_ptr<PlaybackStream>, SourceError> create(
        PlaybackSetup setup, output::DataCallback data, output::ErrorCallback error);
    ~PlaybackStream() override;

    // Connects the stream to its sink and waits until the server runs it: until it has asked
    // for more than the first fill of its buffer, that is until the sink has begun to take the
    // stream's samples. A sink that takes longer (an idle null sink renders up to 2 s ahead
    // and takes nothing new until then) is waited for at most 3 s; samples handed over before
    // that would only wait in the server, and a flush asked meanwhile would wait with them.
    std::expected<void, SourceError> play() override;

    PlaybackStream(PlaybackSetup setup, output::DataCallback data, output::ErrorCallback error);

  private:
    static void on_context_state(pa_context* context, void* self);
    static void on_stream_state(pa_stream* stream, void* self);
    static void on_write(pa_stream* stream, std::size_t bytes, void* self);
    void report(const SourceError& error);

    PlaybackSetup setup_;
    output::DataCallback data_;
    output::ErrorCallback error_;
    ThreadedMainLoop loop_;
    Context context_;
    Stream stream_;
    bool started_ = false;  // the fields below are under the loop's lock
    bool failed_ = false;
    bool closing_ = false;
    std::uint64_t written_bytes_ = 0;  // handed to the server since the connect
};

}  // namespace zuno::audio::pulse
