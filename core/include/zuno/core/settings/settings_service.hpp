#pragma once
// The settings service: the loaded settings as an immutable shared snapshot, the store they are
// kept in, the lock that serialises settings writes, the sink that announces them and the order
// in which they are applied to the running program.
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/settings/apply_order.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core {

class SettingsService {
  public:
    // Without a sink, changes are stored and published but not announced.
    SettingsService(store::Store store, domain::Settings settings,
                    std::shared_ptr<ipc::events::EventSink> events = nullptr);

    // The current settings; a reader keeps its copy however the service changes.
    std::shared_ptr<const domain::Settings> snapshot() const;
    // Replaces the snapshot as a whole (the write path, holding the write lock); the new one.
    std::shared_ptr<const domain::Settings> replace(domain::Settings settings);

    const store::Store& store() const { return store_; }
    // Held by every settings write, from serialising to publishing.
    std::mutex& write_lock() { return write_lock_; }
    // Receives `settings:changed` for every stored change; may be null.
    const std::shared_ptr<ipc::events::EventSink>& events() const { return events_; }
    // Numbers taken under the write lock: the order in which changes are applied.
    SettingsApplyOrder& apply_order() { return apply_order_; }

  private:
    store::Store store_;
    std::shared_ptr<ipc::events::EventSink> events_;
    SettingsApplyOrder apply_order_;
    mutable std::shared_mutex snapshot_lock_;
    std::shared_ptr<const domain::Settings> snapshot_;
    std::mutex write_lock_;
};

// The stored document of one group: compact JSON in the group's wire form.
std::expected<std::string, domain::AppError> settings_group_to_json(
    const domain::Settings& settings, domain::SettingsGroup group);

// All nine groups as one JSON object in their wire form, keys in group order.
std::string serialize_settings(const domain::Settings& settings);

// Serialises the group, then upserts its row in one transaction; nothing is written when
// serialising fails.
std::expected<void, domain::AppError> persist_settings_group(const store::Store& store,
                                                             const domain::Settings& settings,
                                                             domain::SettingsGroup group);

// Reads every group from its row (missing or broken groups fall back to their defaults with a
// warning), takes over the older one-row-per-key settings, writes the groups it initialised in
// one transaction and returns the service, which announces later changes to `events`. Blocking:
// run it on the blocking pool.
std::expected<std::shared_ptr<SettingsService>, domain::AppError> load_settings(
    const store::Store& store, std::shared_ptr<ipc::events::EventSink> events,
    std::optional<std::string> preferred_language);

// Conversions of the older per-key rows (raw text, never JSON).
bool legacy_flag(const std::string& text);
std::uint32_t legacy_fade_duration(const std::string& text);
std::optional<std::string> legacy_library_path(const std::string& text);
std::optional<std::string> legacy_theme_id(const std::string& text);

}  // namespace zuno::core
