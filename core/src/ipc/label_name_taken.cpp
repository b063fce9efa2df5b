/*
 * Asks the store whether a label name exists, passing `exclude` along unchanged, and reports a
 * store failure as an AppError, so that it cannot be mistaken for a free name.
 */
#include "zuno/core/ipc/validate.hpp"
#include "zuno/store/label_names.hpp"

namespace zuno::core::ipc {

std::expected<bool, domain::AppError> label_name_taken(const store::Store& store,
                                                       std::string_view name,
                                                       std::optional<std::int64_t> exclude) {
    auto taken = store::label_name_exists(store, name, exclude);
    if (!taken) {
        return std::unexpected(store::store_error_to_app_error(std::move(taken.error())));
    }
    return *taken;
}

}  // namespace zuno::core::ipc
