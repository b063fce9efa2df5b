/*
 * Offers the store's health functions to callers that work with DTOs and AppError. Each call goes
 * straight to the store, and its result or error is translated on the way back; nothing is kept
 * between calls.
 */
#include "zuno/core/health/library_health.hpp"

#include <chrono>
#include <utility>

#include "zuno/core/health/health_report_wire.hpp"
#include "zuno/store/forget_missing.hpp"
#include "zuno/store/health_report.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::health {

namespace {

// The system clock in Unix milliseconds, never below 1: a forget always leaves a stamp.
std::int64_t forget_time_ms() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // A clock standing exactly at the epoch gives 0, which is raised to 1.
    return ms < 1 ? 1 : static_cast<std::int64_t>(ms);
}

// Shared ending of forget_missing and unforget_missing: a store error becomes an AppError, and a
// count beyond 32 bits is held at the largest value.
std::expected<std::uint32_t, domain::AppError> changed_count(
    std::expected<std::uint64_t, store::StoreError> changed) {
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    return clamp_to_u32(*changed);
}

}  // namespace

std::expected<domain::HealthReportDto, domain::AppError> load_health_report(
    const store::Store& store) {
    auto report = store::health_report(store);
    if (!report) {
        return std::unexpected(store::store_error_to_app_error(std::move(report.error())));
    }
    return health_report_to_dto(*report);
}

std::expected<std::uint32_t, domain::AppError> forget_missing(const store::Store& store,
                                                              std::span<const std::int64_t> ids) {
    return changed_count(store::forget_missing_tracks(store, ids, forget_time_ms()));
}

// Takes no time, unlike forget_missing, which passes the current one as the stamp.
std::expected<std::uint32_t, domain::AppError> unforget_missing(const store::Store& store,
                                                                std::span<const std::int64_t> ids) {
    return changed_count(store::unforget_missing_tracks(store, ids));
}

}  // namespace zuno::core::health
