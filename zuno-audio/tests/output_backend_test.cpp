// Opening a device over the test host: the device, rate and buffer choice, building and
// starting the stream, the stream-error handler, and the data callback run through the stream.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "output/fake_audio_host.hpp"
#include "output/output_backend.hpp"
#include "output/sample_ring.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio::output {
namespace {

// Opens fake devices through the real backend and runs the resulting streams by hand. This rig
// covers the choices made while opening: which device, rate and buffer size, and which error comes
// back. Playing, further down, adds a ring and a shared record and builds a stream, so that a test
// can push samples in, call render and compare what comes out. Stream errors travel from the fake
// stream through the handler to the rig's command channel, with the reported flag holding back
// repeats.
struct BackendRig {
    std::shared_ptr<FakeAudioHost> host = std::make_shared<FakeAudioHost>();
    std::pair<Sender<EngineCommand>, Receiver<EngineCommand>> commands =
        make_channel<EngineCommand>();
    std::shared_ptr<std::atomic<bool>> reported = std::make_shared<std::atomic<bool>>(false);
    // Uses host, commands and reported, so it must stay declared after them. The handler has the
    // sending end and shares the flag; the test plays the engine by reading commands.second and
    // clearing reported.
    std::unique_ptr<OutputBackend> backend =
        make_output_backend(host, StreamErrorHandler{commands.first, reported});

    explicit BackendRig(std::vector<FakeDeviceSpec> devices = {}) {
        host->set_devices(std::move(devices));
    }

    // With no arguments this asks for the default device, the automatic buffer and no particular
    // rate.
    auto open(std::optional<std::string> name = std::nullopt, std::uint8_t buffer = 0,
              std::optional<std::uint32_t> preferred = std::nullopt) {
        return backend->open_output_device(name, buffer, preferred);
    }
};

// The order of configs matters: where several ranges hold the chosen rate, the first one supplies
// the buffer limits.
FakeDeviceSpec device(std::string name, std::vector<OutputConfigRange> configs,
                      bool is_default = false) {
    FakeDeviceSpec spec;
    spec.name = std::move(name);
    spec.configs = std::move(configs);
    spec.is_default = is_default;
    return spec;
}

TEST(OutputBackend, RateChoice) {
    // default_rate is what the device reports as its own default; preferred is what the caller
    // asks for. Either may be absent.
    struct Row {
        const char* why;
        std::vector<OutputConfigRange> configs;
        std::optional<std::uint32_t> default_rate;
        std::optional<std::uint32_t> preferred;
        std::uint32_t expected;
    };
    // Together the rows fix the order of choice: the preferred rate, 48000, 44100, the device's
    // default rate, then the smallest minimum, with each rate taken only if a stereo float range
    // holds it. For 88200 to 96000, a default of 96000 is taken, but one of 192000 lies outside
    // and the result is 88200.
    const std::vector<Row> rows = {
        {"48000 wins over 44100",
         {stereo_float_config(44100, 44100), stereo_float_config(48000, 48000)},
         {},
         {},
         48000},
        {"44100 wins over 96000",
         {stereo_float_config(44100, 44100), stereo_float_config(96000, 96000)},
         {},
         {},
         44100},
        {"neither: the smallest minimum", {stereo_float_config(88200, 96000)}, {}, {}, 88200},
        {"neither: the default rate when a range holds it",
         {stereo_float_config(88200, 96000)},
         96000,
         {},
         96000},
        {"a default rate outside every range is passed over",
         {stereo_float_config(88200, 96000)},
         192000,
         {},
         88200},
        {"a preferred rate some range holds comes first",
         {stereo_float_config(8000, 192000)},
         {},
         96000,
         96000},
        {"a preferred rate no range holds is passed over",
         {stereo_float_config(8000, 50000)},
         {},
         96000,
         48000},
        {"only the stereo float ranges count",
         {OutputConfigRange{2, SampleFormat::I16, {48000, 48000}, {}},
          OutputConfigRange{1, SampleFormat::F32, {48000, 48000}, {}},
          stereo_float_config(96000, 96000)},
         {},
         {},
         96000},
        {"a range holding 48000 inside it",
         {stereo_float_config(32000, 64000), stereo_float_config(44100, 44100)},
         {},
         {},
         48000},
    };
    for (const auto& row : rows) {
        auto spec = device("Speakers", row.configs, true);
        spec.default_rate = row.default_rate;
        BackendRig rig({spec});
        auto opened = rig.open(std::nullopt, 0, row.preferred);
        ASSERT_TRUE(opened.has_value()) << row.why;
        EXPECT_EQ(opened->device.sample_rate(), row.expected) << row.why;
        EXPECT_EQ(opened->name, "Speakers");
    }
}

TEST(OutputBackend, NoStereoFloatConfigurationIsRefused) {
    // In the second row one range is stereo but not float and the other is float but not stereo;
    // the two must not be combined into a match.
    const std::vector<std::vector<OutputConfigRange>> rows = {
        {},
        {OutputConfigRange{2, SampleFormat::I16, {44100, 48000}, {}},
         OutputConfigRange{1, SampleFormat::F32, {44100, 48000}, {}}},
        {stereo_float_config(1, 1)},  // a ring of no samples
    };
    for (const auto& configs : rows) {
        BackendRig rig({device("Speakers", configs, true)});
        auto opened = rig.open();
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().index(), 3u) << "NoCompatibleConfig";
    }
}

