// The converter in its three qualities at 44.1 → 48 kHz, through the sample chain.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chain/track_chain.hpp"
#include "dsp/resampler.hpp"
#include "synthetic_source.hpp"

namespace zuno::audio {
namespace {

constexpr std::uint32_t kSource = 44100;
constexpr std::uint32_t kDevice = 48000;

struct QualityCase {
    std::uint8_t quality;
    const char* name;
    std::uint32_t delay;       // input frames
    double max_error_db;       // 1 kHz sine error against the ideal resampling
    double max_error_high_db;  // the same at 10 and 18 kHz
    const char* reason;
};

// Failures name the quality and why its bounds are what they are, not the row's bytes.
void PrintTo(const QualityCase& c, std::ostream* out) {
    *out << c.name << " (quality " << static_cast<int>(c.quality) << ": " << c.reason << ")";
}

// Error bounds, at 1 kHz and then at 10 and 18 kHz: the sinc kinds must stay below the
// attenuation their kernels reach (Balanced is held by its linear table interpolation near
// −89 dB at the top of the band; High reaches the single-precision floor everywhere). The
// cubic kind has no filter: it only has to be a clean interpolator for low tones.
const QualityCase kQualities[] = {
    {0, "fast", 4, -90.0, -5.0, "cubic interpolation"},
    {1, "balanced", 64, -120.0, -85.0, "sinc 128, linear table interpolation"},
    {2, "high", 128, -130.0, -130.0, "sinc 256, cubic table interpolation"},
};

chain::TrackChain make_chain(std::uint8_t quality, std::uint64_t frames) {
    chain::ChainSetup setup;
    setup.source_rate = kSource;
    setup.device_rate = kDevice;
    setup.quality = quality;
    setup.expected_frames = frames * kDevice / kSource;
    auto made = chain::make_track_chain(setup);
    EXPECT_TRUE(made.has_value());
    return std::move(*made);
}

std::vector<float> stereo_of(const std::vector<float>& mono) {
    std::vector<float> out;
    out.reserve(mono.size() * 2);
    for (float x : mono) {
        out.push_back(x);
        out.push_back(x);
    }
    return out;
}

class ResamplerQuality : public ::testing::TestWithParam<QualityCase> {};

TEST_P(ResamplerQuality, SettingsMatchTheQuality) {
    const auto& c = GetParam();
    auto rs = dsp::Resampler::create(dsp::resampler_settings(c.quality), kSource, kDevice);
    ASSERT_TRUE(rs.has_value());
    EXPECT_EQ(rs->delay_input_frames(), c.delay);
    EXPECT_EQ(rs->input_frames_next(), 1024u);
    EXPECT_EQ(rs->output_frames_max(), static_cast<std::size_t>(1024 * 48000.0 / 44100) + 10);
}

TEST_P(ResamplerQuality, BlocksNeverExceedTheirMaximum) {
    const auto& c = GetParam();
    auto rs = dsp::Resampler::create(dsp::resampler_settings(c.quality), kSource, kDevice);
    ASSERT_TRUE(rs.has_value());
    std::vector<float> in(1024, 0.25f);
    std::vector<float> out_l(rs->output_frames_max());
    std::vector<float> out_r(rs->output_frames_max());
    std::size_t total = 0;
    for (int i = 0; i < 200; ++i) {
        const std::size_t n = rs->process(in, in, out_l, out_r);
        EXPECT_LE(n, static_cast<std::size_t>(1024 * 48000.0 / 44100) + 1);
        total += n;
    }
    // Every output lies before the input taken in: ⌈n × r⌉ after n input frames.
    EXPECT_EQ(total, (200ull * 1024 * kDevice + kSource - 1) / kSource);
}

TEST_P(ResamplerQuality, OutputFrameCountIsTheExpectedCount) {
    const auto& c = GetParam();
    // Lengths that end inside a block, on a block boundary, and shorter than one block.
    for (std::uint64_t frames : {44100ull, 10240ull, 300ull, 44101ull}) {
        auto chain = make_chain(c.quality, frames);
        testing::SyntheticSource source(stereo_of(std::vector<float>(frames, 0.1f)), 2, 1152);
        const auto out = testing::run_to_end(chain, source);
        EXPECT_EQ(out.size() / 2, frames * kDevice / kSource) << c.name << " " << frames;
    }
}

TEST_P(ResamplerQuality, ImpulseAtFrameZeroPeaksAtOutputFrameZero) {
    const auto& c = GetParam();
    std::vector<float> mono(8192, 0.0f);
    mono[0] = 1.0f;
    auto chain = make_chain(c.quality, mono.size());
    testing::SyntheticSource source(stereo_of(mono), 2, 4096);
    const auto out = testing::run_to_end(chain, source);
    ASSERT_GT(out.size(), 200u);
    std::size_t peak = 0;
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        if (std::fabs(out[2 * f]) > std::fabs(out[2 * peak])) {
            peak = f;
        }
    }
    EXPECT_EQ(peak, 0u) << c.name;
    EXPECT_GT(out[0], 0.5f);
}

TEST_P(ResamplerQuality, SineMatchesAnIdealResampling) {
    const auto& c = GetParam();
    // A low tone and one near the top of the band, where the kernel's images fall closest.
    for (const double freq : {1000.0, 10000.0, 18000.0}) {
        const std::size_t frames = kSource;
        std::vector<float> mono(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            mono[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * freq * i / kSource));
        }
        auto chain = make_chain(c.quality, frames);
        const std::uint64_t dropped = chain.output_discard_frames;
        const double delay = c.delay;
        testing::SyntheticSource source(stereo_of(mono), 2, 4096);
        const auto out = testing::run_to_end(chain, source);
        // Output k holds the input at (k + dropped) / r − delay source frames.
        const double r = static_cast<double>(kDevice) / kSource;
        double err = 0.0;
        double sig = 0.0;
        const std::size_t n = out.size() / 2;
        for (std::size_t k = 2000; k + 2000 < n; ++k) {
            const double t = (static_cast<double>(k + dropped)) / r - delay;
            const double ideal = 0.5 * std::sin(2 * std::numbers::pi * freq * t / kSource);
            err += (out[2 * k] - ideal) * (out[2 * k] - ideal);
            sig += ideal * ideal;
        }
        const double error_db = 10.0 * std::log10(err / sig);
        const double bound = freq <= 1000.0 ? c.max_error_db : c.max_error_high_db;
        EXPECT_LT(error_db, bound) << c.name << " at " << freq << " Hz";
        std::printf("[ info ] %s: %.0f Hz sine error %.1f dB\n", c.name, freq, error_db);
    }
}

