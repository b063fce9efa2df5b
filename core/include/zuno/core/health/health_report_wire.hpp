#pragma once
// The health report in the form the page receives: every path cleaned and cut to 2,048 bytes,
// every title, artist and album to 600 (`clean_display_text`), the list totals clamped to
// unsigned 32 bits. Per-root counts, ids, times, sizes and scan figures pass unchanged.
#include <cstddef>
#include <cstdint>

#include "zuno/domain/health_report_dto.hpp"
#include "zuno/store/health_report.hpp"

namespace zuno::core::health {

inline constexpr std::size_t kPathBudgetBytes = 2'048;
inline constexpr std::size_t kTagBudgetBytes = 600;

// A count as sent: at most 4,294,967,295.
std::uint32_t clamp_to_u32(std::uint64_t count) noexcept;

domain::HealthReportDto health_report_to_dto(const store::HealthReport& report);

}  // namespace zuno::core::health
