// Opening the engine's output over the test host (device fall-back, the shared record's reset,
// the two threads) and closing it: the stop order, a hung and a panicked thread.
// GCC 12 reports a false "may be used uninitialized" for the shared pointer inside a received
// analysis command once the channel's receive is inlined here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "output/engine_outputs.hpp"
#include "output/fake_audio_host.hpp"
#include "output/open_output.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::audio::output {
namespace {

using namespace std::chrono_literals;

// Exercises opening and closing the engine's output against a fake audio host, so no sound
// hardware is needed. The opening tests let open_output_and_workers start its own decode and
// analysis threads, then read back the shared record, the host's last stream and the log lines.
// The closing tests build the output by hand and supply threads of their own, which lets them
// answer, hang or throw as close_output stops them. The last test goes through the same steps by
// way of the engine's interface.
FakeDeviceSpec device(std::string name, std::uint32_t rate, bool is_default) {
    FakeDeviceSpec spec;
    spec.name = std::move(name);
    spec.configs = {stereo_float_config(rate, rate)};
    spec.is_default = is_default;
    return spec;
}

// The backend is built from the host, and members are initialised in declaration order, so host
// has to stay above backend. The stream-error handler does nothing, because the tests on this rig
// don't look at stream errors.
struct OpenRig {
    std::shared_ptr<FakeAudioHost> host = std::make_shared<FakeAudioHost>();
    std::shared_ptr<EngineShared> shared = std::make_shared<EngineShared>();
    std::unique_ptr<OutputBackend> backend = make_output_backend(host, [] {});

    OpenRig() {
        // The two rates differ so that a test can tell from the sample rate alone which device was
        // opened: 48000 for the default, 96000 for the other.
        host->set_devices({device("Speakers", 48000, true), device("USB DAC", 96000, false)});
    }
};

TEST(OpenOutput, OpensTheConfiguredDeviceAndResetsTheSharedRecord) {
    testing::ScopedRecordingSink sink;
    OpenRig rig;
    auto& out = *rig.shared->output;
    // Leftovers of an earlier output. The first three differ from what the reset must give (999
    // against 0, 5 against -1, 0 against 1), so the checks can't pass on untouched fields;
    // underruns and volume must come through unchanged.
    out.frames_played = 999;
    out.track_start = 5;
    out.paused = 0;
    out.underruns = 3;
    out.volume = 0.25f;

    auto opened = open_output_and_workers(*rig.backend, "USB DAC", 0, *rig.shared);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->device_name, "USB DAC");
    EXPECT_EQ(out.sample_rate.load(), 96000u);
    EXPECT_EQ(out.paused.load(), 1u) << "silent until the decode thread starts playing";
    EXPECT_EQ(out.frames_played.load(), 0u);
    EXPECT_EQ(out.track_start.load(), -1);
    EXPECT_EQ(out.underruns.load(), 3u) << "never reset";
    EXPECT_EQ(out.volume.load(), 0.25f) << "the engine's volume is kept";
    ASSERT_TRUE(opened->decode_worker && opened->analysis_worker);
    EXPECT_STREQ(opened->decode_worker->name, "zuno-decode");
    EXPECT_STREQ(opened->analysis_worker->name, "zuno-analysis");
    // The test's own shared pointer keeps the fake stream readable after close_output has let go
    // of it, which the dropped() check below relies on.
    auto stream = rig.host->last_stream();
    ASSERT_TRUE(stream && stream->running());
    EXPECT_EQ(stream->config().sample_rate, 96000u);
    EXPECT_TRUE(sink->records().empty());

    // The output is moved in, so opened must not be used after this call.
    close_output(*rig.shared, std::move(*opened));
    EXPECT_TRUE(stream->dropped());
    EXPECT_TRUE(sink->records().empty()) << "threads that end normally log nothing";
}

TEST(OpenOutput, AVanishedDeviceFallsBackToTheDefaultWithOneWarning) {
    testing::ScopedRecordingSink sink;
    OpenRig rig;
    // The rig has no device of this name, so the first attempt fails and the default is tried.
    auto opened = open_output_and_workers(*rig.backend, "Headphones", 0, *rig.shared);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->device_name, "Speakers");
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    EXPECT_EQ(records[0].message, "the chosen output device is not available; using the default");
    EXPECT_EQ(records[0].fields.at(0).name, "error");
    close_output(*rig.shared, std::move(*opened));
}

