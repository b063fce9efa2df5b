/*
 * Builds the warning error used for saved queues and gives either kind of failure, an unsupported
 * format version or a failed load, as text, testing for the version first.
 */
#include "session/session_errors.hpp"

#include "zuno/core/session/saved_queue.hpp"

namespace zuno::core::session {

domain::AppError saved_queue_error(std::string message) {
    return domain::AppError("DB_LOAD_SESSION_FAILED", domain::Severity::Warning,
                            std::move(message));
}

std::string SavedQueueError::display() const {
    if (const auto* version = unsupported_version()) {
        return "the saved queue has format version " + std::to_string(version->version);
    }
    return failed()->display();
}

}  // namespace zuno::core::session
