#pragma once
// The engine report sink of the tests that run the engine thread, under the audio tests' name.
#include "zuno/testing/waiting_engine_events.hpp"

namespace zuno::audio::testing {

using WaitingEvents = zuno::testing::WaitingEngineEvents;

}  // namespace zuno::audio::testing
