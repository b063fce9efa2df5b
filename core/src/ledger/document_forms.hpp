#pragma once
// The four forms of the ledger document, each built in memory in one pass over the rows.
#include <span>
#include <string>

#include "zuno/store/ledger.hpp"

namespace zuno::core::ledger {

std::string write_ledger_csv(std::span<const store::LedgerRow> rows);
std::string write_ledger_json(std::span<const store::LedgerRow> rows);
std::string write_ledger_m3u8(std::span<const store::LedgerRow> rows);
std::string write_ledger_txt(std::span<const store::LedgerRow> rows);

}  // namespace zuno::core::ledger
