#pragma once
// The zuno-analysis thread: while somebody is subscribed, one message per tick handed to the
// subscription's sink: the frame of the window around the audible frame and the next ones the
// tap already holds, the next tick coming when the audio after the last of them is heard.
#include <chrono>
#include <functional>
#include <memory>

#include "output_shared.hpp"
#include "zuno/audio/analysis_records.hpp"
#include "zuno/audio/analysis_subscription.hpp"
#include "zuno/audio/channel.hpp"
#include "zuno/audio/worker.hpp"

namespace zuno::audio {
struct EngineHandle;
}

namespace zuno::audio::analysis {

// The clock the loop waits on; tests may drive their own.
using Clock = std::chrono::steady_clock;

// Runs until Shutdown, disconnection of the commands, or a throw (which ends only this thread).
void analysis_loop(const Receiver<AnalysisCommand>& commands, AnalysisTap& tap,
                   const OutputShared& output);

// Starts zuno-analysis over the tap and the output record.
std::expected<AudioWorker, AudioError> start_analysis_thread(
    Receiver<AnalysisCommand> commands, std::shared_ptr<AnalysisTap> tap,
    std::shared_ptr<const OutputShared> output);

}  // namespace zuno::audio::analysis
