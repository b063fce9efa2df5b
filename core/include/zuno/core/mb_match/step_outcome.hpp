#pragma once
// The answer of one step of the background enrichment worker. It lives here, below the worker,
// because `classify_step_error` of the match module makes it and the worker uses both.
#include <cstdint>
#include <optional>
#include <variant>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::mb_match {

struct StepFailed {
    std::optional<std::int64_t> subject;  // present when the failure concerns a chosen item
    domain::AppError error;
};
struct StepNothingToDo {};
struct StepLooked {
    bool found = false;  // the lookup stored something
};
struct StepSwitchedOff {};
struct StepRateLimited {};

using StepOutcome =
    std::variant<StepFailed, StepNothingToDo, StepLooked, StepSwitchedOff, StepRateLimited>;

}  // namespace zuno::core::mb_match
