#pragma once
// The start-up failure dialog: logs the failure, shows the native message box (or writes its
// texts to standard error when there is no display), and ends the process with status 1.
#include <filesystem>
#include <functional>
#include <optional>

#include "zuno/core/app/startup_error.hpp"

namespace zuno::core::app {

inline constexpr std::string_view kFatalTarget = "zuno_lib::app::fatal";

// `before_exit` runs last, just before the process ends: it stops what must not outlive the
// process (the audio threads) and flushes the log writer, so the dialog's log lines are kept.
// While the dialog is up, `close_while_shown` (when given) holds a function that closes it as
// its OK button would: an exit request answers the dialog and the process ends the same way.
[[noreturn]] void startup_error_dialog(const StartupError& error,
                                       const std::optional<std::filesystem::path>& logs_folder,
                                       const std::function<void()>& before_exit,
                                       std::function<void()>* close_while_shown = nullptr);

}  // namespace zuno::core::app
