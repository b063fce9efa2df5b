/*
 * Lets a test fix the time that log lines carry and route process-wide logging through a pipeline
 * of its own. The clock's function goes into the pipeline's options, and the test moves the time
 * later through the object it kept. Since the sink is global, installed pipelines must end in
 * reverse order of their creation, each putting back the sink it found.
 */
#pragma once
// Fixtures for logger tests: a settable clock and a pipeline installed as the process-wide sink
// for the life of the object.
#include <atomic>
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "logger/pipeline.hpp"

namespace zuno::testing {

class ManualWallClock {
  public:
    explicit ManualWallClock(std::chrono::system_clock::time_point start)
        : now_(std::make_shared<std::atomic<std::chrono::system_clock::rep>>(
              start.time_since_epoch().count())) {}
    void set(std::chrono::system_clock::time_point t) { now_->store(t.time_since_epoch().count()); }
    // The returned function shares ownership of the time, so it sees later set() calls and stays
    // valid after this object is gone.
    core::logger::Clock clock() const {
        return [now = now_] {
            return std::chrono::system_clock::time_point(
                std::chrono::system_clock::duration(now->load()));
        };
    }

  private:
    // Atomic, so a test may set the time while another thread reads it.
    std::shared_ptr<std::atomic<std::chrono::system_clock::rep>> now_;
};

// 2026-03-01 plus a time of day.
inline std::chrono::system_clock::time_point march_first(std::chrono::microseconds time_of_day) {
    using namespace std::chrono;
    // sys_days counts in UTC, so 13 hours gives 13:00 UTC whatever the local zone.
    return sys_days{year{2026} / 3 / 1} + time_of_day;
}

class InstalledPipeline {
  public:
    explicit InstalledPipeline(core::logger::PipelineOptions options) {
        auto started = core::logger::Pipeline::start(std::move(options));
        if (!started) {
            // Records a test failure without throwing, so the object still exists with an empty
            // pipeline_; the accessors and flush() need a started one.
            ADD_FAILURE() << "the pipeline did not start: " << started.error().message();
            return;
        }
        pipeline_ = std::move(*started);
        previous_ = pipeline_->install();
    }
    ~InstalledPipeline() {
        // Empty after a failed start, when no sink was replaced and there is nothing to restore.
        if (pipeline_) {
            pipeline_->stop();
            domain::log::install_sink(previous_);
        }
    }
    InstalledPipeline(const InstalledPipeline&) = delete;
    InstalledPipeline& operator=(const InstalledPipeline&) = delete;

    core::logger::Pipeline& operator*() const { return *pipeline_; }
    core::logger::Pipeline* operator->() const { return pipeline_.get(); }
    // Waits until every line so far is in the file.
    void flush() const { pipeline_->queue().flush(std::chrono::seconds(5)); }

  private:
    std::shared_ptr<core::logger::Pipeline> pipeline_;
    std::shared_ptr<domain::log::Sink> previous_;
};

}  // namespace zuno::testing
