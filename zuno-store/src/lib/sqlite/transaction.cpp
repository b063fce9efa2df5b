#include "lib/sqlite/transaction.hpp"

#include <utility>

namespace zuno::store::sqlite {

std::expected<Transaction, Error> Transaction::begin(Connection& connection, Kind kind) {
    auto begun = connection.exec(kind == Kind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    if (!begun)
        return std::unexpected(begun.error());
    return Transaction(connection);
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(other.connection_), open_(std::exchange(other.open_, false)) {}

Transaction::~Transaction() {
    if (open_ && connection_->in_transaction()) {
        // A failed rollback leaves nothing to do: the engine rolls back on close at the latest.
        (void)connection_->exec("ROLLBACK");
    }
}

std::expected<void, Error> Transaction::commit() {
    auto committed = connection_->exec("COMMIT");
    if (committed)
        open_ = false;
    return committed;
}

}  // namespace zuno::store::sqlite
