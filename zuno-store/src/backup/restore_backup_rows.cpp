// The store side of a restore: one immediate transaction on the writer that matches the
// document, runs the chosen sections in their order and commits, with the writer's page cache
// made room for the pages the sections change.
#include "zuno/store/backup/backup_restore.hpp"

#include "lib/sqlite/larger_page_cache.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/clock.hpp"
#include "restore_page_room.hpp"
#include "restore_steps.hpp"

namespace zuno::store::backup {
namespace {

using restore::RestoreContext;
using restore::StepResult;

// Albums matched again after the overrides, whose regrouping may have made albums that the
// first match could not find (a title edited to gather a compilation).
StepResult rematch_albums(RestoreContext& context) {
    auto again = match_backup_albums(context.statements.connection(), context.doc);
    if (!again)
        return std::unexpected(std::move(again.error()));
    context.matches.albums = std::move(*again);
    return {};
}

std::expected<RestoreReport, StoreError> run_restore_import(
    sqlite::Connection& connection, const BackupDoc& doc, RestoreSections sections,
    const restore::SectionWriters& writers) {
    auto matches = build_backup_matches(connection, doc);
    if (!matches)
        return std::unexpected(std::move(matches.error()));
    RestoreReport report;
    sqlite::StatementCache statements(connection);
    RestoreContext context{statements,
                           doc,
                           *matches,
                           report,
                           ops::now_unix_ms(),
                           writers.playlist_items_per_insert,
                           writers.label_links_per_insert};
    if (sections.likes) {
        if (auto done = restore::restore_track_and_artist_likes(context); !done)
            return std::unexpected(std::move(done.error()));
    }
    if (sections.ratings) {
        if (auto done = restore::restore_ratings(context); !done)
            return std::unexpected(std::move(done.error()));
    }
    if (sections.overrides) {
        auto applied = writers.overrides(context);
        if (!applied)
            return std::unexpected(std::move(applied.error()));
        if (*applied && (sections.likes || sections.labels)) {
            if (auto done = rematch_albums(context); !done)
                return std::unexpected(std::move(done.error()));
        }
    }
    if (sections.likes) {
        if (auto done = restore::restore_album_likes(context); !done)
            return std::unexpected(std::move(done.error()));
    }
    if (sections.labels) {
        if (auto done = restore::restore_labels(context); !done)
            return std::unexpected(std::move(done.error()));
    }
    if (sections.playlists) {
        if (auto done = restore::restore_playlists(context); !done)
            return std::unexpected(std::move(done.error()));
    }
    if (sections.history) {
        if (auto done = writers.history(context); !done)
            return std::unexpected(std::move(done.error()));
    }
    return report;
}

}  // namespace

std::expected<RestoreReport, StoreError> restore_backup_rows(const Store& store,
                                                             const BackupDoc& doc,
                                                             RestoreSections sections) {
    return restore::restore_backup_rows_with(store, doc, sections, {});
}

std::expected<RestoreReport, StoreError> restore::restore_backup_rows_with(
    const Store& store, const BackupDoc& doc, RestoreSections sections,
    const SectionWriters& writers) {
    auto lease = store.writer->acquire();
    if (!lease)
        return std::unexpected(ops::failed(restore::kRestoreWriteFailed, lease.error()));
    // Made back to its own size after the transaction ends, committed or not.
    const sqlite::LargerPageCache cache(**lease,
                                        restore::restore_pages_changed_at_most(doc, sections));
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Immediate);
    if (!transaction)
        return std::unexpected(restore::restore_write_failed(transaction.error()));
    // Any failure below drops the transaction, which rolls back every row written.
    auto report = run_restore_import(**lease, doc, sections, writers);
    if (!report)
        return report;
    if (auto committed = transaction->commit(); !committed)
        return std::unexpected(restore::restore_write_failed(committed.error()));
    return report;
}

}  // namespace zuno::store::backup
