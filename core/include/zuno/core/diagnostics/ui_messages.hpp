#pragma once
// Errors and warnings of the web front end, written into the program's log under the target
// "zuno_ui": cleaned of control and invisible characters, cut to 4000 characters, and limited
// to 30 messages in a fixed 60-second window so that a misbehaving page cannot flood the log.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/ui_log_level.hpp"

namespace zuno::core::diagnostics {

using domain::UiLogLevel;

inline constexpr std::chrono::seconds kUiWindow{60};
inline constexpr std::uint32_t kUiMessagesPerWindow = 30;
inline constexpr std::size_t kUiMessageMaxChars = 4000;

// The fixed-window budget. A window starts with the first message after the previous one ran
// out and lasts 60 s from that message; its count saturates instead of wrapping.
class UiMessageLimiter {
  public:
    using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
    enum class Verdict { Log, DropAndWarn, Drop };

    explicit UiMessageLimiter(MonotonicClock clock =
                                  [] { return std::chrono::steady_clock::now(); })
        : clock_(std::move(clock)) {}

    Verdict admit();
    // Messages seen in the current window, dropped ones included.
    std::uint32_t window_count() const;

  private:
    MonotonicClock clock_;
    mutable std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> window_start_;
    std::uint32_t count_ = 0;
};

// Logs one interface message through the given budget (the application's is a managed state).
void log_ui_message(UiMessageLimiter& limiter, UiLogLevel level, std::string_view message);

}  // namespace zuno::core::diagnostics
