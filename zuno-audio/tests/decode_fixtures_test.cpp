// Every supported codec, decoded through our reader and chain at its own rate, against
// FFmpeg's own decoding of the same file: frame count, reported duration and samples.
#include <gtest/gtest.h>

#include <memory>

#include <cmath>

#include "dsp/downmix.hpp"
#include "dsp/limiter.hpp"
#include "fixtures.hpp"

namespace zuno::audio {
namespace {

using testing::decode_file;
using testing::ffmpeg_f32;
using testing::FixtureDir;

// How a row is held against FFmpeg. Samples must match exactly in all four modes, over the length
// both decodes share: Prefix only drops the demand for equal frame counts, Opus has FFmpeg decode
// through libopus, and Surround folds FFmpeg's six channels to stereo before comparing.
enum class Compare { Exact, Prefix, Opus, Surround };

struct Row {
    const char* name;
    const char* make;  // shell command writing `file` from src.wav / s48.wav / s51.wav
    const char* file;
    std::uint64_t source_frames;  // the count a gapless decode must give; 0 = FFmpeg's own
    Compare compare;
    const char* reason;
    std::uint64_t duration_slack_ms = 0;  // allowed gap between the declared and decoded length
};

// Failures name the row and why it is there, not its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name << " (" << row.file << ": " << row.reason << ")";
}

const Row kRows[] = {
    {"flac", "flac -s -o a.flac src.wav", "a.flac", 44100, Compare::Exact, "lossless"},
    {"mp3", "lame --quiet src.wav a.mp3", "a.mp3", 44100, Compare::Exact,
     "LAME tag: delay and padding cut exactly once"},
    {"aac", "ffmpeg -nostdin -i src.wav -c:a aac -b:a 128k a.m4a", "a.m4a", 44100, Compare::Prefix,
     "edit list trims the priming; the declared length trims the tail FFmpeg leaves"},
    {"alac", "ffmpeg -nostdin -i src.wav -c:a alac a.m4a", "a.m4a", 44100, Compare::Exact,
     "lossless in MP4"},
    {"vorbis", "ffmpeg -nostdin -i src.wav -c:a libvorbis a.ogg", "a.ogg", 0, Compare::Exact,
     "FFmpeg's Vorbis decoding ends one short block (128 frames) before the last granule", 3},
    {"opus", "opusenc --quiet s48.wav a.opus", "a.opus", 48000, Compare::Opus,
     "our adapter: pre-skip and end trim, against libopus"},
    {"wav16", "cp src.wav a.wav", "a.wav", 44100, Compare::Exact, "PCM 16-bit"},
    {"wav24", "ffmpeg -nostdin -i src.wav -c:a pcm_s24le a.wav", "a.wav", 44100, Compare::Exact,
     "PCM 24-bit"},
    {"wavfloat", "ffmpeg -nostdin -i src.wav -c:a pcm_f32le a.wav", "a.wav", 44100, Compare::Exact,
     "float"},
    {"alaw", "ffmpeg -nostdin -i src.wav -c:a pcm_alaw a.wav", "a.wav", 44100, Compare::Exact,
     "A-law"},
    {"mulaw", "ffmpeg -nostdin -i src.wav -c:a pcm_mulaw a.wav", "a.wav", 44100, Compare::Exact,
     "µ-law"},
    {"ima_adpcm", "ffmpeg -nostdin -i src.wav -c:a adpcm_ima_wav a.wav", "a.wav", 0, Compare::Exact,
     "IMA ADPCM: whole blocks"},
    {"ms_adpcm", "ffmpeg -nostdin -i src.wav -c:a adpcm_ms a.wav", "a.wav", 0, Compare::Exact,
     "MS ADPCM: whole blocks"},
    {"flac51", "flac -s --channel-map=none -o a.flac s51.wav || flac -s -o a.flac s51.wav",
     "a.flac", 44100, Compare::Surround, "5.1 folded by the matrix, limited for its headroom"},
};

// The directory is static because gtest builds a new fixture object for each row; the rows share
// it and keep apart by subdirectory.
class DecodeFixture : public ::testing::TestWithParam<Row> {
  protected:
    static void SetUpTestSuite() { dir_ = std::make_unique<FixtureDir>(); }
    static void TearDownTestSuite() { dir_.reset(); }
    static inline std::unique_ptr<FixtureDir> dir_;
};

TEST_P(DecodeFixture, MatchesFfmpeg) {
    const Row& row = GetParam();
    SCOPED_TRACE(row.reason);
    const std::string sub = row.name;
    // The source is picked by the file name found in the make command, so a row naming neither
    // s48.wav nor s51.wav gets the 44.1 kHz stereo one. Each source lasts one second, hence the
    // 44100 and 48000 in the table.
    const std::string source =
        std::string(row.make).find("s48.wav") != std::string::npos
            ? "sox -n -b 16 -r 48000 -c 2 s48.wav synth 1 sine 440 sine 660 gain -3"
        : std::string(row.make).find("s51.wav") != std::string::npos
            ? "sox -n -b 16 -r 44100 -c 6 s51.wav synth 1 sine 300 sine 400 sine 500 "
              "sine 600 sine 700 sine 800 gain -1"
            : "sox -n -b 16 -r 44100 -c 2 src.wav synth 1 sine 440 sine 660 gain -3";
    // Rows reuse output names such as a.wav and a.m4a, so each one works in a directory named
    // after it.
    ASSERT_TRUE(
        dir_->run("mkdir -p " + sub + " && cd " + sub + " && " + source + " && " + row.make))
        << row.make;
    const auto file = dir_->path(sub + "/" + row.file);
    const auto ours = decode_file(file);
    // The streamed message is evaluated only on failure, when the error is there to dereference.
    ASSERT_FALSE(ours.error.has_value()) << audio_error_debug(*ours.error);
    // Our decode is interleaved stereo even for the 5.1 row, while the reference keeps its six
    // channels.
    const std::uint64_t frames = ours.samples.size() / 2;

    const bool surround = row.compare == Compare::Surround;
    const auto reference = ffmpeg_f32(file, row.compare == Compare::Opus ? "-c:a libopus" : "");
    const std::size_t ref_channels = surround ? 6 : 2;
    const std::uint64_t ref_frames = reference.size() / ref_channels;
    // A zero count makes FFmpeg's the expected one, as for Vorbis and the two block ADPCM formats.
    const std::uint64_t expected = row.source_frames ? row.source_frames : ref_frames;
    EXPECT_EQ(frames, expected);
    if (row.compare != Compare::Prefix) {
        EXPECT_EQ(frames, ref_frames) << "FFmpeg's own decoded count";
    }
    const auto rate = ours.source_rate;
    // Rounded to the nearest millisecond: 43972 frames at 44100 Hz (128 short of a second) give
    // 997, so a declared 1000 ms just fits a slack of 3.
    const std::uint64_t decoded_ms = (frames * 1000 + rate / 2) / rate;
    EXPECT_LE(ours.duration_ms, decoded_ms + row.duration_slack_ms) << "duration equals the decode";
    // The slack works one way only: a declared length may exceed the decoded one, never fall below
    // it.
    EXPECT_GE(ours.duration_ms, decoded_ms);

    // Counted rather than asserted per sample, so a broken codec reports one number instead of
    // thousands of failures.
    std::size_t mismatches = 0;
    if (surround) {
        TrackSpec spec;
        spec.path = file;
        // Opened a second time only to learn the channel mask, from which the expected matrix is
        // built.
        auto opened = decode::open_track_decoder(rate, 1, {}, spec, 0);
        ASSERT_TRUE(opened.has_value());
        const auto plan = dsp::downmix_plan(opened->decoder.chain.channel_mask);
        // Must stop the test here, since std::get below throws if the plan holds another
        // alternative.
        ASSERT_EQ(plan.index(), 2u) << "a matrix plan for six channels";
        const auto& m = std::get<dsp::MatrixPlan>(plan).coefficients;
        for (std::uint64_t f = 0; f < std::min(frames, ref_frames); ++f) {
            float l = 0.0f, r = 0.0f;
            // Summed in channel order and in float: the comparison is exact, and another order or
            // precision could round differently.
            for (std::size_t c = 0; c < 6; ++c) {
                l += m[c].first * reference[f * 6 + c];
                r += m[c].second * reference[f * 6 + c];
            }
            // Limit first, then sanitize, on the folded sum and not on the single channels.
            l = dsp::sanitize_sample(dsp::soft_limit(l));
            r = dsp::sanitize_sample(dsp::soft_limit(r));
            mismatches += (l != ours.samples[2 * f]) + (r != ours.samples[2 * f + 1]);
        }
    } else {
        // For Prefix this leaves out the tail that only FFmpeg's decode has.
        const std::size_t n = std::min(ours.samples.size(), reference.size());
        for (std::size_t i = 0; i < n; ++i) {
            // The chain clamps to −1..1 (AAC overshoots full scale).
            mismatches += ours.samples[i] != dsp::sanitize_sample(reference[i]);
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Codecs, DecodeFixture, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuno::audio
