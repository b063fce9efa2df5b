// The ledger documents, each form over one set of rows that holds the awkward cases: formula
// prefixes and quoting in CSV, a negative year, 999 ms and absent durations, missing and
// forgotten rows, a line feed and a line separator, a row with neither artists nor title, and
// timestamps 0 and -1. The CSV header and the JSON form are compared with golden files
// (tests/golden) byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zuno/core/ledger/ledger_document.hpp"

namespace zuno::core::ledger {
namespace {

using domain::LedgerExportFormat;
using store::LedgerRow;

// The path is relative, so the tests have to run from the component folder. A missing file gives
// an empty string and a failed EXPECT, since an ASSERT cannot be used in a function that returns a
// value.
std::string golden(const std::string& name) {
    std::ifstream in("tests/golden/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name << " is read from the component folder";
    return text.str();
}

// Built once and shared by the tests. The album of k4 and the artists of k5 are empty strings
// rather than absent, and the CSV, M3U8 and TXT tests expect the two to look alike.
const std::vector<LedgerRow>& awkward_rows() {
    static const std::vector<LedgerRow> rows = {
        {"k1", "/m/a.flac", "=Hit", "Smith, Jones", "Blue", "Various", -5, 999, 0, -1, "present"},
        {"k2", "/m/b.flac", "Line\nBreak", "Ann", "Blue", std::nullopt, std::nullopt, std::nullopt,
         1'765'800'000'123, 1'765'800'000'999, "missing"},
        {"k3", "/m/c.flac", "Gone", std::nullopt, std::nullopt, std::nullopt, 1999, 200'000, 0, 0,
         "forgotten"},
        {"k4", "/m/d\u2028e.flac", std::nullopt, std::nullopt, "", std::nullopt, 2020, std::nullopt,
         0, 0, "present"},
        {"-k5", "/m/e.flac", "Solo", "", "Live", std::nullopt, std::nullopt, 1000, 0, 0, "present"},
    };
    return rows;
}

TEST(LedgerDocument, EmptyInEveryForm) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        LedgerExportFormat format;
        std::string document;
    } cases[] = {
        {LedgerExportFormat::Csv, bom + golden("ledger_csv_header.csv")},
        {LedgerExportFormat::Json,
         "{\n  \"format\": \"zuno-ledger\",\n  \"tracks\": [],\n  \"version\": 1\n}"},
        {LedgerExportFormat::M3u8, "#EXTM3U\n"},
        {LedgerExportFormat::Txt, ""},
    };
    // The CSV expectations are built from this golden file, so its own length is pinned too.
    EXPECT_EQ(golden("ledger_csv_header.csv").size(), 103u);
    for (const auto& c : cases)
        EXPECT_EQ(write_ledger_document(c.format, {}), c.document) << static_cast<int>(c.format);
}

TEST(LedgerDocument, Csv) {
    // Durations are cut to whole seconds: 999 ms gives 0 and 200'000 ms gives 200. The year -5
    // keeps its minus without an apostrophe because it is a number, while the key -k5 gets one. A
    // line feed stays inside the quoted title; rows end in CR LF.
    const std::string expected =
        "\xEF\xBB\xBF" + golden("ledger_csv_header.csv") +
        "present,'=Hit,\"Smith, Jones\",Blue,Various,-5,0,/m/a.flac,1970-01-01T00:00:00Z,"
        "1969-12-31T23:59:59Z,k1\r\n"
        "missing,\"Line\nBreak\",Ann,Blue,,,,/m/b.flac,2025-12-15T12:00:00Z,"
        "2025-12-15T12:00:00Z,k2\r\n"
        "forgotten,Gone,,,,1999,200,/m/c.flac,1970-01-01T00:00:00Z,1970-01-01T00:00:00Z,k3\r\n"
        "present,,,,,2020,,/m/d\u2028e.flac,1970-01-01T00:00:00Z,1970-01-01T00:00:00Z,k4\r\n"
        "present,Solo,,Live,,,1,/m/e.flac,1970-01-01T00:00:00Z,1970-01-01T00:00:00Z,'-k5\r\n";
    EXPECT_EQ(write_ledger_document(LedgerExportFormat::Csv, awkward_rows()), expected);
}

TEST(LedgerDocument, JsonKeysInByteOrder) {
    EXPECT_EQ(write_ledger_document(LedgerExportFormat::Json, awkward_rows()),
              golden("ledger_document.json"));
}

TEST(LedgerDocument, JsonOfBytesThatAreNotUtf8) {
    // A file name is bytes; the document still holds the row, the bad byte as U+FFFD.
    const std::vector<LedgerRow> rows = {
        {"k", "/m/caf\xE9.flac", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, 0, 0, "present"}};
    const auto document = write_ledger_document(LedgerExportFormat::Json, rows);
    EXPECT_NE(document.find("\"lastPath\": \"/m/caf\uFFFD.flac\""), std::string::npos) << document;
}

// An absent duration gives -1, 999 ms gives 0 and 1000 ms gives 1. The " - " appears only when
// there are artists, and k4, with neither artists nor title, leaves nothing after the comma.
TEST(LedgerDocument, M3u8HoldsOnlyPresentRows) {
    EXPECT_EQ(write_ledger_document(LedgerExportFormat::M3u8, awkward_rows()),
              "#EXTM3U\n"
              "#EXTINF:0,Smith, Jones - =Hit\n/m/a.flac\n"
              "#EXTINF:-1,\n/m/d e.flac\n"
              "#EXTINF:1,Solo\n/m/e.flac\n");
}

// Unlike the playlist, this form keeps missing and forgotten rows. The brackets hold the album and
// the year, whichever exist, and the path stands in for k4, which has no artists or title.
TEST(LedgerDocument, TxtLineForEveryRow) {
    EXPECT_EQ(write_ledger_document(LedgerExportFormat::Txt, awkward_rows()),
              "Smith, Jones \u2014 =Hit (Blue, -5)\n"
              "Ann \u2014 Line Break (Blue)\n"
              "Gone (1999)\n"
              "/m/d e.flac (2020)\n"
              "Solo (Live)\n");
}

TEST(LedgerDocument, CsvField) {
    // The apostrophe goes on first and quoting is decided afterwards, so "+1,5" ends with the
    // apostrophe inside the quotes. Only the first character counts for it: "a-b" stays plain. A
    // leading tab needs no quotes, a carriage return does.
    const struct {
        std::string text;
        std::string field;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"=SUM(A1)", "'=SUM(A1)"},
        {"-", "'-"},
        {"+1", "'+1"},
        {"@me", "'@me"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a-b", "a-b"},
        {"Smith, Jones", "\"Smith, Jones\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"+1,5", "\"'+1,5\""},
        {"two\nlines", "\"two\nlines\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv_field(c.text), c.field) << c.text;
}

TEST(LedgerDocument, OneLineText) {
    // Control characters, line separators and direction marks each become a space, then the ends
    // are trimmed. A run of spaces inside and a zero-width space stay. The "\x7F" literal is split
    // because the "a" after it would be read as another hex digit.
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"a\nb\tc", "a b c"},
        {"\x7F"
         "a\xC2\x85",
         "a"},
        {"a\u2028b\u2029c", "a b c"},
        {"x\u202Ey\u2066z\u2069", "x y z"},
        {"\u00A0 both ends\u3000", "both ends"},
        {"inner  runs", "inner  runs"},
        {"\u200Bzero width stays", "\u200Bzero width stays"},
        {"bad \xFF byte", "bad \xFF byte"},
        {" \n ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one_line_text(c.text), c.line) << c.text;
}

TEST(LedgerDocument, Timestamps) {
    // Fractions round down before 1970 as well: -1000 is exactly 23:59:59 and -1001 is already
    // 23:59:58. The two int64 extremes lie about 292 million years from 1970, beyond what
    // std::chrono::year can hold, and give an empty text.
    const struct {
        std::int64_t ms;
        std::string text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {999, "1970-01-01T00:00:00Z"},
        {-1000, "1969-12-31T23:59:59Z"},
        {-1001, "1969-12-31T23:59:58Z"},
        {1'765'800'000'123, "2025-12-15T12:00:00Z"},
        {951'825'600'000, "2000-02-29T12:00:00Z"},
        {253'402'300'800'000, "+10000-01-01T00:00:00Z"},
        {-62'198'755'200'000, "-0001-01-01T00:00:00Z"},
        {INT64_MAX, ""},
        {INT64_MIN, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_ledger_timestamp(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace zuno::core::ledger
