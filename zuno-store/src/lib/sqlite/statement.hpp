#pragma once
// A prepared statement: bind by number or by name, step, and read columns with their exact
// storage type.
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

// One value for a named parameter: `named("title", track.title)` binds ":title". It refers to
// the value, so it is made in the call that binds it.
template <class T>
struct Named {
    std::string_view name;
    const T& value;
};
template <class T>
Named<T> named(std::string_view name, const T& value) {
    return {name, value};
}

class Statement;

// Keeps track of which parameters a `bind_named` call has given a value.
class BindCheck {
  public:
    explicit BindCheck(int parameters) : bound_(static_cast<std::size_t>(parameters) + 1, false) {}
    std::expected<int, Error> take(const Statement& statement, std::string_view name);
    std::expected<void, Error> all_bound() const;

  private:
    std::vector<bool> bound_;  // by parameter index; index 0 unused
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

    // Binds each value to the parameter of its name (":name" in the SQL). Every parameter of the
    // statement must be named exactly once: an unknown name, a name given twice, or a parameter
    // left without a value is a mismatch error, so a statement cannot silently run with NULLs.
    template <class... Ts>
    std::expected<void, Error> bind_named(const Named<Ts>&... params) {
        BindCheck check(parameter_count());
        std::expected<void, Error> result;
        auto one = [&](std::string_view name, const auto& value) -> std::expected<void, Error> {
            auto index = check.take(*this, name);
            if (!index)
                return std::unexpected(index.error());
            return bind(*index, value);
        };
        ((result.has_value() ? (void)(result = one(params.name, params.value)) : (void)0), ...);
        if (result)
            result = check.all_bound();
        return result;
    }

    int parameter_count() const;
    // The index of ":name", or 0 when the statement has no such parameter.
    int parameter_index(std::string_view name) const;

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
    // The text in place, without a copy: valid until the next step or reset.
    std::expected<std::string_view, Error> text_view_at(int column) const;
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
    // The parameters' names (":name"; empty for a numbered one) by index - 1, read on the first
    // look-up by name: a kept statement bound by name once per saved track looks them up often.
    // Copies, since the engine's own texts go when it prepares the statement again (after a
    // schema change, or a pragma that expires every statement).
    mutable std::vector<std::string> parameter_names_;
    // Where the next look-up by name starts (the place after the name found last).
    mutable std::size_t next_lookup_ = 0;
};

}  // namespace zuno::store::sqlite
