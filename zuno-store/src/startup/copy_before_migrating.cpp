/*
 * Makes a one-file backup beside the database, named after the version passed in: library.db at
 * version 3 gives library.db.bak-3. The steps run in a fixed order: look for an existing backup,
 * clear a leftover partial file, copy through SQLite, flush, rename, flush the folder. An empty
 * optional means that a backup for this version was already there; a path means that this call
 * made one.
 */
#include <fmt/format.h>
#include <sqlite3.h>

#include "startup/display_path.hpp"
#include "startup/folder_ops.hpp"
#include "startup/open_connection.hpp"
#include "startup/startup_steps.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::store::startup {
namespace {

StoreError io_error(const std::filesystem::path& path, const FileError& error) {
    return StoreError::io(display_path(path), make_cause(error.text));
}

// SQLite hands back the address of the std::function as the context. Returning 0 lets the
// statement go on; any other value would interrupt the copy.
int report_progress(void* context) {
    (*static_cast<std::function<void()>*>(context))();
    return 0;
}

}  // namespace

// The copy is written under "<copy>.partial" and renamed into place only once complete and
// flushed, so a copy cut short by a full disk or a crash is never taken for the backup.
std::expected<std::optional<std::filesystem::path>, StoreError> copy_before_migrating(
    const DatabaseFile& file, std::int64_t version, const std::function<void()>& during_copy) {
    auto copy = file.sibling(fmt::format("{}.bak-{}", file.name, version));
    if (auto presence = probe(copy); presence && *presence == Presence::Present) {
        return std::optional<std::filesystem::path>{};
    }
    // A leftover from an interrupted copy has to go first, as VACUUM INTO refuses a target that
    // exists and is not empty.
    auto partial = file.sibling(fmt::format("{}.bak-{}.partial", file.name, version));
    if (auto removed = remove_file(partial, true); !removed)
        return std::unexpected(io_error(partial, removed.error()));

    {
        auto connection = open_existing(file, /*keep_wal=*/false);
        if (!connection)
            return std::unexpected(connection.error());
        std::function<void()> hook = during_copy;
        if (hook)
            sqlite3_progress_handler(connection->handle(), 64, report_progress, &hook);
        // The copy is read through SQLite, so changes still in the write-ahead log reach it too;
        // copying the main file alone would miss them.
        auto statement = connection->prepare("VACUUM INTO ?");
        if (!statement)
            return std::unexpected(StoreError::backup(make_cause(statement.error().text())));
        auto bound = statement->bind(1, display_path(partial));
        if (!bound)
            return std::unexpected(StoreError::backup(make_cause(bound.error().text())));
        if (auto ran = statement->run(); !ran) {
            return std::unexpected(StoreError::backup(make_cause(ran.error().text())));
        }
        if (hook)
            sqlite3_progress_handler(connection->handle(), 0, nullptr, nullptr);
    }
    if (auto synced = sync_file(partial); !synced)
        return std::unexpected(io_error(partial, synced.error()));
    if (auto moved = rename_in_folder(partial, copy); !moved)
        return std::unexpected(moved.error());
    (void)sync_folder(file.folder);

    domain::log::info(kLogTarget, "Database backed up before migration",
                      {{"backup", quoted_path(copy)}, {"from_version", version}});
    return std::optional<std::filesystem::path>(copy);
}

}  // namespace zuno::store::startup
