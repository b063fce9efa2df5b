#pragma once
// The stored settings documents: one JSON text per key ("playback", "volume", ...).
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "zuno/store/store.hpp"

namespace zuno::store {

struct SettingsUpsert {
    std::string group;
    std::string json;
};

// The JSON text of a group, or nothing when it has no row.
std::expected<std::optional<std::string>, StoreError> read_settings_row(const Store& store,
                                                                        const std::string& group);

// Upserts, then deletes, in the order given, in one transaction: all of it is stored or none.
std::expected<void, StoreError> write_settings_row(const Store& store,
                                                   std::span<const SettingsUpsert> upserts,
                                                   std::span<const std::string> deletes);

}  // namespace zuno::store
