/*
 * Fills a BackupDoc from the store's database inside one read operation and one transaction. Each
 * section has its own export step, and the steps run one after another until one fails. Most of
 * them share an ExportReferences object, which is loaded first and handed over to the document
 * last.
 */
#include "backup/export_references.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "zuno/store/backup/backup_rows.hpp"

namespace zuno::store::backup {

namespace {

constexpr std::string_view kBackupReadFailed = "DB_BACKUP_READ_FAILED";

std::expected<void, sqlite::Error> export_rows_on(sqlite::Connection& connection, BackupDoc& doc,
                                                  bool include_history) {
    ExportReferences refs;
    using Step =
        std::expected<void, sqlite::Error> (*)(sqlite::Connection&, ExportReferences&, BackupDoc&);
    if (auto loaded = refs.load(connection); !loaded)
        return loaded;
    // These four steps have the same signature and can share a loop; the folder step takes no
    // refs, so it is called by itself.
    for (const Step step :
         {&export_like_rows, &export_rating_rows, &export_override_rows, &export_label_rows}) {
        if (auto done = step(connection, refs, doc); !done)
            return done;
    }
    if (auto done = export_folder_rows(connection, doc); !done)
        return done;
    if (auto done = export_playlist_rows(connection, refs, doc); !done)
        return done;
    if (include_history) {
        if (auto done = export_history_rows(connection, refs, doc); !done)
            return done;
    }
    // Moved out after the last step that takes refs, since a step run later would work on an
    // emptied object. A failure returns before this point, so doc may then be partly filled.
    refs.move_into(doc);
    return {};
}

}  // namespace

std::expected<void, StoreError> export_backup_rows(const Store& store, BackupDoc& doc,
                                                   bool include_history) {
    return ops::read(store, kBackupReadFailed,
                     [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
                         // One read snapshot for every statement; the transaction is rolled back
                         // when it goes, nothing having been written.
                         auto snapshot = sqlite::Transaction::begin(connection);
                         if (!snapshot)
                             return std::unexpected(snapshot.error());
                         return export_rows_on(connection, doc, include_history);
                     });
}

}  // namespace zuno::store::backup
