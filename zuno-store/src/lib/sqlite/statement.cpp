/*
 * Runs one prepared SQLite statement: values are bound, step() moves from row to row, and the
 * column readers decode the current row. Engine failures pass through last_error(), while wrong
 * types, bad columns and misused parameter names become mismatch errors made here. Every typed
 * reader goes through check_type() first, so SQLite's silent conversions between storage types
 * don't take place. Named binding rests on parameter_index(), which caches the names, and on
 * BindCheck, which records the parameters already given. A statement that has been stepped needs
 * reset() before it is bound again.
 */
#include "lib/sqlite/statement.hpp"

#include <limits>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>

namespace zuno::store::sqlite {
namespace {

std::string_view type_name(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "INTEGER";
        case SQLITE_FLOAT:
            return "REAL";
        case SQLITE_TEXT:
            return "TEXT";
        case SQLITE_BLOB:
            return "BLOB";
        case SQLITE_NULL:
            return "NULL";
    }
    return "unknown";
}

// Wraps a plain read as a present optional and passes its error on, so that a failed read is never
// taken for a NULL.
template <class T>
std::expected<std::optional<T>, Error> some(std::expected<T, Error> value) {
    if (!value)
        return std::unexpected(std::move(value.error()));
    return std::optional<T>(std::move(*value));
}

}  // namespace

Statement::~Statement() {
    if (stmt_ != nullptr)
        sqlite3_finalize(stmt_);
}

// The source is left with a null stmt_, so its destructor finalizes nothing and the handle keeps a
// single owner.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr))
    , stmt_(std::exchange(other.stmt_, nullptr))
    , parameter_names_(std::move(other.parameter_names_))
    , next_lookup_(std::exchange(other.next_lookup_, 0)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this check a self-move would finalize the very statement it is meant to keep.
    if (this != &other) {
        if (stmt_ != nullptr)
            sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        parameter_names_ = std::move(other.parameter_names_);
        next_lookup_ = std::exchange(other.next_lookup_, 0);
    }
    return *this;
}

// The low byte of a result code is its primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE) & 0xff gives
// 19 (SQLITE_CONSTRAINT). The extended code and the message belong to the connection's latest
// call, so this must run straight after the failing one.
Error Statement::last_error(int rc) const {
    return Error{rc & 0xff, sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
}

// Parameters are numbered from 1; an index outside the statement's range comes back as
// SQLITE_RANGE. Binding while the statement is still stepping is refused with SQLITE_MISUSE.
std::expected<void, Error> Statement::bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    return {};
}

std::expected<void, Error> Statement::bind(int index, double value) {
    int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    return {};
}

// SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so the caller's buffer
// need not outlive it. The size is passed along because a string_view need not end in a zero byte.
std::expected<void, Error> Statement::bind(int index, std::string_view text) {
    int rc =
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    return {};
}

std::expected<void, Error> Statement::bind(int index, Blob blob) {
    int rc =
        sqlite3_bind_blob64(stmt_, index, blob.bytes.data(), blob.bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    return {};
}

std::expected<void, Error> Statement::bind(int index, std::nullptr_t) {
    int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        return std::unexpected(last_error(rc));
    return {};
}

int Statement::parameter_count() const {
    return sqlite3_bind_parameter_count(stmt_);
}

int Statement::parameter_index(std::string_view name) const {
    // The names are read from SQLite at the first lookup and kept, as they are fixed once the
    // statement is prepared.
    if (parameter_names_.empty()) {
        const int count = parameter_count();
        parameter_names_.reserve(static_cast<std::size_t>(count));
        for (int index = 1; index <= count; ++index) {
            const char* found = sqlite3_bind_parameter_name(stmt_, index);
            // A nameless parameter is stored as an empty string to keep position i in step with
            // parameter i + 1.
            parameter_names_.emplace_back(found != nullptr ? found : "");
        }
    }
    // The search starts after the parameter found last: values bound in the order of the SQL's
    // parameters are each found at the first look. Each name is there once, so where the search
    // starts changes no answer.
    const std::size_t count = parameter_names_.size();
    // With :a, :b and :c, finding :b at position 1 returns 2 and sets next_lookup_ to 2, so :c is
    // met at once. After :c it is 3, which is past the end, and the search starts again from 0.
    std::size_t i = next_lookup_ < count ? next_lookup_ : 0;
    for (std::size_t looked = 0; looked < count; ++looked) {
        const std::string_view stored = parameter_names_[i];
        // SQLite's names include their prefix, so "id" matches ":id" but not "@id" or "$id". The
        // size test comes first and rules out empty names before front() is called.
        if (stored.size() == name.size() + 1 && stored.front() == ':' && stored.substr(1) == name) {
            next_lookup_ = i + 1;
            return static_cast<int>(i) + 1;
        }
        i = i + 1 < count ? i + 1 : 0;
    }
    return 0;
}

// Turns a name into its index and marks it as used. An unknown name arrives as index 0 and is
// refused, as is a second value for the same parameter, which would otherwise silently replace the
// first.
std::expected<int, Error> BindCheck::take(const Statement& statement, std::string_view name) {
    const int index = statement.parameter_index(name);
    if (index <= 0 || static_cast<std::size_t>(index) >= bound_.size())
        return std::unexpected(
            mismatch_error(fmt::format("the statement has no parameter :{}", name)));
    if (bound_[static_cast<std::size_t>(index)])
        return std::unexpected(mismatch_error(fmt::format("parameter :{} is given twice", name)));
    bound_[static_cast<std::size_t>(index)] = true;
    return index;
}

// SQLite reads an unbound parameter as NULL without complaint, so a forgotten one has to be caught
// here. Slot 0 is skipped because indexes start at 1; with 1 and 3 bound out of three, the error
// names parameter 2.
std::expected<void, Error> BindCheck::all_bound() const {
    for (std::size_t index = 1; index < bound_.size(); ++index) {
        if (!bound_[index])
            return std::unexpected(
                mismatch_error(fmt::format("parameter {} is left without a value", index)));
    }
    return {};
}

// True means a row is ready for the column readers, false that the statement has finished.
std::expected<bool, Error> Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return std::unexpected(last_error(rc));
}

