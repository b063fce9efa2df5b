// Opening tracks: recognised by content, the stream and rate rules, durations, ranges,
// damaged files, and a lossless file split in two.
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.hpp"

namespace zuno::audio::decode {
namespace {

using audio::testing::decode_file;
using audio::testing::FixtureDir;

// The tests build their input with command-line tools, starting from this one second of 16-bit
// stereo, which is 44100 frames. Most decode the result in one go with decode_file and check the
// error, duration or samples, while the seek test drives an open decoder chunk by chunk. Samples
// are interleaved stereo, so a frame count is the sample count halved. Lossless files allow exact
// comparison of floats.
constexpr const char* kSource =
    "sox -n -b 16 -r 44100 -c 2 src.wav synth 1 sine 440 sine 660 gain -3";

class TrackOpen : public ::testing::Test {
  protected:
    FixtureDir dir;
    // The source is made first on every call, so `command` can read src.wav, and a failure there
    // stops the rest. EXPECT is used because the ASSERT macros return without a value, which a
    // function returning a path cannot do.
    std::filesystem::path make(const std::string& command, const std::string& file) {
        EXPECT_TRUE(dir.run(std::string(kSource) + " && " + command)) << command;
        return dir.path(file);
    }
};

TEST_F(TrackOpen, RecognisedByContentAndStreamRules) {
    struct Case {
        const char* make;
        const char* file;
        std::optional<std::size_t> error;  // AudioError index, or frames expected below
        std::uint64_t frames;
        const char* reason;
    };
    // The error numbers are positions in AudioError, so reordering its alternatives changes what
    // these rows expect. The last row's command, true, creates nothing, which leaves the path
    // missing. A plain blocking open of the FIFO for reading would wait for a writer and hang the
    // test.
    const Case cases[] = {
        {"flac -s -o a.mp3 src.wav", "a.mp3", std::nullopt, 44100,
         "a FLAC named .mp3 opens as FLAC"},
        {"lame --quiet --add-id3v2 --tt Title src.wav t.mp3", "t.mp3", std::nullopt, 44100,
         "an ID3v2 tag in front of MPEG audio is read past"},
        {"ffmpeg -nostdin -f lavfi -i testsrc=d=1:s=32x32:r=5 -i src.wav -map 0:v -map 1:a -c:v "
         "mjpeg "
         "-c:a flac v.mkv",
         "v.mkv", std::nullopt, 44100, "a video first stream is skipped for the audio one"},
        {"ffmpeg -nostdin -f lavfi -i testsrc=d=1:s=32x32:r=5 -c:v mjpeg only.mkv", "only.mkv", 9,
         0, "no audio stream: NoSupportedTrack"},
        {"sox -n -r 4000 -b 16 -c 1 r4k.wav synth 0.1 sine 300", "r4k.wav", 9, 0,
         "4000 Hz is below the supported rates"},
        {"sox -n -r 1000000 -b 16 -c 1 r1m.wav synth 0.01 sine 300", "r1m.wav", 9, 0,
         "1 MHz is above the supported rates"},
        {"head -c 3000 /dev/urandom > noise.bin", "noise.bin", 8, 0,
         "no container recognised: Probe"},
        {"mkdir folder.flac", "folder.flac", 7, 0, "a folder is refused by the checked open"},
        {"mkfifo pipe.wav", "pipe.wav", 7, 0, "a FIFO is refused without blocking"},
        {"true", "missing.flac", 7, 0, "a missing file: OpenFile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto d = decode_file(make(c.make, c.file));
        if (c.error) {
            ASSERT_TRUE(d.error.has_value());
            EXPECT_EQ(d.error->index(), *c.error) << audio_error_debug(*d.error);
        } else {
            ASSERT_FALSE(d.error.has_value()) << audio_error_debug(*d.error);
            // The count is exact for the MP3 row too, so the delay and padding that the encoder
            // adds must have been trimmed away.
            EXPECT_EQ(d.samples.size() / 2, c.frames);
        }
    }
}

TEST_F(TrackOpen, OpenFileNamesThePathOnly) {
    const auto d = decode_file(dir.path("missing.flac"));
    ASSERT_TRUE(d.error.has_value());
    EXPECT_EQ(audio_error_text(*d.error),
              "Could not open file: " + dir.path("missing.flac").string());
    // The shown text carries only the path; the system's reason, ENOENT, stays available in the
    // error's source.
    const auto* open = d.error->get_if<audio_errors::OpenFile>();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->source.code, ENOENT);
}

TEST_F(TrackOpen, DurationRoundsToTheNearestMillisecond) {
    const auto file =
        make("sox -r 44100 -c 2 -n -b 16 f1001.wav synth 1001s sine 440", "f1001.wav");
    const auto d = decode_file(file);
    ASSERT_FALSE(d.error.has_value());
    // Cutting off the fraction instead of rounding would give 22.
    EXPECT_EQ(d.duration_ms, 23u) << "1001 frames are 22.7 ms";
    EXPECT_EQ(d.samples.size() / 2, 1001u);
}

TEST_F(TrackOpen, RangeRules) {
    const auto file = make("flac -s -o a.flac src.wav", "a.flac");
    struct Case {
        std::uint32_t device_rate;
        std::pair<std::uint64_t, std::uint64_t> range;
        bool fails;
        std::uint64_t duration_ms;
        std::uint64_t frames;
        const char* reason;
    };
    // Ranges are in milliseconds of a file 1000 ms long, and frames are counted at the device
    // rate. An end of 99999 is clipped to 1000, so 500 ms remain, or 22050 frames at 44100. The
    // same 500 ms converted to 48000 are 24000 frames. The reported duration is that of the
    // clipped range, not of the file.
    const Case cases[] = {
        {44100, {30000, 20000}, true, 0, 0, "end before start: SeekFailed"},
        {44100, {1500, 2000}, true, 0, 0, "starts past the file's end: empty after clipping"},
        {44100, {500, 99999}, false, 500, 22050, "an end past the file is clipped to it"},
        {44100, {250, 750}, false, 500, 22050, "a range inside the file, no converter"},
        {8000, {0, 1}, false, 1, 8, "1 ms at 8 kHz gets a budget of 8 frames"},
        {48000, {250, 750}, false, 500, 24000, "converted: the budget in device frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto d = decode_file(file, c.device_rate, c.range);
        if (c.fails) {
            ASSERT_TRUE(d.error.has_value());
            EXPECT_TRUE(d.error->is<audio_errors::SeekFailed>()) << audio_error_debug(*d.error);
            continue;
        }
        ASSERT_FALSE(d.error.has_value()) << audio_error_debug(*d.error);
        EXPECT_EQ(d.duration_ms, c.duration_ms);
        EXPECT_EQ(d.samples.size() / 2, c.frames);
    }
}

TEST_F(TrackOpen, RangeStartsOnTheExactFrame) {
    // A lossless range at the source rate gives the file's samples from the start frame on.
    const auto file = make("flac -s -o a.flac src.wav", "a.flac");
    const auto whole = decode_file(file);
    const auto part = decode_file(file, 44100, std::pair<std::uint64_t, std::uint64_t>{250, 500});
    ASSERT_FALSE(whole.error || part.error);
    ASSERT_EQ(part.samples.size(), 2u * 11025);
    // 250 ms at 44100 are 11025 frames, and two channels double that into a sample index. The part
    // is equally long because it covers another 250 ms.
    const std::size_t first = 2 * 11025;
    for (std::size_t i = 0; i < part.samples.size(); ++i) {
        ASSERT_EQ(part.samples[i], whole.samples[first + i]) << i;
    }
}

TEST_F(TrackOpen, SplitLosslessFileJoinsBackSampleForSample) {
    // The cut at 12345 is no multiple of 4096, a common FLAC block size (3 * 4096 + 57), so the
    // first file ends within a block. Padding or a lost sample at either edge would shift the
    // joined vector and break the equality.
    ASSERT_TRUE(dir.run(
        std::string(kSource) +
        " && sox src.wav a.wav trim 0 12345s && sox src.wav b.wav trim 12345s"
        " && flac -s -o a.flac a.wav && flac -s -o b.flac b.wav && flac -s -o all.flac src.wav"));
    const auto a = decode_file(dir.path("a.flac"));
    const auto b = decode_file(dir.path("b.flac"));
    const auto all = decode_file(dir.path("all.flac"));
    ASSERT_FALSE(a.error || b.error || all.error);
    std::vector<float> joined = a.samples;
    joined.insert(joined.end(), b.samples.begin(), b.samples.end());
    EXPECT_EQ(a.samples.size() / 2, 12345u);
    EXPECT_EQ(joined, all.samples);
}

TEST_F(TrackOpen, DamagedFiles) {
    ASSERT_TRUE(dir.run(std::string(kSource) + " && lame --quiet src.wav c.mp3"));
    const auto original = dir.path("c.mp3");
    std::vector<char> bytes;
    {
        std::ifstream in(original, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 4000u);
    {
        // The inner scope closes the stream, so all bytes are written out before the decoder opens
        // the file.
        std::ofstream out(dir.path("trunc.mp3"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    {
        std::vector<char> bad = bytes;
        for (std::size_t i = bad.size() / 3; i < bad.size() / 3 + 3000; i += 7) {
            // The change never maps a byte to itself: the difference, 30 times the byte plus 17,
            // is odd and so cannot be 0 modulo 256. Every seventh byte over a span of 3000 is
            // damaged, starting a third of the way in.
            bad[i] = static_cast<char>(bad[i] * 31 + 17);
        }
        std::ofstream out(dir.path("bad.mp3"), std::ios::binary);
        out.write(bad.data(), static_cast<std::streamsize>(bad.size()));
    }
    const auto truncated = decode_file(dir.path("trunc.mp3"));
    ASSERT_FALSE(truncated.error.has_value()) << "a truncated file ends normally";
    // Half the bytes should hold very roughly half the frames, so the bounds are loose and only
    // rule out an early stop or a full-length result.
    EXPECT_GT(truncated.samples.size() / 2, 10000u);
    EXPECT_LT(truncated.samples.size() / 2, 44100u);

    const auto corrupt = decode_file(dir.path("bad.mp3"));
    ASSERT_FALSE(corrupt.error.has_value());
    EXPECT_GT(corrupt.skipped, 0u) << "corrupt packets are skipped and counted";
}

TEST_F(TrackOpen, SeekIsSampleAccurateAndClearsTheEnd) {
    const auto file = make("flac -s -o a.flac src.wav", "a.flac");
    const auto whole = decode_file(file);
    TrackSpec spec;
    spec.path = file;
    auto opened = open_track_decoder(44100, 1, {}, spec, 0);
    ASSERT_TRUE(opened.has_value());
    auto& track = opened->decoder;
    std::vector<float> chunk;
    while (!track.chain.ended) {
        ASSERT_TRUE(decode_track_chunk(track, chunk));
    }
    // The counters are set by hand to tell them apart after the seek: the total of skipped packets
    // must survive it, while the run of bad packets starts again from zero.
    track.counters.skipped_packets = 2;
    track.counters.bad_in_a_row = 7;
    const auto moved = seek_track_decoder(track, 0.5);
    ASSERT_EQ(moved.outcome, SeekOutcome::Done);
    EXPECT_FALSE(track.chain.ended) << "a seek after the end plays again";
    EXPECT_EQ(track.counters.skipped_packets, 2u);
    EXPECT_EQ(track.counters.bad_in_a_row, 0u);
    std::vector<float> after;
    while (!track.chain.ended) {
        ASSERT_TRUE(decode_track_chunk(track, chunk));
        after.insert(after.end(), chunk.begin(), chunk.end());
    }
    // Half a second into 44100 frames leaves 22050, so both the length and the samples show that
    // the seek landed on the exact frame.
    ASSERT_EQ(after.size(), 2u * 22050);
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i], whole.samples[2 * 22050 + i]) << i;
    }
    // Past the known end the reader refuses and the track stays where it was.
    EXPECT_EQ(seek_track_decoder(track, 5.0).outcome, SeekOutcome::Failed);
    // Before the start counts as the start.
    ASSERT_EQ(seek_track_decoder(track, -3.0).outcome, SeekOutcome::Done);
    // The chain had ended again in the loop above, so this chunk also shows that the clamped seek
    // restarted it.
    ASSERT_TRUE(decode_track_chunk(track, chunk));
    EXPECT_EQ(chunk.front(), whole.samples.front());
}

}  // namespace
}  // namespace zuno::audio::decode
