#pragma once
// The repeat guard of opening a mail draft: a call within 1.5 seconds of the last accepted one
// (or while the clock reads earlier than it) opens nothing. The time is taken when a call is
// accepted, before its draft is built, so a call that later fails holds back the next one too.
#include <chrono>
#include <mutex>
#include <optional>

namespace zuno::core::contact {

class MailOpenGuard {
  public:
    static constexpr std::chrono::milliseconds kQuietPeriod{1500};

    // True when the call may go on; its time is then the last accepted one.
    bool admit(std::chrono::steady_clock::time_point now) {
        std::lock_guard lock(mutex_);
        if (last_ && now - *last_ < kQuietPeriod) {
            return false;
        }
        last_ = now;
        return true;
    }

  private:
    std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace zuno::core::contact