// Steps to the end and drops any rows on the way, since a statement has completed only when SQLite
// reports SQLITE_DONE.
std::expected<void, Error> Statement::run() {
    while (true) {
        auto row = step();
        if (!row)
            return std::unexpected(row.error());
        if (!*row)
            return {};
    }
}

// sqlite3_reset keeps the bound values, so they are cleared separately; otherwise a value from the
// previous run could slip into the next. The result of the reset is ignored because it only
// repeats the failure of the last step.
void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::column_count() const {
    return sqlite3_column_count(stmt_);
}

std::string Statement::column_name(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name != nullptr ? name : "";
}

bool Statement::is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::expected<void, Error> Statement::check_type(int column, int expected_type) const {
    // SQLite leaves the type of a column out of range undefined, so the range is checked before
    // the type is asked for.
    if (column < 0 || column >= column_count()) {
        return std::unexpected(mismatch_error(fmt::format("no column {}", column)));
    }
    int type = sqlite3_column_type(stmt_, column);
    // The match is exact: an INTEGER in a column read as REAL is an error, and so is NULL for the
    // plain readers.
    if (type != expected_type) {
        return std::unexpected(mismatch_error(
            fmt::format("column {} ({}) holds {}, expected {}", column, column_name(column),
                        type_name(type), type_name(expected_type))));
    }
    return {};
}

std::expected<std::int64_t, Error> Statement::int64_at(int column) const {
    if (auto ok = check_type(column, SQLITE_INTEGER); !ok)
        return std::unexpected(ok.error());
    return sqlite3_column_int64(stmt_, column);
}

std::expected<std::int32_t, Error> Statement::int32_at(int column) const {
    auto value = int64_at(column);
    if (!value)
        return std::unexpected(value.error());
    // 2147483647 passes and 2147483648 is an error, where a bare cast would change the value.
    if (*value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::unexpected(
            mismatch_error(fmt::format("column {} ({}) holds {}, out of range for a 32-bit integer",
                                       column, column_name(column), *value)));
    }
    return static_cast<std::int32_t>(*value);
}

std::expected<double, Error> Statement::double_at(int column) const {
    if (auto ok = check_type(column, SQLITE_FLOAT); !ok)
        return std::unexpected(ok.error());
    return sqlite3_column_double(stmt_, column);
}

std::expected<std::string, Error> Statement::text_at(int column) const {
    auto text = text_view_at(column);
    if (!text)
        return std::unexpected(text.error());
    return std::string(*text);
}

// The view points into memory SQLite owns and is good only until the statement is stepped, reset
// or finalized; text_at() makes a copy that outlasts the row.
std::expected<std::string_view, Error> Statement::text_view_at(int column) const {
    if (auto ok = check_type(column, SQLITE_TEXT); !ok)
        return std::unexpected(ok.error());
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    int size = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr)
        return std::string_view();
    return std::string_view(text, static_cast<std::size_t>(size));
}

std::expected<std::vector<std::byte>, Error> Statement::blob_at(int column) const {
    if (auto ok = check_type(column, SQLITE_BLOB); !ok)
        return std::unexpected(ok.error());
    const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(stmt_, column));
    int size = sqlite3_column_bytes(stmt_, column);
    // SQLite gives a null pointer for a blob of zero length, so this is an empty value and not a
    // NULL column.
    if (data == nullptr)
        return std::vector<std::byte>{};
    return std::vector<std::byte>(data, data + size);
}

std::expected<std::optional<std::int64_t>, Error> Statement::optional_int64_at(int column) const {
    // A column out of range skips the NULL test and goes on to int64_at(), which reports it as an
    // error instead of as nothing. The other optional readers do the same.
    if (column >= 0 && column < column_count() && is_null(column))
        return std::optional<std::int64_t>{};
    return some(int64_at(column));
}

std::expected<std::optional<std::int32_t>, Error> Statement::optional_int32_at(int column) const {
    if (column >= 0 && column < column_count() && is_null(column))
        return std::optional<std::int32_t>{};
    return some(int32_at(column));
}

std::expected<std::optional<double>, Error> Statement::optional_double_at(int column) const {
    if (column >= 0 && column < column_count() && is_null(column))
        return std::optional<double>{};
    return some(double_at(column));
}

std::expected<std::optional<std::string>, Error> Statement::optional_text_at(int column) const {
    if (column >= 0 && column < column_count() && is_null(column))
        return std::optional<std::string>{};
    return some(text_at(column));
}

}  // namespace zuno::store::sqlite
