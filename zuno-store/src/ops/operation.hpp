#pragma once
// How a store operation borrows a connection: every failure inside it (the connection, the
// transaction, a statement, a decode, the commit) becomes `Failed` with the operation's code.
#include <concepts>
#include <expected>
#include <string_view>
#include <type_traits>
#include <utility>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/transaction.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store::ops {

inline StoreError failed(std::string_view code, const sqlite::Error& error) {
    return StoreError::failed(code, make_cause(error.text()));
}

inline StoreError failed(std::string_view code, const PoolError& error) {
    return StoreError::failed(code, make_cause(error.message));
}

template <class F>
using OperationValue = typename std::invoke_result_t<F, sqlite::Connection&>::value_type;

// Runs `body` (Connection& -> expected<T, sqlite::Error>) on a connection of `pool`.
template <class F>
std::expected<OperationValue<F>, StoreError> on_pool(ConnectionPool& pool, std::string_view code,
                                                     F&& body) {
    auto lease = pool.acquire();
    if (!lease)
        return std::unexpected(failed(code, lease.error()));
    auto result = std::forward<F>(body)(**lease);
    if (!result)
        return std::unexpected(failed(code, result.error()));
    if constexpr (std::is_void_v<OperationValue<F>>) {
        return {};
    } else {
        return std::move(*result);
    }
}

template <class F>
auto read(const Store& store, std::string_view code, F&& body) {
    return on_pool(*store.reader, code, std::forward<F>(body));
}

template <class F>
auto write(const Store& store, std::string_view code, F&& body) {
    return on_pool(*store.writer, code, std::forward<F>(body));
}

// Runs `body` inside one transaction on the writer; nothing of it stays unless all of it commits.
template <class F>
auto write_transaction(const Store& store, std::string_view code, F&& body) {
    return write(
        store, code,
        [&](sqlite::Connection& connection) -> std::expected<OperationValue<F>, sqlite::Error> {
            auto transaction =
                sqlite::Transaction::begin(connection, sqlite::Transaction::Kind::Immediate);
            if (!transaction)
                return std::unexpected(transaction.error());
            auto result = body(connection);
            if (!result)
                return result;
            if (auto committed = transaction->commit(); !committed)
                return std::unexpected(committed.error());
            return result;
        });
}

}  // namespace zuno::store::ops
