#pragma once
// Reading the rows of a query: every row through one reader (`collect_rows`), every row in place
// through a visitor that keeps what it needs (`visit_rows`), the first row if there is one
// (`optional_row`), the row a query must give (`one_row`) or its first column (`one_value`). A
// reader takes the statement positioned on a row and gives expected<Row, Error>; `column<T>(i)`
// reads one column and `columns<Ts...>()` the first columns as a tuple. Each read exists over a
// bound statement, and over a connection or a statement cache given the SQL and its arguments
// (bound to ?1, ?2, ...); a kept statement is reset afterwards, so it holds no read cursor open.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/statement_cache.hpp"

namespace zuno::store::sqlite {

// The value of one column, read with its exact storage type; std::optional<T> reads a nullable
// column (NULL gives nothing).
template <class T>
std::expected<T, Error> value_at(const Statement& statement, int column) {
    if constexpr (std::is_same_v<T, std::int64_t>)
        return statement.int64_at(column);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return statement.int32_at(column);
    else if constexpr (std::is_same_v<T, double>)
        return statement.double_at(column);
    else if constexpr (std::is_same_v<T, std::string>)
        return statement.text_at(column);
    else if constexpr (std::is_same_v<T, std::vector<std::byte>>)
        return statement.blob_at(column);
    else if constexpr (std::is_same_v<T, std::optional<std::int64_t>>)
        return statement.optional_int64_at(column);
    else if constexpr (std::is_same_v<T, std::optional<std::int32_t>>)
        return statement.optional_int32_at(column);
    else if constexpr (std::is_same_v<T, std::optional<double>>)
        return statement.optional_double_at(column);
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return statement.optional_text_at(column);
    else
        static_assert(sizeof(T) == 0, "no column reader for this type");
}

// The reader of column `index` as T.
template <class T>
auto column(int index = 0) {
    return [index](const Statement& statement) { return value_at<T>(statement, index); };
}

template <class... Ts, std::size_t... I>
std::expected<std::tuple<Ts...>, Error> columns_at(const Statement& statement,
                                                   std::index_sequence<I...>) {
    std::tuple<std::expected<Ts, Error>...> values{value_at<Ts>(statement, static_cast<int>(I))...};
    std::optional<Error> failed;
    ((failed || std::get<I>(values) ? void() : void(failed = std::get<I>(values).error())), ...);
    if (failed)
        return std::unexpected(std::move(*failed));
    return std::tuple<Ts...>{std::move(*std::get<I>(values))...};
}

// The reader of the first columns as a tuple of Ts (the first failing column is the error).
template <class... Ts>
auto columns() {
    return [](const Statement& statement) {
        return columns_at<Ts...>(statement, std::index_sequence_for<Ts...>{});
    };
}

// The row type a reader makes.
template <class Read>
using RowOf = typename std::invoke_result_t<Read&, Statement&>::value_type;

// Steps the bound statement to its end, reading every row; the first failure ends the read.
template <class Read>
std::expected<std::vector<RowOf<Read>>, Error> collect_rows(Statement& statement, Read&& read) {
    std::vector<RowOf<Read>> rows;
    for (;;) {
        auto more = statement.step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return rows;
        auto row = read(statement);
        if (!row)
            return std::unexpected(row.error());
        rows.push_back(std::move(*row));
    }
}

// Steps the bound statement to its end, handing every row to `visit` (const Statement& ->
// expected<void, Error>) in place, so that nothing is copied that the visitor does not keep; the
// first failure ends the walk. Gives the number of rows visited.
template <class Visit>
std::expected<std::size_t, Error> visit_rows(Statement& statement, Visit&& visit) {
    std::size_t count = 0;
    for (;;) {
        auto more = statement.step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            return count;
        if (auto done = visit(std::as_const(statement)); !done)
            return std::unexpected(done.error());
        ++count;
    }
}

// Steps once: the first row as read, or nothing when the query gives none.
template <class Read>
std::expected<std::optional<RowOf<Read>>, Error> optional_row(Statement& statement, Read&& read) {
    auto row = statement.step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::optional<RowOf<Read>>{};
    auto value = read(statement);
    if (!value)
        return std::unexpected(value.error());
    return std::optional<RowOf<Read>>(std::move(*value));
}

// Steps once: the first row as read; a query without a row is a mismatch error saying `missing`.
template <class Read>
std::expected<RowOf<Read>, Error> one_row(Statement& statement, std::string_view missing,
                                          Read&& read) {
    auto row = statement.step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::unexpected(mismatch_error(std::string(missing)));
    return read(statement);
}

// The first column of the row a query must give, as T.
template <class T>
std::expected<T, Error> one_value(Statement& statement, std::string_view missing) {
    return one_row(statement, missing, column<T>(0));
}

// Prepares (or takes from the cache) and binds `sql`, then gives what `use` makes of the
// statement. A connection's statement is finalised afterwards, a cached one reset.
template <class Use, class... Args>
auto with_statement(Connection& connection, std::string_view sql, Use&& use, const Args&... args)
    -> std::invoke_result_t<Use&, Statement&> {
    auto statement = connection.prepare(sql);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_all(args...); !bound)
        return std::unexpected(bound.error());
    return use(*statement);
}

template <class Use, class... Args>
auto with_statement(StatementCache& statements, std::string_view sql, Use&& use,
                    const Args&... args) -> std::invoke_result_t<Use&, Statement&> {
    auto statement = statements.query(sql, args...);
    if (!statement)
        return std::unexpected(statement.error());
    const ResetOnExit reset(**statement);
    return use(**statement);
}

template <class Source, class Read, class... Args>
auto collect_rows(Source& source, std::string_view sql, Read&& read, const Args&... args)
    -> std::expected<std::vector<RowOf<Read>>, Error> {
    return with_statement(
        source, sql, [&](Statement& statement) { return collect_rows(statement, read); }, args...);
}

template <class Source, class Visit, class... Args>
std::expected<std::size_t, Error> visit_rows(Source& source, std::string_view sql, Visit&& visit,
                                             const Args&... args) {
    return with_statement(
        source, sql, [&](Statement& statement) { return visit_rows(statement, visit); }, args...);
}

template <class Source, class Read, class... Args>
auto optional_row(Source& source, std::string_view sql, Read&& read, const Args&... args)
    -> std::expected<std::optional<RowOf<Read>>, Error> {
    return with_statement(
        source, sql, [&](Statement& statement) { return optional_row(statement, read); }, args...);
}

template <class Source, class Read, class... Args>
auto one_row(Source& source, std::string_view sql, std::string_view missing, Read&& read,
             const Args&... args) -> std::expected<RowOf<Read>, Error> {
    return with_statement(
        source, sql, [&](Statement& statement) { return one_row(statement, missing, read); },
        args...);
}

template <class T, class Source, class... Args>
std::expected<T, Error> one_value(Source& source, std::string_view sql, std::string_view missing,
                                  const Args&... args) {
    return with_statement(
        source, sql, [&](Statement& statement) { return one_value<T>(statement, missing); },
        args...);
}

}  // namespace zuno::store::sqlite
