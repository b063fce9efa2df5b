/*
 * Limits how many interface messages reach the log in one time window, then cleans, shortens and
 * writes those let through. The log function asks the limiter for its verdict before it touches
 * the text, so a dropped message costs little more than a locked counter. The limiter's count and
 * window start are shared by its callers under one mutex.
 */
#include "zuno/core/diagnostics/ui_messages.hpp"

#include <limits>

#include "zuno/domain/log.hpp"
#include "zuno/domain/strip_log_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::diagnostics {
namespace {
constexpr std::string_view kTarget = "zuno_ui";
}

UiMessageLimiter::Verdict UiMessageLimiter::admit() {
    std::lock_guard lock(mutex_);
    auto now = clock_();
    // The window is fixed, not sliding: it opens with the first message after the last one ran
    // out.
    if (!window_start_ || now - *window_start_ >= kUiWindow) {
        window_start_ = now;
        count_ = 1;
        return Verdict::Log;
    }
    if (count_ < kUiMessagesPerWindow) {
        ++count_;
        return Verdict::Log;
    }
    // True once per window, since count_ then moves past the limit. Were the limit 3, messages 1
    // to 3 are logged, the 4th warns and the 5th is dropped silently.
    bool first_over = count_ == kUiMessagesPerWindow;
    // Stops at the maximum, as wrapping to 0 would let messages through again in the same window.
    if (count_ != std::numeric_limits<std::uint32_t>::max()) {
        ++count_;
    }
    return first_over ? Verdict::DropAndWarn : Verdict::Drop;
}

std::uint32_t UiMessageLimiter::window_count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

void log_ui_message(UiMessageLimiter& limiter, UiLogLevel level, std::string_view message) {
    switch (limiter.admit()) {
        case UiMessageLimiter::Verdict::Log:
            break;
        case UiMessageLimiter::Verdict::DropAndWarn:
            domain::log::warn(kTarget, "Too many interface log lines; dropping them for a minute");
            return;
        case UiMessageLimiter::Verdict::Drop:
            return;
    }
    auto cleaned = domain::strip_log_text(message);
    // Cut after cleaning, so the limit counts only characters that are kept.
    std::string text(domain::text::first_code_points(cleaned, kUiMessageMaxChars));
    if (level == UiLogLevel::Error) {
        domain::log::error(kTarget, "Interface error", {{"message", std::move(text)}});
    } else {
        domain::log::warn(kTarget, "Interface warning", {{"message", std::move(text)}});
    }
}

}  // namespace zuno::core::diagnostics
