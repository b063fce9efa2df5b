#pragma once
// One backup command between its claim on the backup dialog flag and its answer: `finish` lets
// the flag go and then answers. Dropped without finishing (a dialog answer that never comes, a
// dropped or unwinding task) it answers as a cancel would.
#include <atomic>
#include <memory>
#include <utility>

#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/ipc/command_call.hpp"

namespace zuno::core::ipc {

class BackupDialogRun {
  public:
    BackupDialogRun(DeferredReply reply, std::shared_ptr<backup::BackupService> service,
                    JsonReply cancelled)
        : reply_(std::move(reply))
        , service_(std::move(service))
        , cancelled_(std::move(cancelled)) {}
    ~BackupDialogRun() { finish(std::move(cancelled_)); }
    BackupDialogRun(const BackupDialogRun&) = delete;
    BackupDialogRun& operator=(const BackupDialogRun&) = delete;

    void finish(CommandResult result) {
        if (finished_.exchange(true)) {
            return;
        }
        service_->dialog_open.store(false);
        reply_.answer(std::move(result));
    }

  private:
    DeferredReply reply_;
    std::shared_ptr<backup::BackupService> service_;
    JsonReply cancelled_;
    std::atomic<bool> finished_{false};
};

}  // namespace zuno::core::ipc
