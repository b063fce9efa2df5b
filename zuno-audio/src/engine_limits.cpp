/*
 * Brings the numbers in a command into their allowed range in place, and returns false for one
 * that must not be used.
 */
#include <algorithm>
#include <cmath>

#include "zuno/audio/engine_messages.hpp"

namespace zuno::audio {

bool clamp_engine_command(EngineCommand& command) {
    using namespace engine_commands;
    if (auto* v = std::get_if<SetVolume>(&command)) {
        // std::clamp would let NaN through, since its comparisons are all false, so non-finite
        // values are refused first.
        if (!std::isfinite(v->volume)) {
            return false;
        }
        v->volume = std::clamp(v->volume, 0.0, 1.0);
    } else if (auto* c = std::get_if<SetCrossfade>(&command)) {
        // Short values are raised too: 0 becomes 500 and 20000 becomes 12000.
        c->ms = std::clamp<std::uint32_t>(c->ms, 500, 12000);
    } else if (auto* p = std::get_if<SetPauseFade>(&command)) {
        p->ms = std::min<std::uint32_t>(p->ms, 1000);
    } else if (auto* s = std::get_if<SleepFade>(&command)) {
        s->ms = std::min<std::uint32_t>(s->ms, 120000);
    }
    return true;
}

}  // namespace zuno::audio
