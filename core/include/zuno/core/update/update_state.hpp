#pragma once
// The updater's one status record, kept under the service's status lock for the whole run and
// never stored. Readers see it only through `update_status_snapshot`.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "zuno/core/ipc/events/update_status.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/online/update/update_offer.hpp"

namespace zuno::core::update {

struct UpdateState {
    UpdatePhase phase = UpdatePhase::Idle;
    // The verified manifest of the last successful check, kept only when it is newer.
    std::optional<zuno::online::UpdateOffer> offer;
    // When the last successful check got its verified answer (Unix milliseconds).
    std::optional<std::int64_t> checked_at;
    // When the last check started (monotonic): drives the schedule.
    std::optional<runtime::Clock::TimePoint> last_check;
    // The last check failed: the next automatic one is due after an hour, not a day.
    bool retry_soon = false;
    // Bytes of the offered file downloaded so far.
    std::uint64_t received = 0;
    std::optional<runtime::Clock::TimePoint> last_progress;
    // The verified download waiting to be installed, and the manifest entry it was verified
    // against: the install checks the file against it again just before it starts.
    std::optional<std::filesystem::path> downloaded;
    std::optional<zuno::online::UpdateFile> downloaded_file;
    // The code of the last failure ("UPDATE_SIGNATURE_INVALID", ...).
    std::optional<std::string> error;
};

}  // namespace zuno::core::update