TEST(OutputBackend, BufferChoice) {
    struct Row {
        const char* why;
        std::uint8_t index;
        std::uint32_t rate;
        std::optional<BufferRange> range;
        std::optional<std::uint32_t> expected;  // none = the library's default
    };
    // Indices 1 to 4 mean 20, 50, 100 and 200 ms, turned into frames at the opened rate and then
    // clamped to the device's range. Index 2 at 48000 Hz is 48000 * 50 / 1000 = 2400 frames, which
    // becomes 1024 in 128 to 1024 and 4096 in 4096 to 8192.
    const std::vector<Row> rows = {
        {"50 ms = 2400 frames clamped down to the maximum", 2, 48000, BufferRange{128, 1024}, 1024},
        {"50 ms clamped up to the minimum", 2, 48000, BufferRange{4096, 8192}, 4096},
        {"20 ms inside the range", 1, 48000, BufferRange{64, 100000}, 960},
        {"100 ms at 44100 rounds down", 3, 44100, BufferRange{64, 100000}, 4410},
        {"200 ms", 4, 48000, BufferRange{64, 100000}, 9600},
        {"auto is always the library's default", 0, 48000, BufferRange{64, 100000}, {}},
        {"an unknown index is the library's default", 9, 48000, BufferRange{64, 100000}, {}},
        {"no reported range: the library's default", 2, 48000, {}, {}},
        {"an inverted range cannot clamp: the library's default",
         2,
         48000,
         BufferRange{2048, 1024},
         {}},
    };
    for (const auto& row : rows) {
        // Minimum and maximum rate are equal, so the rate choice has one outcome and the frame
        // count depends on the row alone.
        BackendRig rig(
            {device("Speakers", {stereo_float_config(row.rate, row.rate, row.range)}, true)});
        auto opened = rig.open(std::nullopt, row.index);
        ASSERT_TRUE(opened.has_value()) << row.why;
        if (row.expected) {
            EXPECT_EQ(opened->device.buffer_choice(), BufferChoice::Fixed) << row.why;
            EXPECT_EQ(opened->device.fixed_buffer_frames(), *row.expected) << row.why;
        } else {
            EXPECT_EQ(opened->device.buffer_choice(), BufferChoice::LibraryDefault) << row.why;
        }
    }
}

TEST(OutputBackend, TheBufferComesFromTheFirstConfigurationHoldingTheRate) {
    // The rate chosen is 48000, held by the second and third ranges. Index 1 asks for 960 frames:
    // the second range raises that to 4096, while the first or third would cut it to 128, so the
    // result shows which range was used.
    BackendRig rig({device("Speakers",
                           {stereo_float_config(96000, 96000, BufferRange{64, 128}),
                            stereo_float_config(48000, 48000, BufferRange{4096, 8192}),
                            stereo_float_config(44100, 48000, BufferRange{64, 128})},
                           true)});
    auto opened = rig.open(std::nullopt, 1);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->device.fixed_buffer_frames(), 4096u);
}

