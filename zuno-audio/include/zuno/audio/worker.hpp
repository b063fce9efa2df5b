#pragma once
// AudioWorker: the handle of one audio thread. The thread names itself, runs its body inside
// a catch-all (an escaping exception becomes the join result instead of ending the process)
// and signals completion on its own channel; stop_audio_thread waits for it with a limit.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "zuno/audio/channel.hpp"
#include "zuno/audio/error.hpp"

namespace zuno::audio {

// What a finished audio thread left behind: the message of the exception that ended it.
struct ThreadOutcome {
    std::optional<std::string> panic_message;
};

struct AudioWorker {
    Receiver<std::monostate> done;  // one message, or disconnection, once the body returned
    const char* name = "";
    std::thread thread;
    std::shared_ptr<ThreadOutcome> outcome;  // read after the join
};

// Starts the thread `name` running `body`. Failure: SpawnThread with the system's error.
std::expected<AudioWorker, AudioError> spawn_audio_thread(const char* name,
                                                          std::function<void()> body);

// Waits at most `limit_seconds` for the thread to finish, then joins it (logging an ERROR
// "audio thread panicked" when its body threw), or abandons it with a WARN "audio thread did
// not stop in time". Never blocks longer than the limit plus the join of a finished thread.
void stop_audio_thread(AudioWorker worker, std::uint64_t limit_seconds);

}  // namespace zuno::audio