TEST(OpenOutput, FailuresAreReturned) {
    {
        OpenRig rig;
        // Replaces the rig's list with one that has no default device. The numbers compared with
        // index() are positions in the error variant, so reordering its alternatives breaks these
        // checks.
        rig.host->set_devices({device("USB DAC", 96000, false)});
        auto opened = open_output_and_workers(*rig.backend, std::nullopt, 0, *rig.shared);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().index(), 0u) << "no default device: NoOutputDevice";
    }
    {
        testing::ScopedRecordingSink sink;
        OpenRig rig;
        rig.host->set_devices({device("USB DAC", 96000, false)});
        // Both attempts fail here, in different ways: an unknown name alone would give
        // NoSuchDevice, index 1, while the missing default gives index 0.
        auto opened = open_output_and_workers(*rig.backend, "Headphones", 0, *rig.shared);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().index(), 0u) << "the default's error, not the configured one's";
    }
    {
        OpenRig rig;
        auto spec = device("Speakers", 48000, true);
        spec.start_fails = true;
        rig.host->set_devices({spec});
        auto opened = open_output_and_workers(*rig.backend, std::nullopt, 0, *rig.shared);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().index(), 5u) << "StartStream";
        // The stream was built before its start failed, so it exists and has to be dropped, not
        // kept half open.
        EXPECT_TRUE(rig.host->last_stream()->dropped());
    }
}

// A gate the test opens at its end, so that a thread left behind finishes on its own.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    // The flag is set under the mutex, so a waiter can't check it, miss the change and then sleep
    // through the notification.
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
    // The predicate covers a release that came before the wait, as well as spurious wake-ups: with
    // open already true it returns at once.
    void wait() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return open; });
    }
};

// An open output whose two threads are played by the test.
struct ScriptedOutput {
    // Members are destroyed in reverse order, so the output and its device go before the rig that
    // holds the host and backend.
    OpenRig rig;
    OpenOutput output;
    std::shared_ptr<FakeStream> stream;
    Receiver<DecoderCommand> decoder_side;

    ScriptedOutput() {
        // Goes to the backend directly, which opens the device without starting any worker
        // threads. The checks are EXPECT because gtest's ASSERT macros return from the function
        // and can't be used in a constructor.
        auto opened = rig.backend->open_output_device(std::nullopt, 0, std::nullopt);
        EXPECT_TRUE(opened.has_value());
        output.device_name = opened->name;
        output.device.emplace(std::move(opened->device));
        auto [p, c] = make_sample_ring(48000);
        EXPECT_TRUE(
            output.device->build_stream(CallbackState(std::move(c), rig.shared->output, 48000)));
        stream = rig.host->last_stream();
        auto [tx, rx] = make_channel<DecoderCommand>();
        output.decoder = std::move(tx);
        decoder_side = std::move(rx);
        auto [etx, erx] = make_channel<DecodeEvent>();
        output.decode_events = std::move(erx);
    }
};

TEST(CloseOutput, StopsDecodeThenAnalysisThenDropsTheStream) {
    testing::ScopedRecordingSink sink;
    ScriptedOutput s;
    // The list and its lock are captured by value as shared pointers, so they stay alive for as
    // long as either thread does.
    auto order = std::make_shared<std::vector<std::string>>();
    auto order_lock = std::make_shared<std::mutex>();
    auto note = [order, order_lock](std::string what) {
        std::lock_guard lock(*order_lock);
        order->push_back(std::move(what));
    };
    // Blocks until a command arrives and notes whether the stream was still running at that
    // moment. If the stream were dropped before the threads were stopped, the line would end in
    // "gone".
    auto decode = spawn_audio_thread("zuno-decode", [rx = s.decoder_side, stream = s.stream, note] {
        auto command = rx.recv();
        if (command && std::holds_alternative<decoder_commands::Shutdown>(*command)) {
            note(std::string("decode stop, stream ") + (stream->running() ? "running" : "gone"));
        }
    });
    // Reads from a clone of the receiver in the shared record, so the request is the one
    // close_output sends on the engine's own analysis channel.
    auto analysis = spawn_audio_thread("zuno-analysis", [rx = s.rig.shared->analysis_rx.clone(),
                                                         stream = s.stream, note] {
        auto command = rx.recv();
        if (command && std::holds_alternative<analysis_commands::Shutdown>(*command)) {
            note(std::string("analysis stop, stream ") + (stream->running() ? "running" : "gone"));
        }
    });
    ASSERT_TRUE(decode && analysis);
    s.output.decode_worker.emplace(std::move(*decode));
    s.output.analysis_worker.emplace(std::move(*analysis));

    close_output(*s.rig.shared, std::move(s.output));
    EXPECT_EQ(*order, (std::vector<std::string>{"decode stop, stream running",
                                                "analysis stop, stream running"}));
    EXPECT_TRUE(s.stream->dropped());
    EXPECT_TRUE(sink->records().empty());
}

