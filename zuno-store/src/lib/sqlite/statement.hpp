#pragma once
// A prepared statement: bind by number, step, and read columns with their exact storage type.
// A column read never converts: an INTEGER read as text, or a TEXT read as a number, is an error.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sqlite/error.hpp"

struct sqlite3_stmt;
struct sqlite3;

namespace zuno::store::sqlite {

struct Blob {
    std::span<const std::byte> bytes;
};

class Statement {
  public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in "?1".
    std::expected<void, Error> bind(int index, std::int64_t value);
    std::expected<void, Error> bind(int index, double value);
    std::expected<void, Error> bind(int index, std::string_view text);
    std::expected<void, Error> bind(int index, Blob blob);
    std::expected<void, Error> bind(int index, std::nullptr_t);
    std::expected<void, Error> bind(int index, const char* text) {
        return bind(index, std::string_view(text));
    }
    std::expected<void, Error> bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    std::expected<void, Error> bind(int index, int value) {
        return bind(index, std::int64_t{value});
    }
    template <class T>
    std::expected<void, Error> bind(int index, const std::optional<T>& value) {
        if (!value)
            return bind(index, nullptr);
        return bind(index, *value);
    }

    // Binds the arguments to ?1, ?2, ... in order.
    template <class... Args>
    std::expected<void, Error> bind_all(const Args&... args) {
        std::expected<void, Error> result;
        int index = 0;
        ((result.has_value() ? (void)(result = bind(++index, args)) : (void)0), ...);
        return result;
    }

    // Steps once: true when a row is ready, false when the statement is done.
    std::expected<bool, Error> step();
    // Steps until done, refusing nothing: for statements that return no rows.
    std::expected<void, Error> run();
    void reset();

    int column_count() const;
    std::string column_name(int column) const;
    bool is_null(int column) const;

    std::expected<std::int64_t, Error> int64_at(int column) const;
    std::expected<std::int32_t, Error> int32_at(int column) const;
    std::expected<double, Error> double_at(int column) const;
    std::expected<std::string, Error> text_at(int column) const;
    std::expected<std::vector<std::byte>, Error> blob_at(int column) const;
    std::expected<std::optional<std::int64_t>, Error> optional_int64_at(int column) const;
    std::expected<std::optional<std::int32_t>, Error> optional_int32_at(int column) const;
    std::expected<std::optional<double>, Error> optional_double_at(int column) const;
    std::expected<std::optional<std::string>, Error> optional_text_at(int column) const;

  private:
    Error last_error(int rc) const;
    std::expected<void, Error> check_type(int column, int expected_type) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace zuno::store::sqlite
