#pragma once
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// How serious an error is, from the user's point of view. The declaration order is no scale:
// `Low` comes before `Warning`.
enum class Severity : std::uint8_t { Critical = 0, High = 1, Low = 2, Warning = 3 };

// Lowercase wire name ("critical", "high", "low", "warning").
std::string_view severity_wire_name(Severity severity);
// Variant name as logged ("Critical", "High", "Low", "Warning").
std::string_view severity_log_name(Severity severity);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(Severity);

}  // namespace zuno::domain::wire
