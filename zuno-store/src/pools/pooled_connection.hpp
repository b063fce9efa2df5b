#pragma once
// Opening one connection of a pool with the store's connection settings.
#include <expected>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/pool.hpp"

namespace zuno::store {

// Opens the file (creating it only when the options allow) with journal mode WAL, synchronous
// NORMAL, foreign keys on and the busy time-out of the options; a writable connection keeps its
// temporary storage in memory.
std::expected<sqlite::Connection, sqlite::Error> open_pooled_connection(
    const ConnectionOptions& options);

// The check made on an idle connection before it is lent again.
bool connection_is_usable(sqlite::Connection& connection);

}  // namespace zuno::store
