/*
 * Opens an existing database for short use and hands it out only once its busy time-out and
 * foreign keys are set; whichever step fails, the caller gets an open error with the display path
 * and SQLite's text.
 */
#include "startup/open_connection.hpp"

#include <chrono>

#include "startup/display_path.hpp"

namespace zuno::store::startup {

std::expected<sqlite::Connection, StoreError> open_existing(const DatabaseFile& file,
                                                            bool keep_wal) {
    auto fail = [&](const sqlite::Error& error) {
        return StoreError::open(display_path(file.path), make_cause(error.text()));
    };
    auto connection = sqlite::Connection::open(file.path.native(), sqlite::OpenMode::ReadWrite);
    if (!connection)
        return std::unexpected(fail(connection.error()));
    if (auto set = connection->set_busy_timeout(std::chrono::seconds(5)); !set)
        return std::unexpected(fail(set.error()));
    // SQLite holds this setting per connection and not in the file, so it has to be repeated at
    // each open.
    if (auto fk = connection->exec("PRAGMA foreign_keys = ON"); !fk)
        return std::unexpected(fail(fk.error()));
    if (keep_wal) {
        if (auto kept = connection->keep_wal_on_close(); !kept)
            return std::unexpected(fail(kept.error()));
    }
    return std::move(*connection);
}

}  // namespace zuno::store::startup
