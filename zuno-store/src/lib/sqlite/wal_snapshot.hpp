#pragma once
// The committed state a read transaction sees, taken on one connection and opened on others so
// that several connections read one and the same state side by side. In write-ahead-log mode
// that state is a place in the log, held by SQLite's snapshot handle (freed by the destructor);
// while no frame has been written to the log since it was created SQLite gives no handle, and
// the state is then the database file alone.
#include <expected>
#include <memory>

#include "lib/sqlite/connection.hpp"

struct sqlite3_snapshot;

namespace zuno::store::sqlite {

class WalSnapshot {
  public:
    // The state of the read transaction of `connection`, which must be inside a transaction
    // (BEGIN) that does not write; its read begins here when it has not yet. After an error the
    // read may not have begun: the connection's next statement then begins it.
    static std::expected<WalSnapshot, Error> take(Connection& connection);

    // Begins the read of `connection`, which must be inside a transaction (BEGIN) that has not
    // read yet, on this state; the connection it was taken on must still be in its read. Fails
    // when that is no longer possible (SQLITE_ERROR_SNAPSHOT: the log no longer holds the
    // place; or a commit has landed since the file-alone state was taken); the connection must
    // then end its transaction without reading.
    std::expected<void, Error> open_on(Connection& connection) const;

    // True when the state is the database file alone.
    bool file_alone() const { return handle_ == nullptr; }

  private:
    struct Free {
        void operator()(sqlite3_snapshot* handle) const;
    };
    using Handle = std::unique_ptr<sqlite3_snapshot, Free>;
    explicit WalSnapshot(Handle handle) : handle_(std::move(handle)) {}
    Handle handle_;
};

}  // namespace zuno::store::sqlite
