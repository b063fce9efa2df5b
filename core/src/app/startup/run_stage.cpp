/*
 * Times bootstrap stages in whole milliseconds and logs a success as info and a failure as an
 * error.
 */
#include "zuno/core/app/run_stage.hpp"

#include "zuno/domain/log.hpp"

namespace zuno::core::app {

std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start,
                         std::chrono::steady_clock::time_point now) {
    // Without this, a negative difference would wrap to a huge unsigned number. The cast below
    // cuts fractions off, so 1.9 ms is reported as 1.
    if (now <= start) {
        return 0;
    }
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
}

void log_stage_outcome(std::string_view stage, bool ok, std::uint64_t elapsed) {
    namespace log = domain::log;
    std::vector<log::Field> fields{{"stage", stage}, {"elapsed_ms", elapsed}};
    if (ok) {
        log::info(kBootstrapTarget, "bootstrap stage done", std::move(fields));
    } else {
        log::error(kBootstrapTarget, "bootstrap stage failed", std::move(fields));
    }
}

}  // namespace zuno::core::app