TEST(OutputBackend, DeviceChoice) {
    auto unreadable = device("Broken", {stereo_float_config(48000, 48000)});
    // Placed first in the list, so the search by name has to pass over a device whose name can't
    // be read and carry on.
    unreadable.name_fails = true;
    // The two devices named USB DAC have different rates, so the opened rate tells which of them
    // was taken.
    BackendRig rig({unreadable, device("USB DAC", {stereo_float_config(96000, 96000)}),
                    device("Speakers", {stereo_float_config(48000, 48000)}, true),
                    device("USB DAC", {stereo_float_config(44100, 44100)})});

    auto by_name = rig.open("USB DAC");
    ASSERT_TRUE(by_name.has_value());
    EXPECT_EQ(by_name->name, "USB DAC");
    EXPECT_EQ(by_name->device.sample_rate(), 96000u) << "the first device of that name";

    auto by_default = rig.open();
    ASSERT_TRUE(by_default.has_value());
    EXPECT_EQ(by_default->name, "Speakers");

    auto missing = rig.open("usb dac");
    ASSERT_FALSE(missing.has_value());
    ASSERT_EQ(missing.error().index(), 1u) << "NoSuchDevice: names match byte for byte";
    EXPECT_EQ(std::get<audio_errors::NoSuchDevice>(missing.error().value()).name, "usb dac");
}

TEST(OutputBackend, DeviceFailures) {
    {
        BackendRig rig({device("Speakers", {stereo_float_config(48000, 48000)})});
        auto opened = rig.open();
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().index(), 0u) << "no default device: NoOutputDevice";
    }
    {
        BackendRig rig({device("Speakers", {stereo_float_config(48000, 48000)}, true)});
        // The device is there and its name matches, but it can't be listed. The error is index 0,
        // not the index 1 of a name that was looked for and not found.
        rig.host->set_enumeration_fails(true);
        auto opened = rig.open("Speakers");
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().index(), 0u) << "enumeration failed: NoOutputDevice";
    }
    {
        auto spec = device("Speakers", {stereo_float_config(48000, 48000)}, true);
        // A failed query is kept apart from a successful one that finds nothing usable: index 2
        // here, index 3 in the refusal test above.
        spec.configs_fail = true;
        BackendRig rig({spec});
        auto opened = rig.open();
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().index(), 2u) << "QueryConfigs";
    }
    {
        auto spec = device("Speakers", {stereo_float_config(48000, 48000)}, true);
        // The default device isn't found by its name, so an unreadable name costs nothing but the
        // name, which comes back empty.
        spec.name_fails = true;
        BackendRig rig({spec});
        auto opened = rig.open();
        ASSERT_TRUE(opened.has_value()) << "a default device whose name cannot be read still opens";
        EXPECT_EQ(opened->name, "");
    }
}

// A stream over a fresh ring, as the output opening builds it.
struct Playing {
    // Declared first and so destroyed last: the opened device goes before the host and backend it
    // came from.
    BackendRig rig;
    std::shared_ptr<OutputShared> shared = std::make_shared<OutputShared>();
    std::optional<RingProducer> producer;
    std::optional<OpenedDevice> opened;
    // Shared with the fake host's stream, so tests can still question it after the device has
    // dropped it.
    std::shared_ptr<FakeStream> stream;

    // The range of 64 to 8192 frames leaves the 20 to 100 ms choices unclamped at 48000 Hz; index
    // 3 gives 4800.
    explicit Playing(std::uint8_t buffer_index = 0)
        : rig({device("Speakers", {stereo_float_config(48000, 48000, BufferRange{64, 8192})},
                      true)}) {
        auto device = rig.open(std::nullopt, buffer_index);
        EXPECT_TRUE(device.has_value());
        opened.emplace(std::move(*device));
        const std::uint32_t rate = opened->device.sample_rate();
        // Stored before the stream is built, since building also starts it and the record should
        // hold the rate by then.
        shared->sample_rate = rate;
        // The consumer end moves into the callback's state; the producer end stays here, so the
        // test takes the decode thread's place in filling the ring.
        auto [p, c] = make_sample_ring(rate);
        producer.emplace(std::move(p));
        auto hook = opened->device.build_stream(CallbackState(std::move(c), shared, rate));
        EXPECT_TRUE(hook.has_value());
        // There are two layers: the outer result says whether building worked, and the optional
        // inside it says whether there is a hook.
        EXPECT_FALSE(hook->has_value()) << "the system output supplies no hook";
        stream = rig.host->last_stream();
    }
};

