/*
 * Drives an EngineCore by direct calls, with its outputs, clock, events and device list supplied
 * by the test. Each successful open makes two channels and splits them: the engine's ends go into
 * a FakeOutput, the test's ends into a DecodeSide kept by DeviceWorld. A test reads the engine's
 * commands from that side and passes decode events back through the rig. One EngineShared must
 * serve rig, world and core alike, or positions set by the test would not reach the engine.
 */
#pragma once
// A scripted world for the engine core: outputs that open on named devices (the test plays
// the decode thread through their channels), a settable clock, a recorded report stream and
// a device probe that reads the same world.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_core.hpp"

namespace zuno::audio::testing {

// Owned jointly by the world and the FakeOutput, so a test can still inspect it after the engine
// has dropped the output.
struct DecodeSide {
    std::string device;
    std::uint8_t buffer = 0;
    Receiver<DecoderCommand> commands;
    Sender<DecodeEvent> events;
    // Set by FakeOutput::close() alone; destroying the output without closing it leaves this
    // false.
    bool closed = false;

    // Drains what is queued without waiting, so a second call returns just the commands sent since
    // the first.
    std::vector<DecoderCommand> take() {
        std::vector<DecoderCommand> out;
        while (auto c = commands.try_recv()) {
            out.push_back(std::move(*c));
        }
        return out;
    }
};

struct DeviceWorld {
    std::vector<std::string> present;  // in poll order
    std::optional<std::string> default_device;
    // Must be set before the first successful open, which writes the output counters through it.
    std::shared_ptr<EngineShared> shared;
    std::vector<std::shared_ptr<DecodeSide>> opened;
    // Counts failed opens too, whereas opened grows only on success.
    int attempts = 0;

    // Reads the world at the time of the call. An empty default_device equals no name, so every
    // device is then listed with 0.
    std::vector<DeviceInfo> devices() const {
        std::vector<DeviceInfo> out;
        for (const auto& name : present) {
            out.push_back(DeviceInfo{name,
                                     {{44100, 48000}},
                                     name == default_device ? std::uint8_t{1} : std::uint8_t{0}});
        }
        return out;
    }
    bool has(const std::string& name) const {
        return std::find(present.begin(), present.end(), name) != present.end();
    }
    std::shared_ptr<DecodeSide> last() const { return opened.empty() ? nullptr : opened.back(); }
};

class FakeOutput : public EngineOutput {
  public:
    FakeOutput(std::shared_ptr<DecodeSide> side, Sender<DecoderCommand> decoder,
               Receiver<DecodeEvent> events)
        : side_(std::move(side)), decoder_(std::move(decoder)), events_(std::move(events)) {}
    const std::string& device_name() const override { return side_->device; }
    const Sender<DecoderCommand>& decoder() const override { return decoder_; }
    const Receiver<DecodeEvent>& decode_events() const override { return events_; }
    // Dropping the engine's ends as well as setting the flag lets the test's side see both
    // channels disconnected.
    void close() override {
        side_->closed = true;
        decoder_.reset();
        events_.reset();
    }

  private:
    std::shared_ptr<DecodeSide> side_;
    Sender<DecoderCommand> decoder_;
    Receiver<DecodeEvent> events_;
};

// Opens the configured device when present, else the default, as the real opener does.
class FakeOpener : public EngineOutputOpener {
  public:
    explicit FakeOpener(std::shared_ptr<DeviceWorld> world) : world_(std::move(world)) {}
    std::expected<std::unique_ptr<EngineOutput>, AudioError> open(
        const std::optional<std::string>& configured, std::uint8_t buffer) override {
        ++world_->attempts;
        std::optional<std::string> device;
        // With "USB" configured but absent and "Speakers" the present default, Speakers opens. If
        // the default is absent as well, the result is NoOutputDevice.
        if (configured && world_->has(*configured)) {
            device = configured;
        } else if (world_->default_device && world_->has(*world_->default_device)) {
            device = world_->default_device;
        }
        if (!device) {
            return std::unexpected(audio_errors::NoOutputDevice{});
        }
        auto side = std::make_shared<DecodeSide>();
        side->device = *device;
        side->buffer = buffer;
        auto [cmd_tx, cmd_rx] = make_channel<DecoderCommand>();
        auto [ev_tx, ev_rx] = make_channel<DecodeEvent>();
        side->commands = std::move(cmd_rx);
        side->events = std::move(ev_tx);
        world_->opened.push_back(side);
        // All opens share these counters, so they are reset here; otherwise a new output would
        // start at the old one's position.
        auto& out = *world_->shared->output;
        out.sample_rate.store(1000);  // one frame per millisecond
        out.frames_played.store(0);
        out.prev_track_start.store(0);
        out.track_start.store(-1);
        out.latency_frames.store(0);
        out.position_floor.store(0);
        return std::make_unique<FakeOutput>(side, std::move(cmd_tx), std::move(ev_rx));
    }

