#include "index/index_connection.hpp"

#include <sqlite3.h>

namespace zuno::store::index {

std::expected<sqlite::Connection, sqlite::Error> open_index_connection(
    const std::filesystem::path& database) {
    auto connection = sqlite::Connection::open(database.native(), sqlite::OpenMode::ReadOnly);
    if (!connection)
        return connection;
    for (const char* setting : {"PRAGMA busy_timeout = 5000", "PRAGMA mmap_size = 1073741824",
                                "PRAGMA cache_size = -32768"})
        if (auto set = connection->exec(setting); !set)
            return std::unexpected(set.error());
    // The commit count only moves in write-ahead-log mode: in any other mode the index would
    // never learn of a change, so it stays unused.
    auto mode = connection->prepare("PRAGMA journal_mode");
    if (!mode)
        return std::unexpected(mode.error());
    auto stepped = mode->step();
    if (!stepped)
        return std::unexpected(stepped.error());
    auto text = mode->text_at(0);
    if (!text)
        return std::unexpected(text.error());
    if (*text != "wal")
        return std::unexpected(sqlite::Error{SQLITE_ERROR, SQLITE_ERROR,
                                             "the database is not in write-ahead-log mode"});
    return connection;
}

}  // namespace zuno::store::index
