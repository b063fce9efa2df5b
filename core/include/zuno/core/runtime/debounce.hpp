#pragma once
// Coalesces bursts of notifications into one call: the call comes `quiet` after the last
// notification of a burst; every notification restarts the quiet window.
#include <chrono>
#include <functional>

#include "zuno/core/runtime/notification_channel.hpp"

namespace zuno::core::runtime {

inline constexpr std::chrono::milliseconds kDefaultQuietWindow{150};

// Runs until the source closes. A close during a quiet window still fires the pending call.
void debounce_notifications(NotificationSource& source, const std::function<void()>& fire,
                            std::chrono::steady_clock::duration quiet = kDefaultQuietWindow);

}  // namespace zuno::core::runtime
