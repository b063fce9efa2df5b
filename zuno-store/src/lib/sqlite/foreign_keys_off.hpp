#pragma once
// Foreign key checks off on one connection for the life of the guard. The pragma is a no-op
// inside a transaction, so the guard is made before the transaction begins and ends after it
// ends (declared before it, so that it is destroyed after it). For writes that prove every
// reference themselves, in the same statements, and would only pay for the checks twice.
#include <expected>
#include <utility>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::sqlite {

class ForeignKeysOff {
  public:
    static std::expected<ForeignKeysOff, Error> begin(Connection& connection) {
        if (auto off = connection.exec("PRAGMA foreign_keys = OFF"); !off)
            return std::unexpected(off.error());
        return ForeignKeysOff(connection);
    }
    ForeignKeysOff(ForeignKeysOff&& other) noexcept
        : connection_(std::exchange(other.connection_, nullptr)) {}
    ForeignKeysOff& operator=(ForeignKeysOff&&) = delete;
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;
    ~ForeignKeysOff() {
        if (connection_)
            (void)connection_->exec("PRAGMA foreign_keys = ON");
    }

  private:
    explicit ForeignKeysOff(Connection& connection) : connection_(&connection) {}
    Connection* connection_;
};

}  // namespace zuno::store::sqlite
