// The device snapshot over the test host, and the device watcher thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "device/device_probe.hpp"
#include "device/device_watcher.hpp"
#include "output/fake_audio_host.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::audio::device {
namespace {

using namespace std::chrono_literals;
using output::BufferRange;
using output::FakeAudioHost;
using output::FakeDeviceSpec;
using output::OutputConfigRange;
using output::SampleFormat;
using output::stereo_float_config;

// Leaves the failure switches of the spec at their defaults; a test that needs a device with an
// unreadable name or config list sets them on the result.
FakeDeviceSpec device(std::string name, std::vector<OutputConfigRange> configs,
                      bool is_default = false) {
    FakeDeviceSpec spec;
    spec.name = std::move(name);
    spec.configs = std::move(configs);
    spec.is_default = is_default;
    return spec;
}

// Keeps the snapshot's order, so comparing the result checks sorting and filtering together.
std::vector<std::string> names(const std::vector<DeviceInfo>& devices) {
    std::vector<std::string> out;
    for (const auto& d : devices) {
        out.push_back(d.name);
    }
    return out;
}

TEST(DeviceProbe, ListsStereoFloatDevicesSortedByteWise) {
    auto host = std::make_shared<FakeAudioHost>();
    // This device and the next have a usable stereo float config, so the failing read is the sole
    // reason for them to be left out.
    auto unreadable = device("Unreadable", {stereo_float_config(48000, 48000)});
    unreadable.name_fails = true;
    auto unlistable = device("Unlistable", {stereo_float_config(48000, 48000)});
    unlistable.configs_fail = true;
    host->set_devices({
        device("Speakers 2", {stereo_float_config(48000, 48000)}),
        device("Speakers",
               {stereo_float_config(44100, 48000),
                OutputConfigRange{2, SampleFormat::I16, {8000, 96000}, {}},
                stereo_float_config(88200, 96000, BufferRange{64, 512})},
               true),
        device("16-bit only", {OutputConfigRange{2, SampleFormat::I16, {48000, 48000}, {}}}),
        device("Mono only", {OutputConfigRange{1, SampleFormat::F32, {48000, 48000}, {}}}),
        device("speakers", {stereo_float_config(48000, 48000)}),
        device("\xC3\x89"
               "cran",
               {stereo_float_config(48000, 48000)}),
        device("HDMI", {stereo_float_config(32000, 192000)}),
        unreadable,
        unlistable,
    });
    // Of the nine devices five remain. Two go because a read fails, one because it offers only
    // 16-bit samples and one because it offers only mono.
    const auto snapshot = probe_output_devices(*host);
    // A prefix sorts before the longer name; upper case before lower; UTF-8 lead bytes last.
    EXPECT_EQ(names(snapshot),
              (std::vector<std::string>{"HDMI", "Speakers", "Speakers 2", "speakers",
                                        "\xC3\x89"
                                        "cran"}));
    // Index 1 is Speakers in the sorted list asserted above. That check does not stop the test
    // when it fails, so a much shorter snapshot would make this index invalid.
    const auto& speakers = snapshot[1];
    EXPECT_EQ(speakers.is_default, 1u);
    // The device has three config ranges, and the I16 one in the middle is dropped. The remaining
    // two are not joined, so the gap between 48000 and 88200 stays visible.
    EXPECT_EQ(speakers.rates, (std::vector<RateRange>{{44100, 48000}, {88200, 96000}}))
        << "only the stereo float ranges, in the library's order";
    EXPECT_EQ(snapshot[2].is_default, 0u) << "the default is matched by the whole name";
    EXPECT_EQ(snapshot[3].is_default, 0u) << "byte for byte, not ignoring case";
}

TEST(DeviceProbe, DuplicateNamesMergeAndKeepTheFirstRates) {
    auto host = std::make_shared<FakeAudioHost>();
    // Three entries share the name DAC with different rates, and the default flag sits on the
    // second of them. That shows which entry supplies the rates and which the flag.
    host->set_devices({
        device("DAC", {stereo_float_config(44100, 44100)}),
        device("Analog", {stereo_float_config(48000, 48000)}),
        device("DAC", {stereo_float_config(96000, 96000)}, true),
        device("DAC", {stereo_float_config(192000, 192000)}),
    });
    const auto snapshot = probe_output_devices(*host);
    // The size must be right before the entries are indexed below, so this check stops the test on
    // failure.
    ASSERT_EQ(names(snapshot), (std::vector<std::string>{"Analog", "DAC"}));
    EXPECT_EQ(snapshot[1].is_default, 1u) << "a later duplicate's default flag is kept";
    // Rates are not merged: 96000 and 192000 from the later entries are absent, even though the
    // default flag came from the one with 96000.
    EXPECT_EQ(snapshot[1].rates, (std::vector<RateRange>{{44100, 44100}}))
        << "the first in enumeration order keeps its rates";
}

TEST(DeviceProbe, FailuresGiveWhatCanBeRead) {
    auto host = std::make_shared<FakeAudioHost>();
    host->set_devices({device("Speakers", {stereo_float_config(48000, 48000)}, true)});
    // The device set above is still there, so an empty result comes from the failed enumeration
    // and not from a lack of devices.
    host->set_enumeration_fails(true);
    EXPECT_TRUE(probe_output_devices(*host).empty()) << "enumeration failure: empty";

    host->set_enumeration_fails(false);
    // The default device cannot be named here. It is left out of the list, and its flag must not
    // move to HDMI, the one device that can be read.
    auto unnamed_default = device("Speakers", {stereo_float_config(48000, 48000)}, true);
    unnamed_default.name_fails = true;
    host->set_devices({unnamed_default, device("HDMI", {stereo_float_config(48000, 48000)})});
    const auto snapshot = probe_output_devices(*host);
    ASSERT_EQ(names(snapshot), (std::vector<std::string>{"HDMI"}));
    EXPECT_EQ(snapshot[0].is_default, 0u) << "no default name read: nothing is marked default";
}

TEST(DeviceProbe, TheProbeCallableFollowsTheHost) {
    auto host = std::make_shared<FakeAudioHost>();
    // The callable is made while the host has no devices and is used again after one is added, so
    // it has to ask the host at each call instead of keeping a first result.
    const DeviceProbe probe = make_device_probe(host);
    EXPECT_TRUE((*probe)().empty());
    host->set_devices({device("Speakers", {stereo_float_config(48000, 48000)}, true)});
    EXPECT_EQ(names((*probe)()), (std::vector<std::string>{"Speakers"}));
}

// A probe that counts its calls and names the thread it ran on.
struct CountingProbe {
    // Shared pointers let the callable outlive this struct on the watcher thread and still report
    // to the test. The counter is atomic because two threads use it.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::string> thread = std::make_shared<std::string>();
    DeviceProbe probe() const {
        return std::make_shared<const std::function<std::vector<DeviceInfo>()>>(
            [calls = calls, thread = thread] {
                // fetch_add returns the value before the addition, so only the first call sees 0
                // and writes the name. The write comes before the first snapshot is returned, and
                // later calls leave the string alone while the test may read it.
                if (calls->fetch_add(1) == 0) {
                    *thread = domain::current_thread_name();
                }
                // The same list comes back each time, which lets a test tell whether unchanged
                // snapshots are still sent.
                return std::vector<DeviceInfo>{DeviceInfo{"Speakers", {{48000, 48000}}, 1}};
            });
    }
};

TEST(DeviceWatcher, SendsEverySnapshotAndStopsOnRequest) {
    auto [tx, rx] = make_channel<EngineCommand>();
    CountingProbe counting;
    // A short interval keeps the test quick; the three snapshots need about 60 ms.
    auto poll = start_device_watcher(tx, counting.probe(), 20ms);
    ASSERT_TRUE(poll.has_value());
    for (int i = 0; i < 3; ++i) {
        // The 5 s limit is far above the interval, so a slow machine does not fail the test, while
        // a watcher that sends nothing ends it instead of hanging.
        auto command = rx.recv_for(5s);
        ASSERT_TRUE(command.has_value());
        auto* polled = std::get_if<engine_commands::DevicesPolled>(&*command);
        ASSERT_NE(polled, nullptr);
        EXPECT_EQ(polled->devices.size(), 1u) << "an unchanged snapshot is still sent";
    }
    // An explicit message is one way to end the watcher; dropping the sender is the other, tested
    // next.
    ASSERT_TRUE(poll->stop.send(std::monostate{}));
    stop_audio_thread(std::move(poll->worker), 2);
    EXPECT_EQ(*counting.thread, "zuno-devices");
}

TEST(DeviceWatcher, DisconnectedStopChannelEndsWithoutAFinalProbe) {
    auto [tx, rx] = make_channel<EngineCommand>();
    CountingProbe counting;
    // With 10 s between probes, an end within the 2 s allowed below means that the watcher waits
    // on its stop channel and does not sleep through the interval.
    auto poll = start_device_watcher(tx, counting.probe(), 10s);
    ASSERT_TRUE(poll.has_value());
    // Drops the sender without sending anything, so the watcher sees a disconnected channel.
    poll->stop.reset();
    // Either outcome counts as ended: a value on the channel, or a disconnect because the worker's
    // end of it is gone. A timeout would fail the check.
    auto finished = poll->worker.done.recv_for(2s);
    EXPECT_TRUE(finished || finished.error() == RecvError::Disconnected) << "ended at once";
    stop_audio_thread(std::move(poll->worker), 2);
    // The wait comes before the first probe, so a watcher stopped during its first interval has
    // not probed at all and has sent nothing.
    EXPECT_EQ(counting.calls->load(), 0);
    EXPECT_FALSE(rx.try_recv().has_value());
}

TEST(DeviceWatcher, EndsWhenTheEngineIsGone) {
    auto [tx, rx] = make_channel<EngineCommand>();
    CountingProbe counting;
    auto poll = start_device_watcher(tx, counting.probe(), 10ms);
    ASSERT_TRUE(poll.has_value());
    // Dropping the receiver stands for an engine that has gone. The stop channel stays open, so
    // the failed send is what ends the thread.
    rx.reset();
    auto finished = poll->worker.done.recv_for(5s);
    EXPECT_TRUE(finished || finished.error() == RecvError::Disconnected);
    // The count is 1 when the receiver goes away within the first 10 ms interval: the probe runs
    // once, its result cannot be sent, and the loop ends without another round.
    EXPECT_EQ(counting.calls->load(), 1) << "the first failed send ends it";
    stop_audio_thread(std::move(poll->worker), 2);
}

}  // namespace
}  // namespace zuno::audio::device
