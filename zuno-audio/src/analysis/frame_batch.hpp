#pragma once
// Frames sent ahead, several to a message: the frame for the audible position and the ones
// after it that the tap already holds (the decoder writes it before the output plays it), one
// period of the stream apart. Each frame carries its lead, so the page shows it when its audio
// is heard while the page and the core exchange a fraction of the messages.
#include <cstdint>
#include <vector>

#include "analysis/analyzer.hpp"

namespace zuno::audio::analysis {

// How many frames a message holds at `fps` (1..60): 2, or as many as fit in about 167 ms (ten
// at 60). The last one's window ends ~171 ms after the audible frame at 48 kHz; the decoder keeps
// the output's quarter-second ring nearly full and the device's latency adds to that, and the
// tap holds all of it. A message the tap cannot fill ends at the first window it lacks.
std::size_t frames_per_message(std::uint8_t fps);

// The output frame the k-th frame of a message belongs to: k periods of `fps` after `audible`.
std::uint64_t due_frame(std::uint64_t audible, std::size_t k, std::uint32_t rate, std::uint8_t fps);

// The end index in the tap of the 2048-frame window centred on output frame `frame`.
std::uint64_t centred_window_end(std::uint64_t frame);

// Up to `count` consecutive frames from the audible frame on, encoded with their leads; it
// stops at the first window the tap does not hold whole (the first frame falls back to the
// window ending at the audible frame, as a single frame). Without a rate only the first.
std::vector<std::vector<std::uint8_t>> analyze_batch(Analyzer& analyzer, const AnalysisTap& tap,
                                                     std::uint64_t audible, std::uint32_t rate,
                                                     std::uint8_t fps, std::size_t count);

}  // namespace zuno::audio::analysis
