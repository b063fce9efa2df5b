#include "lib/sqlite/wal_snapshot.hpp"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace zuno::store::sqlite {
namespace {

Error snapshot_error(int rc, const char* what) {
    std::string message = what;
    message += ": ";
    message += sqlite3_errstr(rc);
    return Error{rc & 0xff, rc, std::move(message)};
}

bool in_read(Connection& connection) {
    return sqlite3_txn_state(connection.handle(), "main") == SQLITE_TXN_READ;
}

// Begins the read of `connection` and takes its place in the log. Nothing, with the read begun,
// when no frame has been written to the log since it was created: SQLite answers that with a
// plain SQLITE_ERROR after its read has begun, while every failure to begin the read leaves the
// connection outside one.
std::expected<std::optional<sqlite3_snapshot*>, Error> place_in_log(Connection& connection) {
    sqlite3_snapshot* handle = nullptr;
    const int rc = sqlite3_snapshot_get(connection.handle(), "main", &handle);
    if (rc == SQLITE_OK)
        return handle;
    sqlite3_snapshot_free(handle);
    if (rc == SQLITE_ERROR && in_read(connection))
        return std::nullopt;
    return std::unexpected(snapshot_error(rc, "the read's state was not taken"));
}

}  // namespace

void WalSnapshot::Free::operator()(sqlite3_snapshot* handle) const {
    sqlite3_snapshot_free(handle);
}

std::expected<WalSnapshot, Error> WalSnapshot::take(Connection& connection) {
    auto place = place_in_log(connection);
    if (!place)
        return std::unexpected(place.error());
    return WalSnapshot(Handle(place->value_or(nullptr)));
}

std::expected<void, Error> WalSnapshot::open_on(Connection& connection) const {
    if (handle_) {
        const int rc = sqlite3_snapshot_open(connection.handle(), "main", handle_.get());
        if (rc != SQLITE_OK)
            return std::unexpected(snapshot_error(rc, "the read's state was not opened"));
        return {};
    }
    // The file alone: a read that began on a log without frames reads the database file, which
    // no checkpoint can change while that read stays open (a checkpoint must lock out the
    // readers of the file first), and any commit since writes a frame. So this read sees the
    // same state exactly when its log has no frame either.
    auto place = place_in_log(connection);
    if (!place)
        return std::unexpected(place.error());
    if (*place) {
        sqlite3_snapshot_free(**place);
        return std::unexpected(Error{SQLITE_ERROR, SQLITE_ERROR_SNAPSHOT,
                                     "a commit landed after the read's state was taken"});
    }
    return {};
}

}  // namespace zuno::store::sqlite
