#pragma once
// Ending the analysis subscription from outside the engine: the stored subscription (the one a
// newly started analysis thread is told about) is forgotten, and the analysis side is told.
#include <cstdint>

namespace zuno::audio {
struct EngineHandle;
}

namespace zuno::audio::analysis {

// Forgets the stored subscription when its id matches, then sends Unsubscribe regardless (the
// analysis side ignores an id it does not hold). Nothing happens without a running engine.
void unsubscribe_analysis(const EngineHandle& handle, std::uint64_t id);
// Forgets any stored subscription, then sends UnsubscribeAll.
void unsubscribe_all_analysis(const EngineHandle& handle);

}  // namespace zuno::audio::analysis
