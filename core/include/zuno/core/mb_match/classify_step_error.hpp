#pragma once
// How a failed step of the background worker is read: online access switched off and the
// lookup limit are states of the worker, not failures; anything else is a failure that keeps
// its error and its subject.
#include <cstdint>
#include <optional>

#include "zuno/core/mb_match/step_outcome.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::mb_match {

// SwitchedOff for exactly ONLINE_DISABLED, RateLimited for exactly ONLINE_RATE_LIMITED (the
// error dropped), else Failed with `subject` and the error.
StepOutcome classify_step_error(std::optional<std::int64_t> subject, domain::AppError error);

}  // namespace zuno::core::mb_match
