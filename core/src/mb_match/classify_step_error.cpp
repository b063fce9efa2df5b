/*
 * Sorts a failed step by its error code: switched off and rate limited become bare outcomes, any
 * other code keeps subject and error.
 */
#include "zuno/core/mb_match/classify_step_error.hpp"

#include <utility>

namespace zuno::core::mb_match {

StepOutcome classify_step_error(std::optional<std::int64_t> subject, domain::AppError error) {
    if (error.code() == "ONLINE_DISABLED") {
        return StepSwitchedOff{};
    }
    if (error.code() == "ONLINE_RATE_LIMITED") {
        return StepRateLimited{};
    }
    return StepFailed{subject, std::move(error)};
}

}  // namespace zuno::core::mb_match
