#pragma once
// The one writer that turns ledger rows into the bytes of a document: CSV with a header line
// (the daily snapshots and exports), JSON, an M3U8 playlist of the present files, or one
// readable line per row. It does no file work and cannot fail.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zuno/domain/ledger_export.hpp"
#include "zuno/store/ledger.hpp"

namespace zuno::core::ledger {

// The document's bytes, rows in the order given; M3U8 skips every row that is not "present".
std::string write_ledger_document(domain::LedgerExportFormat format,
                                  std::span<const store::LedgerRow> rows);

// One CSV text field: an apostrophe before a leading + - = @ tab or carriage return (so that
// spreadsheets do not take it for a formula), then double quotes around a field holding a
// comma, a double quote, a carriage return or a line feed, with its double quotes doubled.
std::string csv_field(std::string_view text);

// The text made safe for one line: control characters, line and paragraph separators and
// bidirectional embeddings, overrides and isolates become spaces; then White_Space is trimmed
// from both ends. Ill-formed bytes are kept as they are.
std::string one_line_text(std::string_view text);

// Unix milliseconds as "%Y-%m-%dT%H:%M:%SZ" in UTC, rounded down to the second (-1 gives
// 1969-12-31T23:59:59Z). Years outside 0000-9999 carry a sign and at least four digits; a time
// outside the years -32767 to 32767 gives the empty text.
std::string format_ledger_timestamp(std::int64_t unix_ms);

}  // namespace zuno::core::ledger