INSTANTIATE_TEST_SUITE_P(AllQualities, ResamplerQuality, ::testing::ValuesIn(kQualities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Resampler, ResetGivesTheFreshState) {
    auto rs = dsp::Resampler::create(dsp::resampler_settings(1), kSource, kDevice);
    auto fresh = dsp::Resampler::create(dsp::resampler_settings(1), kSource, kDevice);
    ASSERT_TRUE(rs && fresh);
    std::vector<float> noise(1024);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<float>(std::sin(i * 0.37) * 0.8);
    }
    std::vector<float> a_l(rs->output_frames_max()), a_r(a_l.size()), b_l(a_l.size()),
        b_r(a_l.size());
    for (int i = 0; i < 3; ++i) {
        rs->process(noise, noise, a_l, a_r);
    }
    rs->reset();
    const auto n1 = rs->process(noise, noise, a_l, a_r);
    const auto n2 = fresh->process(noise, noise, b_l, b_r);
    ASSERT_EQ(n1, n2);
    for (std::size_t i = 0; i < n1; ++i) {
        ASSERT_EQ(a_l[i], b_l[i]) << i;
    }
}

TEST(Resampler, UncachedRatiosAgreeWithTheFormula) {
    // 44100 → 44101 has too many phases to cache: the weights are made per frame and the
    // output still reproduces a slow tone.
    auto rs = dsp::Resampler::create(dsp::resampler_settings(1), 44100, 44101);
    ASSERT_TRUE(rs.has_value());
    std::vector<float> in(1024);
    std::vector<float> out_l(rs->output_frames_max()), out_r(out_l.size());
    double worst = 0.0;
    std::uint64_t out_index = 0;
    for (int block = 0; block < 8; ++block) {
        for (std::size_t i = 0; i < 1024; ++i) {
            in[i] = static_cast<float>(
                std::sin(2 * std::numbers::pi * 200.0 * (block * 1024 + i) / 44100));
        }
        const std::size_t n = rs->process(in, in, out_l, out_r);
        for (std::size_t k = 0; k < n; ++k, ++out_index) {
            const double t = out_index * 44100.0 / 44101.0 - 64.0;
            if (t < 200) {
                continue;
            }
            worst = std::max(
                worst, std::fabs(out_l[k] - std::sin(2 * std::numbers::pi * 200.0 * t / 44100)));
        }
    }
    EXPECT_LT(worst, 1e-4);
}

TEST(Resampler, UnbuildableConverterFailsTheOpenWithDecoderInit) {
    chain::ChainSetup setup;
    setup.source_rate = kSource;
    setup.device_rate = kDevice;
    setup.make_resampler = [](const dsp::ResamplerSettings&, std::uint32_t,
                              std::uint32_t) -> std::expected<dsp::Resampler, std::string> {
        return std::unexpected(std::string("no memory for the tables"));
    };
    auto made = chain::make_track_chain(setup);
    ASSERT_FALSE(made.has_value());
    const auto* init = made.error().get_if<audio_errors::DecoderInit>();
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->error.message, "no memory for the tables");
    EXPECT_EQ(audio_error_code(made.error()), "AUDIO_DECODER_INIT_FAILED");
}

TEST(Resampler, EqualRatesNeedNoConverter) {
    chain::ChainSetup setup;
    setup.source_rate = 44100;
    setup.device_rate = 44100;
    setup.quality = 2;
    setup.make_resampler = [](const dsp::ResamplerSettings&, std::uint32_t,
                              std::uint32_t) -> std::expected<dsp::Resampler, std::string> {
        return std::unexpected(std::string("unused"));
    };
    auto made = chain::make_track_chain(setup);
    ASSERT_TRUE(made.has_value());
    EXPECT_FALSE(made->resampler.has_value());
    EXPECT_EQ(made->output_discard_frames, 0u);
}

}  // namespace
}  // namespace zuno::audio
