/*
 * Builds the shared BackupService from its links, moving in the store, settings and folders, and
 * sets ledger::remove_app_file as the deleter that run_weekly_backup later passes to the trim.
 */
#include "zuno/core/backup/backup_service.hpp"

#include "zuno/core/ledger/ledger_snapshots.hpp"

namespace zuno::core::backup {

std::shared_ptr<BackupService> make_backup_service(BackupServiceLinks links) {
    auto service = std::make_shared<BackupService>();
    service->store = std::move(links.store);
    service->settings = std::move(links.settings);
    service->folders = std::move(links.folders);
    service->blocking = links.blocking;
    service->remove_file = ledger::remove_app_file;
    return service;
}

}  // namespace zuno::core::backup
