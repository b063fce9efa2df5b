// The CSV form: a byte-order mark, the header line, then one line of eleven fields per row,
// every line ended by CR LF.
#include <string>

#include "ledger/document_forms.hpp"
#include "zuno/core/ledger/ledger_document.hpp"

namespace zuno::core::ledger {

namespace {

// These names match the `fields` array in write_ledger_csv position by position, so a change to
// one needs the same change in the other.
constexpr std::string_view kCsvHead =
    "\xEF\xBB\xBF"
    "status,title,artists,album,album_artist,year,duration_seconds,last_path,first_seen,"
    "last_seen,file_key\r\n";

// A missing text and an empty one look the same in the file: nothing between the commas.
std::string optional_field(const std::optional<std::string>& text) {
    return text ? csv_field(*text) : std::string();
}

template <class I>
std::string optional_number(const std::optional<I>& value) {
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

std::string write_ledger_csv(std::span<const store::LedgerRow> rows) {
    std::string out(kCsvHead);
    for (const auto& row : rows) {
        // A missing duration stays missing instead of becoming 0, and 215999 ms gives 215.
        std::optional<std::int64_t> seconds;
        if (row.duration_ms)
            seconds = *row.duration_ms / 1000;  // truncated toward zero
        // Free text goes through csv_field for quoting. Numbers and timestamps can hold no comma,
        // quote or line break and are added as they are.
        const std::string fields[] = {
            csv_field(row.status),
            optional_field(row.title),
            optional_field(row.artists),
            optional_field(row.album),
            optional_field(row.album_artist),
            optional_number(row.year),
            optional_number(seconds),
            csv_field(row.last_path),
            format_ledger_timestamp(row.first_seen_at),
            format_ledger_timestamp(row.last_seen_at),
            csv_field(row.file_key),
        };
        bool first = true;
        for (const auto& field : fields) {
            // The comma goes before every field but the first, so empty fields at the end of a row
            // still keep their place.
            if (!first)
                out += ',';
            first = false;
            out += field;
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace zuno::core::ledger
