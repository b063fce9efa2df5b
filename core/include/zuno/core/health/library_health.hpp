#pragma once
// The health module's work behind the health commands: the report read from the store and
// converted, and forgetting or restoring missing tracks. Store failures come back as the
// application error (`store_error_to_app_error`).
#include <cstdint>
#include <expected>
#include <span>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/health_report_dto.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::health {

std::expected<domain::HealthReportDto, domain::AppError> load_health_report(
    const store::Store& store);

// The rows changed, clamped to unsigned 32 bits. The forget time is the system clock's
// milliseconds, at least 1.
std::expected<std::uint32_t, domain::AppError> forget_missing(const store::Store& store,
                                                              std::span<const std::int64_t> ids);
std::expected<std::uint32_t, domain::AppError> unforget_missing(const store::Store& store,
                                                                std::span<const std::int64_t> ids);

}  // namespace zuno::core::health
