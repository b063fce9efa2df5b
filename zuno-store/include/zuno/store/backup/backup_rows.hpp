#pragma once
// The rows of a data backup: every table a backup holds, read into the document's nine sections.
#include <expected>

#include "zuno/store/backup/backup_doc.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store::backup {

// Reads likes, ratings, overrides, labels with their links, playlist folders, the playlists not
// in the trash with their items and, with `include_history`, the play events, and the track and
// album references they use, in order of first use. Every statement runs on one read-pool
// connection inside one read transaction that is dropped without a commit, so the document holds
// one state of the library even while another connection commits. `tracks` and `albums` are
// replaced; the seven entry sections are appended to; the header, settings and themes are left
// alone. Any failure is `Failed` with DB_BACKUP_READ_FAILED; the document is then partly filled.
std::expected<void, StoreError> export_backup_rows(const Store& store, BackupDoc& doc,
                                                   bool include_history);

}  // namespace zuno::store::backup