  private:
    std::shared_ptr<DeviceWorld> world_;
};

// Appends without a lock, so read it on the thread that delivers the events.
class RecordingEvents : public EngineEventSink {
  public:
    void handle_engine_event(const EngineEvent& event) override { events.push_back(event); }
    std::vector<EngineEvent> events;

    template <class T>
    std::vector<T> all() const {
        std::vector<T> out;
        for (const auto& e : events) {
            if (auto* t = std::get_if<T>(&e)) {
                out.push_back(*t);
            }
        }
        return out;
    }
    template <class T>
    std::size_t count() const {
        return all<T>().size();
    }
};

// The clock lambda captures this, so a rig must stay where it was built and not be moved. The core
// is declared last and is thus destroyed first, while the members it uses still exist.
struct EngineRig {
    std::shared_ptr<EngineShared> shared = std::make_shared<EngineShared>();
    std::shared_ptr<DeviceWorld> world = std::make_shared<DeviceWorld>();
    std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    std::unique_ptr<EngineCore> core;

    // Leaves the core unstarted, so a test can change the devices before calling start().
    explicit EngineRig(std::optional<std::string> configured = std::nullopt,
                       std::uint8_t on_device_lost = 0, bool with_probe = true) {
        world->shared = shared;
        world->present = {"Speakers", "Headphones"};
        world->default_device = "Speakers";
        EngineCoreConfig config;
        config.configured_device = std::move(configured);
        config.on_device_lost = on_device_lost;
        config.sink = events;
        if (with_probe) {
            config.probe = std::make_shared<const std::function<std::vector<DeviceInfo>()>>(
                [w = world] { return w->devices(); });
        }
        config.shared = shared;
        config.opener = std::make_unique<FakeOpener>(world);
        config.clock = [this] { return now; };
        core = std::make_unique<EngineCore>(std::move(config));
    }

    // A failed ASSERT returns from this helper only; the calling test carries on.
    void start() { ASSERT_TRUE(core->start().has_value()); }
    void command(EngineCommand c) { core->handle_command(std::move(c)); }
    void decode(DecodeEvent e) { core->handle_decode_event(std::move(e)); }
    // Stands in for a device watcher: takes the list as it is now and delivers it as a command.
    void poll() { command(engine_commands::DevicesPolled{world->devices()}); }
    void advance(std::chrono::milliseconds by) { now += by; }
    // The audible position of the open output, in milliseconds.
    void play_at(std::uint64_t ms) { shared->output->frames_played.store(ms); }
    std::shared_ptr<DecodeSide> side() const { return world->last(); }
    // Needs an output opened earlier, since side() is null before that. The commands returned are
    // removed from the queue.
    std::vector<DecoderCommand> sent() { return side()->take(); }
    EngineState state() const { return *shared->state.load(); }
};

inline TrackSpec track(std::int64_t id) {
    TrackSpec spec;
    spec.track_id = id;
    spec.path = "/music/" + std::to_string(id) + ".flac";
    return spec;
}

// Returns the first match as a pointer into the given vector, or null. Keep the vector in a
// variable: with find_command<T>(rig.sent()) the pointer dangles once the statement ends.
template <class T>
const T* find_command(const std::vector<DecoderCommand>& commands) {
    for (const auto& c : commands) {
        if (auto* t = std::get_if<T>(&c)) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace zuno::audio::testing
