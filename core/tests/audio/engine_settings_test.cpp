// The playback and audio settings as the engine receives them: which commands, in which order,
// with which values.
#include <gtest/gtest.h>

#include "zuno/core/audio/engine_settings.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace zuno::core::audio {
namespace {

namespace commands = zuno::audio::engine_commands;
using zuno::audio::EngineCommand;

// Runs `apply` against a fresh test link and returns the commands in the order they were sent.
// With a new link for each call nothing is left over from an earlier one; the pointer given to
// `apply` is valid only during the call.
std::vector<EngineCommand> sent_by(
    const std::function<void(const zuno::audio::EngineHandle*)>& apply) {
    zuno::testing::TestEngineLink engine;
    apply(engine.handle.get());
    return engine.take();
}

TEST(EngineSettings, PlaybackGroupAndTheRepeatModeTheQueueReallyHas) {
    using domain::RepeatMode;
    // The first four values are the input, `sent` is the repeat mode the engine must receive. It
    // differs from the queue's mode in two cases: when neither fade nor gapless is on, and when a
    // stop after the track is armed.
    struct Row {
        const char* why;
        bool fade;
        bool gapless;
        RepeatMode queue_repeat;
        bool stop_armed;
        RepeatMode sent;
    };
    // Three rows keep repeat one in the queue and change only the switches around it, which gives
    // None, One and None; the last shows that All passes through as it is.
    const Row rows[] = {
        {"both off: none, or a `one` the engine still holds would loop the track for good", false,
         false, RepeatMode::One, false, RepeatMode::None},
        {"gapless on: the queue's own mode", false, true, RepeatMode::One, false, RepeatMode::One},
        {"crossfade on, a stop armed: none, so the track can end", true, false, RepeatMode::One,
         true, RepeatMode::None},
        {"crossfade on, repeat all in the queue", true, false, RepeatMode::All, false,
         RepeatMode::All},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        queue::PlayQueue queue;
        queue.model.repeat_mode = row.queue_repeat;
        queue.model.stop_after_track = row.stop_armed;
        domain::PlaybackSettings playback;
        // Only the two switches vary between rows. The duration, the album flag and the pause fade
        // are the same in all of them, because they must reach the engine even while the switch
        // they belong to is off.
        playback.fade_enabled = row.fade;
        playback.gapless_enabled = row.gapless;
        playback.fade_duration_ms = 4000;
        playback.crossfade_same_album = true;
        playback.fade_on_pause_ms = 200;
        const auto sent = sent_by([&](const auto* engine) {
            apply_playback_settings_to_engine(engine, queue, playback);
        });
        // Checked before the indexing below. The position is part of the expectation: std::get
        // throws when another command stands there, so a changed order fails as well as a wrong
        // value.
        ASSERT_EQ(sent.size(), 4u) << "SetRepeat goes out every time";
        const auto& crossfade = std::get<commands::SetCrossfade>(sent[0]);
        EXPECT_EQ(crossfade.ms, 4000u);
        EXPECT_EQ(crossfade.enabled, row.fade);
        EXPECT_TRUE(crossfade.same_album);
        EXPECT_EQ(std::get<commands::SetGapless>(sent[1]).enabled, row.gapless);
        EXPECT_EQ(std::get<commands::SetPauseFade>(sent[2]).ms, 200u);
        EXPECT_EQ(std::get<commands::SetRepeat>(sent[3]).mode, row.sent);
    }
}

TEST(EngineSettings, AudioGroupInOrderWithThePresetCurve) {
    // The fields are set to recognizable values, so two that were swapped, such as the preamp at
    // -3.0 and the fallback gain at -6.5, would show.
    domain::AudioSettings audio;
    audio.output_device = "USB DAC";
    audio.on_device_lost = domain::OnDeviceLost::FollowDefault;
    audio.buffer_ms = domain::BufferMs::Ms200;
    audio.resampler_quality = domain::ResamplerQuality::High;
    audio.preamp_db = -3.0;
    audio.fallback_gain_db = -6.5;
    audio.replay_gain_mode = domain::ReplayGainMode::Album;
    audio.eq_preset = domain::EqPreset::Vocal;
    audio.eq_enabled = false;
    const auto sent =
        sent_by([&](const auto* engine) { apply_audio_settings_to_engine(engine, audio); });
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(std::get<commands::SetOutputDevice>(sent[0]).name, "USB DAC");
    // The engine takes plain numbers where the settings have enums: FollowDefault goes out as 1
    // and Ms200 as 4, and further down High and Album each as 2. A reordered enum would be noticed
    // here.
    const auto& options = std::get<commands::SetOutputOptions>(sent[1]);
    EXPECT_EQ(options.on_device_lost, 1);
    EXPECT_EQ(options.buffer, 4);
    EXPECT_EQ(std::get<commands::SetResamplerQuality>(sent[2]).quality, 2);
    const auto& gain = std::get<commands::SetReplayGain>(sent[3]);
    EXPECT_EQ(gain.preamp_db, -3.0);
    EXPECT_EQ(gain.fallback_db, -6.5);
    EXPECT_EQ(gain.mode, 2);
    // Ten gains in dB, one per band, taken from the Vocal preset; `enabled` travels beside them,
    // so the curve does not have to be flattened to switch the equalizer off.
    const auto& eq = std::get<commands::SetEqualizer>(sent[4]);
    EXPECT_EQ(eq.gains_db, (std::array<double, 10>{-2, -2, -1, 1, 3, 3, 3, 1, 0, -1}))
        << "the curve is sent even with the equalizer off";
    EXPECT_FALSE(eq.enabled);

    // Custom presets are numbered from 1 and their curves stored from 0, so Custom2 reads
    // eq_custom[1]. The ten different gains would also reveal a shifted or reversed curve.
    audio.eq_preset = domain::EqPreset::Custom2;
    audio.eq_custom[1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Without a chosen device the command is still sent, carrying no name. Leaving it out would
    // keep the earlier device in the engine and move every later command up by one place.
    audio.output_device.reset();
    const auto custom =
        sent_by([&](const auto* engine) { apply_audio_settings_to_engine(engine, audio); });
    EXPECT_EQ(std::get<commands::SetOutputDevice>(custom[0]).name, std::nullopt);
    // Index 4 again: the order is the same for a custom curve as for a built-in preset.
    EXPECT_EQ(std::get<commands::SetEqualizer>(custom[4]).gains_db, audio.eq_custom[1]);
}

}  // namespace
}  // namespace zuno::core::audio
