#pragma once
// What the session restore hands the saver: the restored current entry, its position, and
// whether the stored row no longer describes the restored queue.
#include <cstdint>
#include <optional>

#include "zuno/domain/ids.hpp"

namespace zuno::core::session {

struct RestoredSession {
    std::optional<domain::EntryId> current_entry;
    std::int64_t position_ms = 0;  // never negative
    // Entries were dropped or stepped over, or the current entry is not the stored one.
    bool needs_full_save = false;

    bool operator==(const RestoredSession&) const = default;
};

}  // namespace zuno::core::session
