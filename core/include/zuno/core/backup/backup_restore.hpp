#pragma once
// Restoring the pending backup: under the restore lock for the whole run, the token checked
// against the pending slot, the chosen row sections written in one store transaction, then the
// themes added and the settings groups applied, and the slot emptied. Only the token check and
// the store transaction can fail; a failure leaves the pending backup in place.
#include <cstdint>
#include <expected>
#include <span>

#include <nlohmann/json.hpp>

#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/settings/apply_order.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/backup_ipc_types.hpp"
#include "zuno/store/backup/backup_restore.hpp"

namespace zuno::core::theme {
struct ThemeStore;
}

namespace zuno::core::backup {

struct RestoreOutcome {
    store::backup::RestoreReport rows;
    std::uint64_t settings_groups_applied = 0;
    std::uint64_t themes_added = 0;
    // The apply turn of the last settings group applied; empty when none was.
    SettingsApplyTurn last_settings_turn;
};

// The fourteen counters in their wire order, each saturating at 4,294,967,295.
domain::RestoreReportDto restore_report_dto(const RestoreOutcome& outcome);

// Adds each theme of the list that reads as a theme, has a valid id and whose file does not
// exist yet (a dangling link counts as existing), through the theme store's writer. Never
// fails: a theme that cannot be added is passed over. Gives the number added. Blocking.
std::uint64_t restore_backup_themes(const theme::ThemeStore& themes,
                                    std::span<const nlohmann::json> values);

// BACKUP_NOTHING_PENDING "No backup is waiting with that token" (warning) when no backup waits
// under `token`; the store's DB_BACKUP_READ_FAILED and DB_BACKUP_WRITE_FAILED (high). Without a
// theme store the themes step adds nothing. Blocking: run it on the blocking pool.
std::expected<RestoreOutcome, domain::AppError> restore_backup_sections(
    BackupService& service, const theme::ThemeStore* themes, std::uint32_t token,
    const domain::RestoreChoiceDto& choice);

}  // namespace zuno::core::backup
