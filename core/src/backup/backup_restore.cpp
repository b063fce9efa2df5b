// restore_backup_sections and the restore report.
#include "zuno/core/backup/backup_restore.hpp"

#include <memory>
#include <mutex>
#include <utility>

#include "zuno/core/backup/apply_backup_settings.hpp"
#include "zuno/core/theme/theme_store.hpp"

namespace zuno::core::backup {
namespace {

domain::AppError nothing_pending() {
    return domain::AppError("BACKUP_NOTHING_PENDING", domain::Severity::Warning,
                            "No backup is waiting with that token");
}

store::backup::RestoreSections store_sections(const domain::RestoreChoiceDto& choice) {
    // The flags are matched to RestoreSections by position, so this order must follow that
    // struct's fields; two swapped flags would still compile and restore the wrong section. Themes
    // and settings are left out because restore_backup_sections handles them itself after the
    // rows.
    return {choice.likes,  choice.ratings,   choice.overrides,
            choice.labels, choice.playlists, choice.history};
}

// The pending document when it waits under `token`; the slot stays filled.
std::shared_ptr<const store::backup::BackupDoc> pending_document(BackupService& service,
                                                                 std::uint32_t token) {
    const std::lock_guard lock(service.pending_lock);
    // An empty slot and a token that belongs to another backup give the same null, which the
    // caller turns into BACKUP_NOTHING_PENDING.
    if (!service.pending || service.pending->token != token)
        return nullptr;
    // The returned pointer shares ownership, so the document outlives the lock and stays readable
    // even if the slot is refilled while the restore runs.
    return service.pending->document;
}

void empty_pending_slot(BackupService& service) {
    // Declared ahead of the inner block so that it outlives the lock guard.
    std::optional<PendingBackup> dropped;
    {
        const std::lock_guard lock(service.pending_lock);
        dropped = std::exchange(service.pending, std::nullopt);
    }
    // The document is let go outside the lock.
}

}  // namespace

domain::RestoreReportDto restore_report_dto(const RestoreOutcome& outcome) {
    using domain::saturating_u32;
    // The counts below fill the DTO by position. They share one type, so a swapped pair would
    // compile and be reported under the wrong heading.
    const auto& rows = outcome.rows;
    return {saturating_u32(rows.likes_added),
            saturating_u32(rows.ratings_added),
            saturating_u32(rows.overrides_added),
            saturating_u32(rows.labels_created),
            saturating_u32(rows.label_assignments_added),
            saturating_u32(rows.folders_created),
            saturating_u32(rows.playlists_created),
            saturating_u32(rows.playlists_merged),
            saturating_u32(rows.playlist_items_added),
            saturating_u32(rows.history_added),
            saturating_u32(outcome.settings_groups_applied),
            saturating_u32(outcome.themes_added),
            saturating_u32(rows.skipped_unmatched),
            saturating_u32(rows.skipped_other)};
}

std::expected<RestoreOutcome, domain::AppError> restore_backup_sections(
    BackupService& service, const theme::ThemeStore* themes, std::uint32_t token,
    const domain::RestoreChoiceDto& choice) {
    // One restore at a time, never beside the weekly backup; released on every return.
    const auto guard = service.backup_lock.lock();
    const auto doc = pending_document(service, token);
    if (!doc)
        return std::unexpected(nothing_pending());
    // The rows go first: if they fail, the function returns before themes or settings are touched,
    // and the slot stays filled, so the same token can be used again.
    auto rows = store::backup::restore_backup_rows(*service.store, *doc, store_sections(choice));
    if (!rows)
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    RestoreOutcome outcome;
    outcome.rows = *rows;
    // Without a theme store the step is skipped even when themes were chosen, and themes_added
    // keeps its initial value.
    if (choice.themes && themes != nullptr)
        outcome.themes_added = restore_backup_themes(*themes, doc->themes);
    if (choice.settings && service.settings) {
        auto applied = apply_backup_settings(*service.settings, *doc);
        outcome.settings_groups_applied = applied.applied;
        outcome.last_settings_turn = std::move(applied.last_turn);
    }
    // Whatever the slot holds now: a backup opened meanwhile must be opened again.
    empty_pending_slot(service);
    return outcome;
}

}  // namespace zuno::core::backup
