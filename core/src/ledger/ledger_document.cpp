/*
 * Picks the writer for the requested form of the ledger document and returns its text.
 */
#include "zuno/core/ledger/ledger_document.hpp"

#include "ledger/document_forms.hpp"

namespace zuno::core::ledger {

std::string write_ledger_document(domain::LedgerExportFormat format,
                                  std::span<const store::LedgerRow> rows) {
    switch (format) {
        case domain::LedgerExportFormat::Json:
            return write_ledger_json(rows);
        case domain::LedgerExportFormat::M3u8:
            return write_ledger_m3u8(rows);
        case domain::LedgerExportFormat::Txt:
            return write_ledger_txt(rows);
        // Csv leaves the switch for the return below, which also serves any value outside the
        // enumerators. Without a default label, compilers can warn when a new form is not handled.
        case domain::LedgerExportFormat::Csv:
            break;
    }
    return write_ledger_csv(rows);
}

}  // namespace zuno::core::ledger
