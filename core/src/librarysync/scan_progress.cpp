/*
 * Passes scan progress to the event sink, holding back reports that follow the last one too
 * closely.
 */
#include "zuno/core/librarysync/scan_progress.hpp"

namespace zuno::core::librarysync {

void ScanProgressReporter::report_scan_progress(domain::ScanPhase phase, std::uint64_t processed,
                                                std::uint64_t total, bool force) {
    if (!announce_) {
        return;
    }
    // The lock covers the emit as well, so concurrent reports reach the sink one at a time.
    std::lock_guard lock(mutex_);
    const runtime::Clock::TimePoint now = clock_.now();
    // The first report, forced ones and the final one, where processed equals total, skip the
    // interval check.
    if (last_emitted_ && !force && processed != total) {
        const auto elapsed = now > *last_emitted_ ? now - *last_emitted_
                                                  : runtime::Clock::TimePoint::duration::zero();
        if (elapsed < kScanProgressInterval) {
            return;
        }
    }
    last_emitted_ = now;
    if (sink_) {
        sink_->emit(ipc::events::DomainScanProgress{phase, processed, total});
    }
}

}  // namespace zuno::core::librarysync