TEST(CloseOutput, AHungDecodeThreadIsAbandonedAfterTwoSeconds) {
    testing::ScopedRecordingSink sink;
    ScriptedOutput s;
    auto gate = std::make_shared<Gate>();
    // This thread doesn't read its command channel, so a stop request goes unanswered and
    // close_output has to run into its time limit. No analysis worker is set, which closing must
    // also accept.
    auto decode = spawn_audio_thread("zuno-decode", [gate] { gate->wait(); });
    ASSERT_TRUE(decode);
    s.output.decode_worker.emplace(std::move(*decode));

    const auto start = std::chrono::steady_clock::now();
    close_output(*s.rig.shared, std::move(s.output));
    const auto waited = std::chrono::steady_clock::now() - start;
    // Released before the checks, so the abandoned thread can end even if an ASSERT below returns
    // early.
    gate->release();
    // A little under two seconds, to allow for timer slack. There is no upper bound, so a busy
    // machine doesn't fail the test.
    EXPECT_GE(waited, 1900ms);
    EXPECT_TRUE(s.stream->dropped()) << "the stream is dropped all the same";
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "audio thread did not stop in time");
    EXPECT_EQ(std::get<std::string>(records[0].fields.at(0).value), "zuno-decode");
}

TEST(CloseOutput, APanickedAnalysisThreadIsLoggedAndGetsNoStopRequest) {
    testing::ScopedRecordingSink sink;
    ScriptedOutput s;
    auto analysis =
        spawn_audio_thread("zuno-analysis", [] { throw std::runtime_error("bad window"); });
    ASSERT_TRUE(analysis);
    // Ended before the stop: its completion channel is closed.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    // Polls until the thread's completion channel closes, with a deadline so that a thread that
    // doesn't end can't hang the test. This must come before the move below, which empties
    // analysis.
    while (!analysis->done.is_disconnected() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    s.output.analysis_worker.emplace(std::move(*analysis));

    close_output(*s.rig.shared, std::move(s.output));
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Error);
    EXPECT_EQ(records[0].message, "audio thread panicked");
    EXPECT_EQ(std::get<std::string>(records[0].fields.at(0).value), "zuno-analysis");
    // A stop request left in the shared channel would end the next analysis thread at once.
    EXPECT_FALSE(s.rig.shared->analysis_rx.try_recv().has_value());
}

}  // namespace
}  // namespace zuno::audio::output

namespace zuno::audio::output {
namespace {

TEST(EngineOutputs, OpenAndCloseThroughTheEngineInterface) {
    testing::ScopedRecordingSink sink;
    OpenRig rig;
    auto errors = std::make_shared<std::atomic<int>>(0);
    // Two calls: the first binds the host and shared record, the second takes the engine's error
    // handler and gives the opener. The counter is a shared pointer because the handler keeps its
    // own copy.
    auto opener = make_engine_outputs(rig.host, rig.shared)([errors] { ++*errors; });
    auto output = opener->open("USB DAC", 0);
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ((*output)->device_name(), "USB DAC");
    EXPECT_TRUE((*output)->decoder()) << "the decode thread's command channel";
    auto stream = rig.host->last_stream();
    ASSERT_TRUE(stream && stream->running());

    // The handler has run by the time fail returns, so the counter can be read at once without
    // waiting.
    stream->fail("unplugged");
    EXPECT_EQ(errors->load(), 1) << "stream errors reach the engine's handler";

    (*output)->close();
    EXPECT_TRUE(stream->dropped());
    (*output)->close();  // a second close does nothing
    // Destroys the output object after it was closed. The single log line expected below shows
    // that neither the repeated close nor this destruction logs anything more.
    output->reset();
    EXPECT_EQ(sink->records().size(), 1u) << "only the stream error's line";
}

}  // namespace
}  // namespace zuno::audio::output
