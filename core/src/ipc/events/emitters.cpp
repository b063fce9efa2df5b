/*
 * Gives the rest of the core plain functions for announcing changes, each of which wraps its
 * arguments in a payload and passes it to `emit_event`. The sink does the same for domain events,
 * so that code which raises those needs only the EventSink interface. Listener and sink keep their
 * own app handle.
 */
#include "zuno/core/ipc/events/emitters.hpp"

#include <string>

#include "zuno/core/ipc/events/emit_event.hpp"
#include "zuno/core/runtime/debounce.hpp"

namespace zuno::core::ipc::events {
namespace {

class AppEventSink final : public EventSink {
  public:
    explicit AppEventSink(AppHandle app) : app_(std::move(app)) {}

    void emit(DomainEvent event) override {
        // Overload resolution picks the `emit_one` for the alternative held, so adding an event to
        // the variant without a matching overload fails to compile.
        std::visit([this](const auto& e) { emit_one(e); }, event);
    }

  private:
    void emit_one(const DomainLibraryChanged&) { emit_library_changed(app_); }
    void emit_one(const DomainScanProgress& e) {
        // Filled by position: the phase, then the files handled, then the total.
        emit_event(app_, LibraryScanProgress{e.phase, e.processed, e.total});
    }
    void emit_one(const DomainScanComplete& e) { emit_event(app_, LibraryScanComplete{e.total}); }
    void emit_one(const DomainSettingsChanged& e) { emit_event(app_, SettingsChanged{e.group}); }

    AppHandle app_;
};

}  // namespace

void emit_queue_changed(const AppHandle& app, queue::QueueState snapshot) {
    emit_event(app, QueueChanged{std::move(snapshot)});
}

void emit_update_changed(const AppHandle& app, update::UpdateStatusDto status) {
    emit_event(app, UpdateChanged{std::move(status)});
}

UpdateStatusListener update_status_listener(AppHandle app) {
    // The handle is moved into the closure, so the listener does not depend on the caller's copy
    // staying alive.
    return [app = std::move(app)](update::UpdateStatusDto status) {
        emit_update_changed(app, std::move(status));
    };
}

void emit_collections_changed(const AppHandle& app, CollectionScope scope) {
    emit_event(app, CollectionsChanged{scope});
}

void emit_appearance_changed(const AppHandle& app) {
    emit_event(app, AppearanceChanged{});
}

void emit_library_changed(const AppHandle& app) {
    emit_event(app, LibraryChanged{});
}

void emit_audio_error(const AppHandle& app, std::optional<std::int64_t> track_id,
                      std::string_view code) {
    // The code is copied into a string, so the payload does not point into the caller's buffer.
    emit_event(app, AudioPlaybackError{track_id, std::string(code)});
}

std::shared_ptr<EventSink> make_app_event_sink(AppHandle app) {
    return std::make_shared<AppEventSink>(std::move(app));
}

void debounce_user_css_changes(runtime::NotificationSource& notifications, const AppHandle& app) {
    // The callback refers to the caller's `app` instead of copying it, so it may run only while
    // that handle exists.
    runtime::debounce_notifications(notifications, [&] { emit_appearance_changed(app); });
}

}  // namespace zuno::core::ipc::events
