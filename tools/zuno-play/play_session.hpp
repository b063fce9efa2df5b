#pragma once
// The play tool's side of the engine: prints every report on one line and walks the list of
// files — each track announces the next one, so they join without a gap; a file that cannot be
// opened is skipped.
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "zuno/audio/channel.hpp"
#include "zuno/audio/engine.hpp"

namespace zuno::tools {

// One report as the tool prints it, without the newline.
std::string format_report(const audio::EngineEvent& event);

class PlaySession : public audio::EngineEventSink {
  public:
    PlaySession(std::vector<std::filesystem::path> files, std::FILE* out);

    // The engine's command channel; set once, before begin.
    void attach(audio::Sender<audio::EngineCommand> commands);
    // Turns gapless joins on and loads the first file.
    void begin();
    // Blocks until the last file has ended; 0 when every file played, else 1.
    int wait();

    void handle_engine_event(const audio::EngineEvent& event) override;

  private:
    audio::TrackSpec spec(std::size_t index) const;  // track id = index + 1
    void send(audio::EngineCommand command);
    void play_from(std::size_t index);  // or finish when past the end
    void finish();

    const std::vector<std::filesystem::path> files_;
    std::FILE* const out_;
    audio::Sender<audio::EngineCommand> commands_;  // under mutex_
    std::set<std::int64_t> started_;                // engine thread only
    bool failed_ = false;                           // engine thread only, read after wait
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
};

}  // namespace zuno::tools
