// The engine on a real sound server of the test's own, with the device watcher running: what
// happens to a playing track when its sink is unloaded, under each policy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "private_sound_server.hpp"
#include "waiting_events.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::audio {
namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr std::uint8_t kPausePolicy = 0;
constexpr std::uint8_t kFollowDefaultPolicy = 1;
// The device watcher's period here: what the tests wait for is the next poll or the next few,
// and how often they come is not what they are about.
constexpr std::chrono::milliseconds kPollPeriod{200};

// The sound server's host, counting the device watcher's polls: the listings its thread makes.
class PollCountingHost final : public output::AudioHost {
  public:
    explicit PollCountingHost(std::shared_ptr<output::AudioHost> host) : host_(std::move(host)) {}

    std::unique_ptr<output::HostDevice> default_output_device() override {
        return host_->default_output_device();
    }
    std::expected<std::vector<std::unique_ptr<output::HostDevice>>, SourceError> output_devices()
        override {
        if (domain::current_thread_name() == "zuno-devices") {
            ++polls_;
        }
        return host_->output_devices();
    }
    std::size_t polls() const { return polls_.load(); }

  private:
    std::shared_ptr<output::AudioHost> host_;
    std::atomic<std::size_t> polls_{0};
};

class EngineOnSoundServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // scripts/test provides the sound server binaries and says so with PULSE_SINK.
        static const bool server_expected = std::getenv("PULSE_SINK") != nullptr;
        if (!server_expected) {
            GTEST_SKIP() << "needs the test script's sound server";
        }
        ::unsetenv("PULSE_SINK");  // names a sink of the shared server, not of ours
        server_ = std::make_unique<PrivateSoundServer>();
        if (!server_->started()) {
            GTEST_SKIP() << "a sound server of the test's own could not be started";
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("zuno-engine-e2e-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "tone.flac";
        ASSERT_EQ(std::system(("sox -n -r 48000 -c 2 -b 16 '" + file_.string() +
                               "' synth 10 sine 440 gain -6 2>/dev/null")
                                  .c_str()),
                  0);
    }
    void TearDown() override {
        if (engine_) {
            stop_system_engine(*engine_);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void start(std::uint8_t on_device_lost) {
        auto started = start_system_engine(
            host_, events_,
            SystemEngineOptions{std::nullopt, on_device_lost, 0, true, kPollPeriod});
        ASSERT_TRUE(started.has_value()) << audio_error_debug(started.error());
        engine_ = std::move(*started);
    }
    // Plays the tone for a while and returns the position just before the sink goes.
    std::uint64_t play_for(std::chrono::milliseconds how_long) {
        TrackSpec spec;
        spec.path = file_;
        spec.track_id = 1;
        send_engine_command(*engine_, engine_commands::Load{spec});
        EXPECT_TRUE(events_->wait_for<engine_events::TrackStarted>());
        std::this_thread::sleep_for(how_long);
        return engine_state_snapshot(*engine_).position_ms;
    }

    std::unique_ptr<PrivateSoundServer> server_;
    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::shared_ptr<WaitingEvents> events_ = std::make_shared<WaitingEvents>();
    std::shared_ptr<PollCountingHost> host_ =
        std::make_shared<PollCountingHost>(output::make_pulse_host());
    std::unique_ptr<EngineHandle> engine_;
};

TEST_F(EngineOnSoundServer, PauseClosesWithoutAnErrorAndReopensPausedWhereItWas) {
    const auto a = server_->load_sink("zuno_e2e_a", "E2E-A");
    server_->load_sink("zuno_e2e_b", "E2E-B");
    server_->set_default("zuno_e2e_a");
    start(kPausePolicy);
    ASSERT_EQ(engine_state_snapshot(*engine_).output_device, "E2E-A");
    const auto before = play_for(1500ms);

    server_->unload(a);
    EXPECT_TRUE(events_->wait_until([](const EngineState& s) {
        return s.output_lost && s.status == domain::PlaybackStatus::Paused;
    })) << "the output closes and the track pauses";
    ASSERT_TRUE(events_->wait_until([](const EngineState& s) {
        return !s.output_lost && s.output_device == "E2E-B" &&
               s.status == domain::PlaybackStatus::Paused;
    })) << "the next poll reopens on the remaining sink, paused";
    // The reload seeks back to where it was.
    EXPECT_TRUE(zuno::testing::eventually([&] {
        const auto position = static_cast<double>(engine_state_snapshot(*engine_).position_ms);
        return std::abs(position - static_cast<double>(before)) <= 300.0;
    }));
    const auto after = engine_state_snapshot(*engine_);
    EXPECT_EQ(after.status, domain::PlaybackStatus::Paused);
    EXPECT_NEAR(static_cast<double>(after.position_ms), static_cast<double>(before), 300.0);
    EXPECT_EQ(events_->count<engine_events::Error>(), 0u);
    EXPECT_EQ(events_->count<engine_events::TrackStarted>(), 1u);
}

TEST_F(EngineOnSoundServer, FollowDefaultMovesToTheNewDefaultAndPlaysOn) {
    const auto a = server_->load_sink("zuno_e2e_a", "E2E-A");
    server_->load_sink("zuno_e2e_b", "E2E-B");
    server_->set_default("zuno_e2e_a");
    start(kFollowDefaultPolicy);
    const auto before = play_for(1500ms);
    const auto unloaded_at = std::chrono::steady_clock::now();

    server_->unload(a);
    ASSERT_TRUE(events_->wait_until([](const EngineState& s) {
        return !s.output_lost && s.output_device == "E2E-B" &&
               s.status == domain::PlaybackStatus::Playing;
    }));
    std::this_thread::sleep_for(700ms);
    const auto after = engine_state_snapshot(*engine_);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - unloaded_at)
                             .count();
    EXPECT_EQ(after.status, domain::PlaybackStatus::Playing);
    EXPECT_GE(after.position_ms + 300, before) << "continues from where it was";
    EXPECT_LE(after.position_ms, before + static_cast<std::uint64_t>(elapsed) + 300);
    EXPECT_EQ(events_->count<engine_events::Error>(), 0u);
    EXPECT_EQ(events_->count<engine_events::TrackStarted>(), 1u);
}

TEST_F(EngineOnSoundServer, NoDeviceAtAllReportsOneErrorThenStaysQuiet) {
    const auto a = server_->load_sink("zuno_e2e_a", "E2E-A");
    server_->set_default("zuno_e2e_a");
    start(kFollowDefaultPolicy);
    play_for(500ms);

    server_->unload(a);
    EXPECT_TRUE(events_->wait_for<engine_events::Error>(6s));
    // Two more polls with no device: once a third one lists the devices, the second's snapshot
    // is queued to the engine, and a volume change sent after it shows when the engine took it.
    const auto polls = host_->polls();
    ASSERT_TRUE(zuno::testing::eventually([&] { return host_->polls() >= polls + 3; }));
    send_engine_command(*engine_, engine_commands::SetVolume{0.25});
    ASSERT_TRUE(
        zuno::testing::eventually([&] { return engine_state_snapshot(*engine_).volume == 0.25; }));
    EXPECT_EQ(events_->count<engine_events::Error>(), 1u);
    const auto state = engine_state_snapshot(*engine_);
    EXPECT_TRUE(state.output_lost);
    EXPECT_EQ(state.status, domain::PlaybackStatus::Paused);
}

}  // namespace
}  // namespace zuno::audio
