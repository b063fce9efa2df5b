#pragma once
// What `enrich_status` answers: the worker's phase by its own gate rule, the two switches, the
// feature being looked up, and each feature's counts. Reads only; blocks on the store.
#include <expected>

#include "zuno/core/enrich/enrich_shared.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/enrich.hpp"

namespace zuno::core::enrich {

// The first failing count is the answer; nothing is answered for the other features. With a
// pool, the features are counted side by side on its threads; without one, one after another.
std::expected<domain::EnrichStatusDto, domain::AppError> read_enrich_status(
    const EnrichShared& shared, runtime::BlockingPool* pool);

}  // namespace zuno::core::enrich
