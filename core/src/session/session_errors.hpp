#pragma once
// The errors of the saved queue's documents: DB_LOAD_SESSION_FAILED, warning, no context and no
// cause, in both directions.
#include <string>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::session {

inline constexpr const char* kQueueNotEncoded = "The queue could not be encoded";
inline constexpr const char* kSavedQueueNotReadable = "The saved queue is not readable";
inline constexpr const char* kSavedQueueTooLong = "The saved queue is too long";
inline constexpr const char* kSavedQueueMissingSource =
    "The saved queue points at a missing source";

domain::AppError saved_queue_error(std::string message);

}  // namespace zuno::core::session
