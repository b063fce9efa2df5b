/*
 * Works out which audio frames a message covers and encodes an analysis record for each.
 * analyze_batch takes the audible frame first, then steps forward through due_frame and
 * centred_window_end until the tap lacks a window. Positions are output frames, while the tap is
 * indexed in interleaved stereo samples, so centred_window_end doubles them.
 */
#include "analysis/frame_batch.hpp"

#include <algorithm>
#include <cmath>

namespace zuno::audio::analysis {

std::size_t frames_per_message(std::uint8_t fps) {
    const auto clamped = std::clamp<unsigned>(fps, 1, 60);
    return std::max<std::size_t>(2, clamped / 6);
}

std::uint64_t due_frame(std::uint64_t audible, std::size_t k, std::uint32_t rate,
                        std::uint8_t fps) {
    const auto clamped = std::clamp<unsigned>(fps, 1, 60);
    // Multiplying by k before rounding keeps errors from adding up: at 44100 Hz and 24 fps, k = 1
    // gives 1838 and k = 2 gives 3675, not 3676.
    const auto offset = std::llround(static_cast<double>(k) * rate / clamped);
    return audible + static_cast<std::uint64_t>(offset);
}

std::uint64_t centred_window_end(std::uint64_t frame) {
    // Saturates where the doubling would wrap round to a small index.
    return frame > (UINT64_MAX / 2 - 1024) ? UINT64_MAX : (frame + 1024) * 2;
}

std::vector<std::vector<std::uint8_t>> analyze_batch(Analyzer& analyzer, const AnalysisTap& tap,
                                                     std::uint64_t audible, std::uint32_t rate,
                                                     std::uint8_t fps, std::size_t count) {
    std::vector<std::vector<std::uint8_t>> out;
    if (count == 0) {
        return out;
    }
    const std::uint64_t first_end = centred_window_end(audible);
    auto first = analyzer.analyze_window(tap, first_end);
    bool alone = rate == 0;
    if (!first && first_end >= 2048) {
        // 2048 samples are 1024 stereo frames, so this window ends at the audible frame itself.
        first = analyzer.analyze_window(tap, first_end - 2048);
        alone = true;  // the audio after the audible frame is not there yet
    }
    if (!first) {
        return out;
    }
    first->lead_us = 0;
    out.reserve(alone ? 1 : count);
    out.push_back(first->encode());
    if (alone) {
        return out;
    }
    for (std::size_t k = 1; k < count; ++k) {
        const std::uint64_t due = due_frame(audible, k, rate, fps);
        auto frame = analyzer.analyze_window(tap, centred_window_end(due));
        if (!frame) {
            break;
        }
        frame->lead_us = static_cast<std::uint32_t>(
            std::llround(static_cast<double>(due - audible) * 1e6 / rate));
        out.push_back(frame->encode());
    }
    return out;
}

}  // namespace zuno::audio::analysis
