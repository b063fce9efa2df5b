#pragma once
// Small vocabulary of the events the core sends: the stage of a library scan.
#include <cstdint>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class ScanPhase : std::uint8_t { Walking, Reading, Saving };

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(ScanPhase);

}  // namespace zuno::domain::wire
