// The sound server backend on the test script's null sink: probing, the watcher seeing a new
// sink, a stream playing in real time, and the samples arriving at the sink unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include "device/device_probe.hpp"
#include "device/device_watcher.hpp"
#include "output/output_backend.hpp"
#include "output/sample_ring.hpp"
#include "output_shared.hpp"
#include "sound_server.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::audio::output {
namespace {

using namespace std::chrono_literals;
using sound_test::kNullSinkDescription;

#define REQUIRE_SOUND_SERVER()                                               \
    if (!sound_test::sound_server_expected()) {                              \
        GTEST_SKIP() << "no sound server started for this run (PULSE_SINK)"; \
    }

const DeviceInfo* find(const std::vector<DeviceInfo>& devices, const std::string& name) {
    for (const auto& d : devices) {
        if (d.name == name) {
            return &d;
        }
    }
    return nullptr;
}

TEST(PulseOutput, ProbeListsTheNullSinkByDescription) {
    REQUIRE_SOUND_SERVER();
    const auto devices = device::probe_output_devices(*make_pulse_host());
    const DeviceInfo* sink = find(devices, kNullSinkDescription);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->rates, (std::vector<RateRange>{{48000, 48000}})) << "the sink's own rate";
    EXPECT_EQ(sink->is_default, 1u) << "the server's default sink";
}

