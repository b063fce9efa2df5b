#pragma once
// The library settings group: library folder, artist separators, cover cache, ledger
// snapshots and the automatic backup's history.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/settings/invalid_setting.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// ";" and " / ", in that order.
std::vector<std::string> default_artist_separators();

struct LibrarySettings {
    std::optional<std::string> path;
    std::vector<std::string> artist_separators = default_artist_separators();
    std::uint32_t cover_cache_mb = 500;
    std::uint32_t ledger_snapshots_keep = 30;
    bool auto_backup_history = true;
    bool operator==(const LibrarySettings&) const = default;
};

LibrarySettings library_settings_default();
SettingsCheck validate_library_settings(const LibrarySettings& settings);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(LibrarySettings);

}  // namespace zuno::domain::wire
