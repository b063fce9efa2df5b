/*
 * Builds the status that describes the update service at one moment, combining fixed facts such as
 * version and install kind with the changing state. All of it is filled in inside one with_state
 * call, and nothing in the service is changed.
 */
#include <algorithm>
#include <limits>

#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/online/update/update_is_newer.hpp"
#include "zuno/online/update/update_platform_key.hpp"

namespace zuno::core::update {
namespace {

// Clamps instead of wrapping: 5,000,000,000 becomes 4,294,967,295, where a plain cast would give
// 705,032,704.
std::uint32_t saturated_u32(std::uint64_t value) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

bool install_can_update_itself(InstallKind kind) {
    return kind == InstallKind::Windows || kind == InstallKind::Deb;
}

}  // namespace

UpdateStatusDto update_status_snapshot(const UpdateService& service) {
    return service.with_state([&](const UpdateState& state) {
        UpdateStatusDto status;
        status.current_version = zuno::online::to_string(service.running_version());
        status.install = service.install();
        status.enabled = update_checks_on(service);
        status.can_install = install_can_update_itself(service.install());
        status.phase = state.phase;
        // A stored offer that is not newer than the running version is left out, so available
        // stays empty.
        if (state.offer &&
            zuno::online::update_is_newer(state.offer->version, service.running_version())) {
            AvailableUpdateDto available;
            available.version = zuno::online::to_string(state.offer->version);
            available.date = state.offer->date;
            available.notes = state.offer->notes;
            // The size is set only when this install can update itself and the offer has a file
            // for the platform; otherwise it keeps its default.
            if (status.can_install) {
                const auto file = zuno::online::update_platform_key(
                    state.offer->files, service.install() == InstallKind::Deb);
                if (file) {
                    available.size = saturated_u32(file->size);
                }
            }
            status.available = std::move(available);
        }
        status.received = saturated_u32(state.received);
        status.error = state.error;
        status.checked_at = state.checked_at;
        return status;
    });
}

}  // namespace zuno::core::update
