/*
 * Opens a backup for preview and holds it in the service until it is restored or discarded. The
 * document is read, matched against the store and counted, and only when all of that succeeds does
 * it replace the pending one under the lock. A failed open thus leaves an earlier pending backup
 * in place.
 */
#include "zuno/core/backup/backup_open.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "zuno/core/backup/backup_preview.hpp"
#include "zuno/store/backup/backup_matches.hpp"

namespace zuno::core::backup {

std::expected<domain::BackupPreviewDto, domain::AppError> open_backup_file(
    BackupService& service, const std::filesystem::path& path, const BackupBytesRead& read) {
    auto read_doc = read_backup_file(path, read);
    if (!read_doc) {
        return std::unexpected(std::move(read_doc.error()));
    }
    auto doc = std::make_shared<const store::backup::BackupDoc>(std::move(*read_doc));
    auto preview = [&]() -> std::expected<domain::BackupPreviewDto, domain::AppError> {
        // The match results are only counted here; the restore matches again.
        auto matches = store::backup::build_backup_matches(*service.store, *doc);
        if (!matches) {
            return std::unexpected(store::store_error_to_app_error(std::move(matches.error())));
        }
        return count_backup_preview(*doc, *matches);
    }();
    if (!preview) {
        return std::unexpected(std::move(preview.error()));
    }
    // `fetch_add` returns the value before the increment: a counter at 5 gives token 5 and moves
    // to 6. Preview and pending backup carry the same token, which ties them together.
    preview->token = service.backup_token_counter.fetch_add(1);
    // Declared outside the locked block so that the replaced document, possibly large, is freed
    // after the lock is released.
    std::optional<PendingBackup> released;
    {
        const std::lock_guard lock(service.pending_lock);
        released = std::exchange(service.pending, PendingBackup{std::move(doc), preview->token});
    }
    return std::move(*preview);
}

void discard_pending_backup(BackupService& service) {
    // Must stay above the lock: locals are destroyed in reverse order, so the lock goes first and
    // the document is freed after it.
    std::optional<PendingBackup> released;
    const std::lock_guard lock(service.pending_lock);
    released = std::exchange(service.pending, std::nullopt);
}

}  // namespace zuno::core::backup
