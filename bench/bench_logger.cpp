// The logger's cost to a caller: a call below the level, a call that is written (filter, JSON
// line, queue), and how many lines per second the queue and the writer thread take to the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "logger/pipeline.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace zuno;
namespace log = domain::log;

// A logger over a fresh temporary folder, installed for one benchmark.
class BenchLogger {
  public:
    BenchLogger() {
        core::logger::PipelineOptions options;
        options.folder = folder_.path();
        options.console = nullptr;
        pipeline_ = std::move(*core::logger::Pipeline::start(std::move(options)));
        previous_ = pipeline_->install();
    }
    ~BenchLogger() {
        pipeline_->stop();
        log::install_sink(previous_);
    }
    core::logger::Pipeline& operator*() { return *pipeline_; }

  private:
    zuno::testing::TempFolder folder_{"zuno-bench"};
    std::shared_ptr<core::logger::Pipeline> pipeline_;
    std::shared_ptr<log::Sink> previous_;
};

void BM_DisabledCall(benchmark::State& state) {
    BenchLogger logger;
    for (auto _ : state) {
        log::debug("zuno_lib::bench", "below the level");
    }
}
BENCHMARK(BM_DisabledCall);

void BM_DisabledCallWithField(benchmark::State& state) {
    BenchLogger logger;
    std::int64_t n = 0;
    for (auto _ : state) {
        log::debug("zuno_lib::bench", "below the level", {{"n", ++n}});
    }
}
BENCHMARK(BM_DisabledCallWithField);

void BM_EnabledCall(benchmark::State& state) {
    BenchLogger logger;
    std::int64_t n = 0;
    for (auto _ : state) {
        log::info("zuno_lib::bench", "a written line", {{"n", ++n}, {"path", "/music/a.flac"}});
    }
    state.counters["dropped"] = static_cast<double>((*logger).queue().dropped());
}
BENCHMARK(BM_EnabledCall);

// Lines raised and written to the file: each iteration raises a batch and waits until the writer
// has it on disk.
void BM_LinesThroughTheQueue(benchmark::State& state) {
    BenchLogger logger;
    const auto batch = state.range(0);
    std::int64_t n = 0;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < batch; ++i) {
            log::info("zuno_lib::bench", "a written line", {{"n", ++n}});
        }
        (*logger).queue().flush(std::chrono::seconds(30));
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["dropped"] = static_cast<double>((*logger).queue().dropped());
}
BENCHMARK(BM_LinesThroughTheQueue)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