TEST(PulseOutput, ProbesFromTwoThreadsAtOnce) {
    REQUIRE_SOUND_SERVER();
    const DeviceProbe probe = device::make_device_probe(make_pulse_host());
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 5; ++k) {
                if (find((*probe)(), kNullSinkDescription)) {
                    ++found;
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(found.load(), 20);
}

TEST(PulseOutput, WatcherSeesALoadedSinkWithinOnePoll) {
    REQUIRE_SOUND_SERVER();
    auto [tx, rx] = make_channel<EngineCommand>();
    // A period shorter than the watcher's own 2 s: the test waits for polls, not for their pace.
    auto poll =
        device::start_device_watcher(tx, device::make_device_probe(make_pulse_host()), 200ms);
    ASSERT_TRUE(poll.has_value());
    auto first = rx.recv_for(5s);
    ASSERT_TRUE(first.has_value());

    const std::string tag = std::to_string(::getpid());
    const std::string description = "Zuno-Probe-" + tag;
    sound_test::LoadedSink second("zuno_probe_" + tag, description, 44100);
    ASSERT_TRUE(second.loaded());
    // The snapshot in flight may have been taken before the load; the one after it was not.
    bool seen = false;
    for (int i = 0; i < 2 && !seen; ++i) {
        auto command = rx.recv_for(5s);
        ASSERT_TRUE(command.has_value());
        const auto& devices = std::get<engine_commands::DevicesPolled>(*command).devices;
        if (const DeviceInfo* d = find(devices, description)) {
            seen = true;
            EXPECT_EQ(d->rates, (std::vector<RateRange>{{44100, 44100}}));
            EXPECT_EQ(d->is_default, 0u);
            EXPECT_NE(find(devices, kNullSinkDescription), nullptr);
        }
    }
    EXPECT_TRUE(seen);
    ASSERT_TRUE(poll->stop.send(std::monostate{}));
    stop_audio_thread(std::move(poll->worker), 2);
}

// An open stream on the null sink, fed from a thread of its own.
struct LiveStream {
    std::shared_ptr<OutputShared> shared = std::make_shared<OutputShared>();
    std::pair<Sender<EngineCommand>, Receiver<EngineCommand>> commands =
        make_channel<EngineCommand>();
    std::unique_ptr<OutputBackend> backend = make_output_backend(
        make_pulse_host(),
        StreamErrorHandler{commands.first, std::make_shared<std::atomic<bool>>(false)});
    std::optional<OpenedDevice> opened;
    std::atomic<bool> stop{false};
    std::thread feeder;
    // The feeder's longest wait between two pushes since the last reset (microseconds): the
    // machine's own measure of whether the test starved its feeder, independent of the stream.
    std::atomic<std::int64_t> longest_feeder_gap_us{0};

    // Plays `signal` once and then silence, or over and over when `loop` is set.
    bool start(const std::string& device_name, std::vector<float> signal, bool loop,
               std::uint8_t buffer_index = 0) {
        auto device = backend->open_output_device(device_name, buffer_index, std::nullopt);
        if (!device) {
            return false;
        }
        opened.emplace(std::move(*device));
        const std::uint32_t rate = opened->device.sample_rate();
        shared->sample_rate = rate;
        shared->paused = 0;
        auto [producer, consumer] = make_sample_ring(rate);
        // Fill the ring before the stream starts, so the first request finds samples.
        std::size_t at = producer.push(signal);
        feeder = std::thread(
            [this, producer = std::move(producer), signal = std::move(signal), loop, at]() mutable {
                const std::vector<float> quiet(960, 0.0f);
                auto last = std::chrono::steady_clock::now();
                while (!stop) {
                    const auto now = std::chrono::steady_clock::now();
                    const std::int64_t gap =
                        std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
                    last = now;
                    std::int64_t longest = longest_feeder_gap_us.load();
                    while (gap > longest &&
                           !longest_feeder_gap_us.compare_exchange_weak(longest, gap)) {
                    }
                    if (at == signal.size() && loop) {
                        at = 0;
                    }
                    if (at < signal.size()) {
                        at += producer.push(std::span<const float>(signal).subspan(at));
                    } else {
                        producer.push(quiet);
                    }
                    std::this_thread::sleep_for(2ms);
                }
            });
        return opened->device.build_stream(CallbackState(std::move(consumer), shared, rate))
            .has_value();
    }

    ~LiveStream() {
        stop = true;
        if (feeder.joinable()) {
            feeder.join();
        }
        opened.reset();
    }
};

// A 48 kHz float null sink of the test's own, so that tests playing at once never mix.
struct PrivateSink {
    explicit PrivateSink(const std::string& what)
        : name("zuno_" + what + "_" + std::to_string(::getpid()))
        , description("Zuno-" + what + "-" + std::to_string(::getpid()))
        , sink(name, description, 48000) {}
    std::string name;
    std::string description;
    sound_test::LoadedSink sink;
};

// Least-squares slope of y over x.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// The null sink has no hardware clock: on a loaded machine its render thread can fall behind
// the wall clock. The stream must keep pace with the sink, so the sink's own output (its
// monitor) is the measure; on an idle machine that is real time.
TEST(PulseOutput, FramesPlayedAdvanceWithTheSink) {
    REQUIRE_SOUND_SERVER();
    const auto file = std::filesystem::temp_directory_path() /
                      ("zuno-pace-" + std::to_string(::getpid()) + ".f32");
    const PrivateSink sink("pace");
    ASSERT_TRUE(sink.sink.loaded());
    sound_test::MonitorRecording recording(sink.name, file);
    ASSERT_TRUE(recording.started());
    LiveStream live;
    ASSERT_TRUE(live.start(sink.description, std::vector<float>(4800, 0.01f), true));
    EXPECT_EQ(live.opened->name, sink.description);
    EXPECT_EQ(live.opened->device.sample_rate(), 48000u);
    // Past the first fill of the server's buffer.
    std::this_thread::sleep_for(300ms);
    // Both counts sampled over 6 s; their slopes against the wall clock smooth out the
    // recorder's delivery jitter. What the stream has made audible (what it gave the server less
    // what the server still holds) is compared, not what it gave: on a busy machine the server
    // asks for more late and plays from its own buffer meanwhile, which bends the slope of what
    // was given by over 5 % though the sink never waits. A stream at the wrong rate (44.1
    // against 48 kHz) is 8 % off.
    std::vector<double> t, played, audible, out_of_sink;
    const auto underruns_before = live.shared->underruns.load();
    live.longest_feeder_gap_us.store(0);
    const auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - t0 < 6s) {
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        played.push_back(static_cast<double>(live.shared->frames_played.load()));
        audible.push_back(static_cast<double>(audible_frames(*live.shared)));
        out_of_sink.push_back(static_cast<double>(recording.frames_so_far()));
        std::this_thread::sleep_for(20ms);
    }
    recording.stop();
    std::filesystem::remove(file);

    // The ring holds a quarter second and the feeder tops it up every 2 ms, so it runs dry
    // only when the feeder was held off for most of that quarter second (a machine too busy
    // to run the test: nothing to measure) or when the stream takes samples faster than the
    // sink plays them (the fault this test is for).
    const auto underruns = live.shared->underruns.load() - underruns_before;
    const auto feeder_gap_ms = live.longest_feeder_gap_us.load() / 1000;
    constexpr std::int64_t kStarvedFeederMs = 100;
    if (underruns > 0 && feeder_gap_ms >= kStarvedFeederMs) {
        GTEST_SKIP() << "the machine held the feeder thread off for " << feeder_gap_ms
                     << " ms; the ring ran dry " << underruns << " times; pace not measurable";
    }
    EXPECT_EQ(underruns, 0u) << "the ring ran dry although the feeder was never more than "
                             << feeder_gap_ms << " ms late: the stream drains too fast";
    const double played_rate = slope(t, played);
    const double audible_rate = slope(t, audible);
    const double sink_rate = slope(t, out_of_sink);
    ASSERT_GT(sink_rate, 0.0);
    EXPECT_NEAR(audible_rate / sink_rate, 1.0, 0.04)
        << audible_rate << " frames/s made audible (" << played_rate << " given to the server), "
        << sink_rate << " frames/s out of the sink";
    if (std::fabs(sink_rate / 48000.0 - 1.0) < 0.01) {
        EXPECT_NEAR(audible_rate / 48000.0, 1.0, 0.04) << "the sink kept real time";
    }
    const std::uint64_t latency = live.shared->latency_frames.load();
    EXPECT_GT(latency, 0u) << "the server's timing reaches the callback";
    EXPECT_LT(latency, 48000u);
    EXPECT_FALSE(live.commands.second.try_recv().has_value()) << "no stream error";
}

