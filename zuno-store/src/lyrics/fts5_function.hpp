#pragma once
// What the lyrics search's own full-text functions share: adding one to a connection once,
// lending it a value for as long as a statement runs, and the error for an index they cannot read.
#include <sqlite3.h>

#include <expected>
#include <string>
#include <utility>

#include "index/fts_tokenizers.hpp"
#include "lib/sqlite/connection.hpp"

namespace zuno::store::lyrics_index {

inline sqlite::Error corrupt_index(std::string message) {
    return sqlite::Error{SQLITE_CORRUPT, SQLITE_CORRUPT_VTAB, std::move(message)};
}

// Adds `function` under `name` unless this connection already has it (remembered in the
// connection's client data under the same name).
inline std::expected<void, sqlite::Error> add_fts5_function(sqlite::Connection& connection,
                                                            const char* name,
                                                            fts5_extension_function function,
                                                            const char* failure) {
    static constexpr char kAdded = 1;
    sqlite3* db = connection.handle();
    if (sqlite3_get_clientdata(db, name) != nullptr)
        return {};
    auto api = index::fts5_api_of(connection);
    if (!api)
        return std::unexpected(api.error());
    if (const int rc = (*api)->xCreateFunction(*api, name, nullptr, function, nullptr);
        rc != SQLITE_OK)
        return std::unexpected(sqlite::Error{rc, rc, failure});
    sqlite3_set_clientdata(db, name, const_cast<char*>(&kAdded), nullptr);
    return {};
}

// Lends `value` to the connection's functions under `slot` for as long as it lives.
class LentToFunction {
  public:
    LentToFunction(sqlite::Connection& connection, const char* slot, void* value)
        : db_(connection.handle()), slot_(slot) {
        sqlite3_set_clientdata(db_, slot_, value, nullptr);
    }
    ~LentToFunction() { sqlite3_set_clientdata(db_, slot_, nullptr, nullptr); }
    LentToFunction(const LentToFunction&) = delete;
    LentToFunction& operator=(const LentToFunction&) = delete;

  private:
    sqlite3* db_;
    const char* slot_;
};

}  // namespace zuno::store::lyrics_index
