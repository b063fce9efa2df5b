#pragma once
// The backup feature's shared state, made once by the services stage and reached from
// `AppState`; the weekly backup task holds it too. The restore lock keeps a restore and the
// weekly backup apart; the dialog flag keeps the two backup file dialogs to one at a time; the
// pending slot holds the one backup opened and waiting for a restore, under its own short lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "zuno/core/ipc/app_folders.hpp"
#include "zuno/core/ledger/local_day_clock.hpp"
#include "zuno/core/runtime/cancellation.hpp"
#include "zuno/core/runtime/fifo_mutex.hpp"
#include "zuno/fs/file_safety_error.hpp"
#include "zuno/store/backup/backup_doc.hpp"

namespace zuno::store {
struct Store;
}
namespace zuno::core {
class SettingsService;
}
namespace zuno::core::runtime {
class BlockingPool;
}

namespace zuno::core::backup {

// One opened backup waiting for a restore, named by its token.
struct PendingBackup {
    std::shared_ptr<const store::backup::BackupDoc> document;
    std::uint32_t token = 0;
};

// Deletes a file of the program's own, given relative to the configuration folder.
using RemoveAppFile =
    std::function<fs::FsResult<void>(const ipc::AppFolders& folders, std::string_view relative)>;

struct BackupService {
    std::shared_ptr<const store::Store> store;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<const ipc::AppFolders> folders;
    // Where a document is serialised; none runs it on the calling thread. It outlives the
    // service.
    runtime::BlockingPool* blocking = nullptr;

    // Held for a whole restore and a whole weekly backup, only by tasks of the blocking pool.
    runtime::FifoMutex backup_lock;
    // Set while a backup file dialog (saving or opening) is open.
    std::atomic<bool> dialog_open{false};
    // The opened backup, under `pending_lock`, held only while the pair is read or replaced.
    std::mutex pending_lock;
    std::optional<PendingBackup> pending;
    // The next token (1 at start): one fetch-and-add per successful open, wrapping after the
    // largest value.
    std::atomic<std::uint32_t> backup_token_counter{1};

    // The local calendar day of the default export name and of the weekly backup.
    ledger::LocalDayClock clock;
    // How the weekly prune deletes an old backup.
    RemoveAppFile remove_file;
    // Cancelled by the shutdown sequence: the weekly backup's wait ends without a run.
    runtime::CancellationSource weekly_stop;
};

struct BackupServiceLinks {
    std::shared_ptr<const store::Store> store;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<const ipc::AppFolders> folders;
    runtime::BlockingPool* blocking = nullptr;
};

// The service with its slot empty, the system's clock and zone, and the plain file removal.
std::shared_ptr<BackupService> make_backup_service(BackupServiceLinks links);

}  // namespace zuno::core::backup