TEST(PulseOutput, TheSinkMonitorHoldsThePlayedSamples) {
    REQUIRE_SOUND_SERVER();
    const auto file = std::filesystem::temp_directory_path() /
                      ("zuno-monitor-" + std::to_string(::getpid()) + ".f32");
    const PrivateSink sink("monitor");
    ASSERT_TRUE(sink.sink.loaded());
    sound_test::MonitorRecording recording(sink.name, file);
    ASSERT_TRUE(recording.started());
    // The recorder is connected once the idle sink's silence reaches the file.
    const auto connected = std::chrono::steady_clock::now() + 10s;
    while (recording.frames_so_far() == 0 && std::chrono::steady_clock::now() < connected) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_GT(recording.frames_so_far(), 0u);

    // Half a second of noise, different on each side, so that one alignment fits.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> signal(2 * 24000);
    for (float& x : signal) {
        x = noise(random);
    }
    {
        LiveStream live;
        const std::uint64_t before = recording.frames_so_far();
        // The largest buffer, so that a loaded machine does not drop out of the sink.
        // A lead-in of silence: the server may skip the first milliseconds of a new stream.
        std::vector<float> played(2 * 4800, 0.0f);
        played.insert(played.end(), signal.begin(), signal.end());
        ASSERT_TRUE(live.start(sink.description, std::move(played), false, 4));
        // Until the sink has put out the signal and a margin, by its own clock.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (recording.frames_so_far() < before + signal.size() / 2 + 4800 + 24000 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
    }
    // Another 200 ms by the sink's clock after the stream has gone.
    const std::uint64_t closed_at = recording.frames_so_far();
    EXPECT_TRUE(
        zuno::testing::eventually([&] { return recording.frames_so_far() >= closed_at + 9600; }));
    const std::vector<float> recorded = recording.stop();
    std::filesystem::remove(file);
    ASSERT_GT(recorded.size(), signal.size());

    // Cross-correlate the first 512 frames of the left side against the recording's left side.
    constexpr std::size_t kProbeFrames = 512;
    const std::size_t frames = recorded.size() / 2;
    std::size_t best_frame = 0;
    double best = -1.0;
    for (std::size_t at = 0; at + kProbeFrames <= frames; ++at) {
        double sum = 0.0;
        for (std::size_t i = 0; i < kProbeFrames; ++i) {
            sum += static_cast<double>(recorded[2 * (at + i)]) * signal[2 * i];
        }
        if (sum > best) {
            best = sum;
            best_frame = at;
        }
    }
    ASSERT_LE(2 * best_frame + signal.size(), recorded.size()) << "the whole signal was recorded";
    std::size_t differing = 0;
    float worst = 0.0f;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const float diff = std::fabs(recorded[2 * best_frame + i] - signal[i]);
        worst = std::max(worst, diff);
        differing += diff != 0.0f ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "largest difference " << worst;
}

}  // namespace
}  // namespace zuno::audio::output
