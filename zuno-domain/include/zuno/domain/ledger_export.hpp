#pragma once
// What a ledger document is written as, and which ledger rows it takes.
#include <cstdint>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class LedgerExportFormat : std::uint8_t { Csv, Json, M3u8, Txt };

// `Missing` takes every row that is not present: missing and forgotten ones alike.
enum class LedgerExportFilter : std::uint8_t { All, Present, Missing };

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(LedgerExportFormat);
ZUNO_WIRE_CHOICE_CODEC(LedgerExportFilter);

}  // namespace zuno::domain::wire
