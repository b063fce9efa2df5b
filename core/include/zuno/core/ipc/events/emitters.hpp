#pragma once
// Named emitters, one per application-level event, and the adapters for code without the
// application handle: the event sink of the settings and library sync services, and the thread
// body that turns stylesheet folder notifications into one appearance event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/ipc/events/payloads.hpp"
#include "zuno/core/runtime/notification_channel.hpp"

namespace zuno::core::ipc::events {

void emit_queue_changed(const AppHandle& app, queue::QueueState snapshot);
void emit_update_changed(const AppHandle& app, update::UpdateStatusDto status);
void emit_collections_changed(const AppHandle& app, CollectionScope scope);
void emit_appearance_changed(const AppHandle& app);
void emit_library_changed(const AppHandle& app);
// `audio:error` with the track (none for a fault that is not about one track) and the code.
void emit_audio_error(const AppHandle& app, std::optional<std::int64_t> track_id,
                      std::string_view code);

// What the settings service and the library sync service report.
struct DomainLibraryChanged {};
struct DomainScanProgress {
    domain::ScanPhase phase;
    std::uint64_t processed;
    std::uint64_t total;
};
struct DomainScanComplete {
    std::uint64_t total;
};
struct DomainSettingsChanged {
    domain::SettingsGroup group;
};
using DomainEvent = std::variant<DomainLibraryChanged, DomainScanProgress, DomainScanComplete,
                                 DomainSettingsChanged>;

class EventSink {
  public:
    virtual ~EventSink() = default;
    // Safe from any thread; never fails.
    virtual void emit(DomainEvent event) = 0;
};

// The application's sink (`emit_domain_event`) over a copy of the handle.
std::shared_ptr<EventSink> make_app_event_sink(AppHandle app);

// What the update client calls with its whole status after each change; emits
// `update:changed` over a copy of the handle.
using UpdateStatusListener = std::function<void(update::UpdateStatusDto)>;
UpdateStatusListener update_status_listener(AppHandle app);

// The stylesheet notification thread's body: one `appearance:changed` 150 ms after the last
// notification of each burst; returns when the channel closes (after a last pending event).
void debounce_user_css_changes(runtime::NotificationSource& notifications, const AppHandle& app);

}  // namespace zuno::core::ipc::events
