#pragma once
// How serious a line from the interface is: the level of the interface log command. On the
// wire exactly "warn" or "error".
#include <cstdint>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class UiLogLevel : std::uint8_t { Warn = 0, Error = 1 };

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(UiLogLevel);

}  // namespace zuno::domain::wire
