#pragma once
// An application error as one line of text, for log fields: "[CODE] message", then ": " and the
// cause chain when there is one.
#include <string>

#include "zuno/domain/app_error.hpp"

namespace zuno::domain {

std::string app_error_text(const AppError& error);

}  // namespace zuno::domain
