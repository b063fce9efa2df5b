/*
 * A guard exists only once BEGIN has succeeded, and it borrows the connection, which must outlive
 * it.
 */
#pragma once
// A transaction on a borrowed connection: rolled back by the destructor unless committed.
#include <expected>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::sqlite {

class Transaction {
  public:
    // Immediate takes SQLite's write lock at BEGIN; Deferred takes no lock until a statement needs
    // one.
    enum class Kind { Deferred, Immediate };

    static std::expected<Transaction, Error> begin(Connection& connection,
                                                   Kind kind = Kind::Deferred);

    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // On failure the guard stays open, so the destructor still rolls back whatever transaction
    // remains.
    std::expected<void, Error> commit();
    Connection& connection() const { return *connection_; }

  private:
    explicit Transaction(Connection& connection) : connection_(&connection) {}
    Connection* connection_;
    // Cleared by a successful commit or a move, so a moved-from guard never rolls back.
    bool open_ = true;
};

}  // namespace zuno::store::sqlite
