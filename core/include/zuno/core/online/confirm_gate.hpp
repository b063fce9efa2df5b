#pragma once
// The quiet period shared by the three confirmations that switch something online on (online
// access, background lookups, update checks): after the user says no to any of them, each
// answers without a dialog for 60 seconds. Process-wide managed state, never stored; the
// one-dialog turn beside it is `dialogs::NativeDialogFlag`.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::online {

inline constexpr std::chrono::seconds kConfirmQuietPeriod{60};

class ConfirmGate {
  public:
    // The steady clock when none is given.
    explicit ConfirmGate(std::shared_ptr<const runtime::Clock> clock = nullptr);

    // What is left of the quiet period, or none (none recorded, or 60 s or more have passed; a
    // clock that reads earlier than the moment counts as no time passed).
    std::optional<std::chrono::nanoseconds> confirm_cooldown_remaining() const;
    // The user said no now: the quiet period starts again.
    void record_decline();

  private:
    std::shared_ptr<const runtime::Clock> clock_;
    mutable std::mutex mutex_;
    std::optional<runtime::Clock::TimePoint> last_confirm_declined_at_;
};

}  // namespace zuno::core::online
