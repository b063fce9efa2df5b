// The wire declarations of the ledger document's format and filter.
#include "zuno/domain/ledger_export.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<LedgerExportFormat> {
    static const auto& get() {
        // The variants are spelled with a single capital, so the camel case rule only lowers the
        // first letter: `Csv` becomes `csv` and `M3u8` becomes `m3u8`. Spelled `CSV`, a name would
        // no longer be a plain capitalized word for the rule to work on.
        static const auto d = choice<LedgerExportFormat>("LedgerExportFormat", "zuno_lib::ledger")
                                  .doc({"What an export is written as."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(LedgerExportFormat::Csv, "Csv"),
                                      variant(LedgerExportFormat::Json, "Json"),
                                      variant(LedgerExportFormat::M3u8, "M3u8"),
                                      variant(LedgerExportFormat::Txt, "Txt"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LedgerExportFormat)

template <>
struct Declare<LedgerExportFilter> {
    static const auto& get() {
        // A type separate from the format, so the wire types themselves tie no filter to a
        // particular format. The names go out as `all`, `present` and `missing`; a further filter
        // needs its enum value and a variant here.
        static const auto d = choice<LedgerExportFilter>("LedgerExportFilter", "zuno_lib::ledger")
                                  .doc({"Which tracks an export includes."})
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(LedgerExportFilter::All, "All"),
                                      variant(LedgerExportFilter::Present, "Present"),
                                      variant(LedgerExportFilter::Missing, "Missing"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(LedgerExportFilter)

}  // namespace zuno::domain::wire
