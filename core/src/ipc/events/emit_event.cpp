/*
 * Holds the two steps of emitting an event that do not depend on the payload type: checking that
 * its type was registered, and handing the JSON to the delivery. A missing registration counts as
 * a programming error, while a failed delivery is only logged.
 */
#include "zuno/core/ipc/events/emit_event.hpp"

#include <fmt/format.h>

#include "zuno/core/ipc/programming_error.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::ipc::events::detail {
namespace {

void log_emit_failure(std::string_view name, std::string error) {
    domain::log::debug(kEventsTarget, "Could not emit event",
                       {{"error", std::move(error)}, {"event", name}});
}

}  // namespace

void require_registered(const AppHandle& app, std::type_index identity, std::string_view name) {
    auto registry = app.states().find<EventRegistry>();
    if (!registry) {
        programming_error(
            kEventsTarget,
            fmt::format("event {} emitted before the event registry was mounted", name));
    }
    // Looks up the payload's type, not its name, which serves only for the message. The access
    // relies on `programming_error` not returning when the registry is absent.
    if (!registry->contains(identity)) {
        programming_error(kEventsTarget, fmt::format("event {} is not registered", name));
    }
}

// The caller learns nothing of a failure: an invalid name or a refused delivery ends in a debug
// record.
void deliver_event(const AppHandle& app, std::string_view name, std::string json) {
    if (!is_valid_event_name(name)) {
        log_emit_failure(name, fmt::format("invalid event name `{}`", name));
        return;
    }
    auto delivered = app.delivery().deliver(name, std::move(json));
    if (!delivered) {
        log_emit_failure(name, std::move(delivered.error()));
    }
}

}  // namespace zuno::core::ipc::events::detail
