// Cost of making an error value with a cause, as every failing command does.
#include <benchmark/benchmark.h>

#include "zuno/domain/app_error.hpp"

static void BM_AppErrorWithCause(benchmark::State& state) {
    for (auto _ : state) {
        auto error = zuno::domain::attach_error_source(
            zuno::domain::AppError("TRACK_NOT_FOUND", zuno::domain::Severity::High,
                                   "Track not found"),
            std::string("no such row"));
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_AppErrorWithCause);
