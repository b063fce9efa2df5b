#pragma once
// Opening a backup without its dialog: the file read and checked, its references matched on
// one read-pool connection, the preview counted, and only then the document kept in the
// service's pending slot under the next token, in place of any backup pending before. A refused
// or failed open leaves the slot and the token counter as they were. Nothing is written to the
// database, to disk or to the settings.
#include <expected>
#include <filesystem>

#include "zuno/core/backup/backup_file.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/backup_ipc_types.hpp"

namespace zuno::core::backup {

// Failures: those of `read_backup_file`, and DB_BACKUP_READ_FAILED (no read-pool connection, or
// a matching query failed). Blocking: run it on the blocking pool.
std::expected<domain::BackupPreviewDto, domain::AppError> open_backup_file(
    BackupService& service, const std::filesystem::path& path, const BackupBytesRead& read = {});

// Empties the pending slot whatever it holds; the document is let go outside the slot's lock.
void discard_pending_backup(BackupService& service);

}  // namespace zuno::core::backup
