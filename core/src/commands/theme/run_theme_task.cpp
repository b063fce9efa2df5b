/*
 * Turns the failure of a theme task into an app error and the text of its cause.
 */
#include "zuno/core/commands/theme/run_theme_task.hpp"

namespace zuno::core::ipc {

domain::AppError theme_task_failed(std::string_view code, std::string cause) {
    return domain::attach_error_source(
        domain::AppError(code, domain::Severity::High, "The theme task failed"), std::move(cause));
}

// Call it only inside a catch block: the bare `throw` raises the exception being handled again to
// learn its type, and with none in flight it ends the program through std::terminate.
std::string current_failure_text() {
    try {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "a task failure that is not an exception";
    }
}

}  // namespace zuno::core::ipc
