#pragma once
// Building a data backup: the rows of the library in one read transaction, the settings groups
// of the running snapshot (never the online group, the library group without its folder), the
// user's own themes (an unchanged copy of a built-in theme is left out), serialised whole into
// one byte buffer. It reads the database, the settings and the themes folder and writes nothing.
#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/domain/theme/theme.hpp"
#include "zuno/store/backup/backup_doc.hpp"

namespace zuno::core::backup {

struct BackupService;

// Blocking: the store read, then the settings and themes; the serialisation runs on the
// service's blocking pool. Failures: DB_BACKUP_READ_FAILED, the themes folder listing's error,
// BACKUP_EXPORT_FAILED "The backup serialisation task failed" or "Could not serialise the
// backup".
std::expected<std::string, domain::AppError> run_backup_export(BackupService& service,
                                                               bool include_history);

// The eight groups of a backup by name, each the group's stored JSON read back as a value.
store::backup::BackupSettings backup_settings_groups(const domain::Settings& settings);

// Whether `theme` is a built-in theme exactly as the program carries it.
bool is_unchanged_builtin_theme(const domain::Theme& theme);

}  // namespace zuno::core::backup
