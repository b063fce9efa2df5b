#pragma once
// Reads the parts of one answer side by side on several connections over one committed state:
// the first connection's read state is taken (`WalSnapshot`) and opened on each other connection
// on a thread of its own, and every connection takes the parts in the order given until none is
// left. A connection that cannot open the state reads nothing, and a part that fails on another
// connection is read again on the first one: the answer is always the one-connection read's.
#include <cstddef>
#include <expected>
#include <functional>
#include <span>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::sqlite {

// One part of the answer, read on the connection it is given; it writes only its own result.
using ReadPart = std::function<std::expected<void, Error>(Connection&)>;

// `first` must be inside a transaction (BEGIN) that has not written; it stays in its read until
// every other connection is done, so the state cannot leave the log meanwhile. Each of `others`
// (read-only connections on the same file, not in a transaction) ends its own transaction before
// this returns. Gives the number of other connections that opened the state, or the failure of
// a part on the first connection. `before_others_open`, when given, runs after the state is
// taken and before any other connection opens it (tests).
std::expected<std::size_t, Error> read_side_by_side(
    Connection& first, std::span<Connection* const> others, std::span<const ReadPart> parts,
    const std::function<void()>& before_others_open = {});

}  // namespace zuno::store::sqlite
