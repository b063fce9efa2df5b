#pragma once
// The crash prompt's report, defined with the other wire records in the domain library.
#include "zuno/domain/crash_report_dto.hpp"

namespace zuno::core::crash {

using domain::CrashReportDto;

}  // namespace zuno::core::crash
