/*
 * Packs an analysis frame into the byte layout its header describes, with the flags byte telling a
 * reader which of the optional parts follow the bands.
 */
#include "analysis/analysis_frame.hpp"

namespace zuno::audio::analysis {

std::vector<std::uint8_t> AnalysisFrame::encode() const {
    std::vector<std::uint8_t> out;
    out.reserve((waveform ? 569 : 57) + (lead_us ? 4 : 0));
    out.push_back(1);
    out.push_back(
        static_cast<std::uint8_t>((beat ? 1 : 0) | (waveform ? 2 : 0) | (lead_us ? 4 : 0)));
    // Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(sequence >> (8 * i)));
    }
    out.push_back(rms);
    out.push_back(peak);
    out.push_back(static_cast<std::uint8_t>(kBands));
    out.insert(out.end(), bands.begin(), bands.end());
    if (waveform) {
        for (std::int8_t v : *waveform) {
            // The cast keeps the bit pattern, so -1 goes out as 255.
            out.push_back(static_cast<std::uint8_t>(v));
        }
    }
    if (lead_us) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(*lead_us >> (8 * i)));
        }
    }
    return out;
}

}  // namespace zuno::audio::analysis
