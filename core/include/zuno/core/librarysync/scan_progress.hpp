#pragma once
// The throttled progress of one full scan: the walk, the reading and the saving phases reach the
// front end as `library:scan-progress`, at most one event per 100 ms, except that a forced report
// and one whose `processed` equals its `total` always go out.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/domain/events.hpp"

namespace zuno::core::librarysync {

inline constexpr std::chrono::milliseconds kScanProgressInterval{100};

class ScanProgressReporter {
  public:
    // `announce` off: the reporter never emits (the periodic rescans). The clock is shared by the
    // caller and outlives the reporter.
    ScanProgressReporter(std::shared_ptr<ipc::events::EventSink> sink, bool announce,
                         const runtime::Clock& clock)
        : sink_(std::move(sink)), announce_(announce), clock_(clock) {}

    bool announces() const { return announce_; }

    // Emits {phase, processed, total} unless announcing is off, or less than 100 ms passed since
    // the last event while `processed` differs from `total` and `force` is off. A clock that went
    // backwards counts as no time passed. Safe from any thread; the event goes out under the lock.
    void report_scan_progress(domain::ScanPhase phase, std::uint64_t processed, std::uint64_t total,
                              bool force);

  private:
    std::shared_ptr<ipc::events::EventSink> sink_;
    bool announce_;
    const runtime::Clock& clock_;
    std::mutex mutex_;
    std::optional<runtime::Clock::TimePoint> last_emitted_;
};

}  // namespace zuno::core::librarysync