TEST(OutputStream, BuildsAndStartsWithTheChosenConfiguration) {
    Playing auto_buffer;
    ASSERT_TRUE(auto_buffer.stream);
    EXPECT_TRUE(auto_buffer.stream->running());
    EXPECT_TRUE(auto_buffer.opened->device.has_stream());
    // The fields are channels, rate and buffer frames; an empty last field leaves the buffer size
    // to the library.
    EXPECT_EQ(auto_buffer.stream->config(), (StreamConfig{2, 48000, std::nullopt}));

    Playing fixed(3);
    EXPECT_EQ(fixed.stream->config(), (StreamConfig{2, 48000, 4800}));

    // Building again drops the stream kept before.
    auto [p, c] = make_sample_ring(48000);
    ASSERT_TRUE(
        fixed.opened->device.build_stream(CallbackState(std::move(c), fixed.shared, 48000)));
    // fixed.stream still points at the first stream, which is why the replacement is fetched from
    // the host again.
    EXPECT_TRUE(fixed.stream->dropped());
    EXPECT_TRUE(fixed.rig.host->last_stream()->running());

    // Dropping the device drops its stream.
    auto live = fixed.rig.host->last_stream();
    fixed.opened.reset();
    EXPECT_TRUE(live->dropped());
    // Rendering a dropped stream gives no samples at all, not a block of silence, which shows that
    // the callback is no longer run.
    EXPECT_TRUE(live->render(16).empty());
}

TEST(OutputStream, BuildAndStartFailures) {
    // Each pass turns on exactly one of the two failures, so the error index, 4 or 5, can be
    // traced to its step.
    for (const bool build_fails : {true, false}) {
        auto spec = device("Speakers", {stereo_float_config(48000, 48000)}, true);
        spec.build_fails = build_fails;
        spec.start_fails = !build_fails;
        BackendRig rig({spec});
        auto opened = rig.open();
        ASSERT_TRUE(opened.has_value());
        auto [p, c] = make_sample_ring(48000);
        auto built = opened->device.build_stream(
            CallbackState(std::move(c), std::make_shared<OutputShared>(), 48000));
        ASSERT_FALSE(built.has_value());
        EXPECT_EQ(built.error().index(), build_fails ? 4u : 5u) << "BuildStream / StartStream";
        // A stream that failed must not be kept, or the device would claim to have one that
        // doesn't play.
        EXPECT_FALSE(opened->device.has_stream());
        if (!build_fails) {
            // Checked only for a failed start, because a failed build leaves no stream to look at.
            EXPECT_TRUE(rig.host->last_stream()->dropped()) << "the stream just built is dropped";
        }
    }
}

TEST(OutputStream, UnityGainIsBitExact) {
    Playing p;
    p.shared->paused = 0;
    // A fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> in(2 * 3000);
    for (float& x : in) {
        x = sample(random);
    }
    // push returns how many samples it took. A partial push would make the comparison below fail
    // for the wrong reason, so this stops the test first.
    ASSERT_EQ(p.producer->push(in), in.size());
    std::vector<float> out;
    // Three blocks of 1000 frames use up exactly the 3000 pushed; one more would be an underrun
    // and spoil the count of 0.
    for (int i = 0; i < 3; ++i) {
        const auto block = p.stream->render(1000);
        out.insert(out.end(), block.begin(), block.end());
    }
    // Compared without tolerance: at gain 1 the samples must come out unchanged, not just close.
    EXPECT_EQ(out, in);
    EXPECT_EQ(p.shared->frames_played.load(), 3000u);
    EXPECT_EQ(p.shared->underruns.load(), 0u);
}

