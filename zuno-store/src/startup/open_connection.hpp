#pragma once
// The short-lived connection of the inspection and of the copy: the existing file, read and
// write, never created, foreign keys on, a 5-second busy time-out, journal mode as the file has it.
#include <expected>

#include "lib/sqlite/connection.hpp"
#include "startup/startup_steps.hpp"

namespace zuno::store::startup {

std::expected<sqlite::Connection, StoreError> open_existing(const DatabaseFile& file,
                                                            bool keep_wal);

}  // namespace zuno::store::startup
