// The two line forms: an M3U8 playlist of the present files, and one readable line per row.
#include <string>

#include "ledger/document_forms.hpp"
#include "zuno/core/ledger/ledger_document.hpp"

namespace zuno::core::ledger {

namespace {

std::string one_line_of(const std::optional<std::string>& text) {
    return text ? one_line_text(*text) : std::string();
}

// "a<sep>b" when both are there, the one that is there, or the empty text.
std::string joined(const std::string& a, std::string_view separator, const std::string& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + std::string(separator) + b;
}

}  // namespace

// Each row with the present status gives two lines, for example "#EXTINF:215,Artist - Title" and
// then its path. All other rows are left out.
std::string write_ledger_m3u8(std::span<const store::LedgerRow> rows) {
    std::string out = "#EXTM3U\n";
    for (const auto& row : rows) {
        if (row.status != store::kLedgerPresent)
            continue;
        // In this format -1 stands for an unknown length.
        const std::int64_t seconds = row.duration_ms ? *row.duration_ms / 1000 : -1;
        out += "#EXTINF:";
        out += std::to_string(seconds);
        out += ',';
        // The texts are reduced to one line because a line break inside a tag would split the
        // entry and be read as a path.
        out += joined(one_line_of(row.artists), " - ", one_line_of(row.title));
        out += '\n';
        out += one_line_text(row.last_path);
        out += '\n';
    }
    return out;
}

// A full row reads "Artist — Title (Album, 1999)". Unlike the playlist, this form lists rows of
// every status.
std::string write_ledger_txt(std::span<const store::LedgerRow> rows) {
    std::string out;
    for (const auto& row : rows) {
        std::string head = joined(one_line_of(row.artists), " \u2014 ", one_line_of(row.title));
        // The path stands in only when both artists and title are missing or blank, so a row can
        // still be recognised.
        if (head.empty())
            head = one_line_text(row.last_path);
        const std::string album = one_line_of(row.album);
        const std::string year = row.year ? std::to_string(*row.year) : std::string();
        // The brackets hold album and year, whichever one exists, or are left out altogether.
        const std::string suffix = album.empty() ? year : joined(album, ", ", year);
        out += head;
        if (!suffix.empty()) {
            out += " (";
            out += suffix;
            out += ')';
        }
        out += '\n';
    }
    return out;
}

}  // namespace zuno::core::ledger
