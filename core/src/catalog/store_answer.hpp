#pragma once
// A store read's answer as a command's: a store failure becomes its application error.
#include <expected>
#include <utility>

#include "zuno/domain/app_error.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::catalog {

template <class T>
std::expected<T, domain::AppError> from_store(std::expected<T, store::StoreError> result) {
    if (!result) {
        return std::unexpected(store::store_error_to_app_error(std::move(result.error())));
    }
    return std::move(*result);
}

}  // namespace zuno::core::catalog