TEST(OutputStream, FadeLimitedPauseStopsWhereTheGainReachesZero) {
    Playing p;
    p.shared->paused = 0;
    // A constant 0.5 makes the gain readable from the output: each sample is half the gain applied
    // to its frame.
    ASSERT_EQ(p.producer->push(std::vector<float>(2 * 1000, 0.5f)), 2000u);
    // A NaN start makes the ramp begin at the gain in force, here 1, so there is no jump. It falls
    // to 0 over 64 frames, and the last argument asks for a pause once it is done.
    publish_gain_ramp(p.shared->fade, std::numeric_limits<float>::quiet_NaN(), 0.0f, 64, true);

    const auto out = p.stream->render(256);
    // Steps of 1/64 from 1: 64 frames are played, the last at gain 1/64, then silence.
    for (std::size_t frame = 0; frame < 256; ++frame) {
        // Frame 0 plays at gain 1 and gives 0.5, frame 32 at gain 1/2 gives 0.25, and frame 63 at
        // gain 1/64 gives 0.0078125. From frame 64 on the output is 0.
        const float expected =
            frame < 64 ? 0.5f * (1.0f - static_cast<float>(frame) / 64.0f) : 0.0f;
        ASSERT_FLOAT_EQ(out[2 * frame], expected) << frame;
        ASSERT_FLOAT_EQ(out[2 * frame + 1], expected) << frame;
    }
    // The callback sets this itself when the ramp ends, in the middle of the block. Only the 64
    // frames before that count as played, though 256 were asked for.
    EXPECT_EQ(p.shared->paused.load(), 1u);
    EXPECT_EQ(p.shared->frames_played.load(), 64u);
    EXPECT_EQ(p.shared->underruns.load(), 0u) << "the silence after the fade is not an underrun";
    // The callback reports the generation of the ramp it applied, so the side that posted it can
    // tell that it took effect.
    EXPECT_EQ(p.shared->fade.applied_generation.load(), p.shared->fade.generation.load());

    // Paused: silence, nothing read; the rest stays in the ring for the resume.
    const auto silent = p.stream->render(256);
    EXPECT_TRUE(std::ranges::all_of(silent, [](float x) { return x == 0.0f; }));
    EXPECT_EQ(p.shared->frames_played.load(), 64u);
    p.shared->paused = 0;
    // A ramp of length 0 sets the gain at once. The fade left it at 0, so clearing paused alone
    // would not bring the sound back.
    publish_gain_ramp(p.shared->fade, 1.0f, 1.0f, 0, false);
    const auto resumed = p.stream->render(8);
    // Eight frames are 16 samples at full level, taken from the 936 frames the fade left in the
    // ring.
    EXPECT_EQ(resumed, std::vector<float>(16, 0.5f));
}

TEST(OutputStream, EmptyRingCountsOneUnderrunPerCall) {
    Playing p;
    p.shared->paused = 0;
    // An old value that the callback must replace: with nothing buffered the latency is 0.
    p.shared->latency_frames = 500;
    const auto out = p.stream->render(480);
    EXPECT_TRUE(std::ranges::all_of(out, [](float x) { return x == 0.0f; }));
    // The whole block of 480 frames is missing, yet it adds 1: underruns count calls, not frames.
    EXPECT_EQ(p.shared->underruns.load(), 1u);
    EXPECT_EQ(p.shared->latency_frames.load(), 0u);
    EXPECT_EQ(p.shared->frames_played.load(), 0u);
}

TEST(OutputStream, StreamErrorSendsOneCommandUntilTheEngineClearsTheFlag) {
    testing::ScopedRecordingSink sink;
    Playing p;
    p.stream->fail("device unplugged");
    EXPECT_FALSE(p.stream->running()) << "the render loop ends after an error";

    // The handler runs inside fail, so the command is already waiting and a receive that doesn't
    // block is enough.
    auto command = p.rig.commands.second.try_recv();
    ASSERT_TRUE(command.has_value());
    EXPECT_TRUE(std::holds_alternative<engine_commands::StreamError>(*command));
    EXPECT_TRUE(p.rig.reported->load());
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Error);
    EXPECT_EQ(records[0].fields.at(0).name, "error");
    EXPECT_EQ(std::get<std::string>(records[0].fields.at(0).value), "device unplugged");

    // A second stream failing before the engine handled the first: logged, no second command.
    auto [prod, cons] = make_sample_ring(48000);
    // The failed stream has ended, so another one is needed to raise a second error. The device
    // and its handler stay the same, and the flag is still set.
    ASSERT_TRUE(p.opened->device.build_stream(CallbackState(std::move(cons), p.shared, 48000)));
    p.rig.host->last_stream()->fail("again");
    // While reported is true the handler sends nothing, so a row of errors can't fill the engine's
    // channel with the same request.
    EXPECT_FALSE(p.rig.commands.second.try_recv().has_value());

    // Once cleared, the next error is reported again.
    p.rig.reported->store(false);
    auto [prod2, cons2] = make_sample_ring(48000);
    ASSERT_TRUE(p.opened->device.build_stream(CallbackState(std::move(cons2), p.shared, 48000)));
    p.rig.host->last_stream()->fail("once more");
    auto again = p.rig.commands.second.try_recv();
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(std::holds_alternative<engine_commands::StreamError>(*again));
}

TEST(OutputStream, StreamErrorAfterTheEngineIsGoneIsIgnored) {
    Playing p;
    // With the receiving end gone the handler's send has nowhere to go. It has to take that
    // quietly, and the flag is set all the same.
    p.rig.commands.second.reset();
    p.stream->fail("device unplugged");
    EXPECT_TRUE(p.rig.reported->load());
}

}  // namespace
}  // namespace zuno::audio::output
