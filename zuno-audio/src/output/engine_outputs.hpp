#pragma once
// The engine's outputs over an audio host: each open is open_output_and_workers on the host's
// backend, each close is close_output.
#include <memory>

#include "zuno/audio/engine.hpp"
#include "zuno/audio/engine/engine_output.hpp"
#include "zuno/audio/output/audio_host.hpp"

namespace zuno::audio::output {

// The factory the engine start takes; `shared` is the engine's shared record.
EngineOutputFactory make_engine_outputs(std::shared_ptr<AudioHost> host,
                                        std::shared_ptr<EngineShared> shared);

}  // namespace zuno::audio::output
