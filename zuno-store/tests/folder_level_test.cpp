// The folder level against the folder view's literal three-stage statement, which groups in
// SQLite: for every prefix of a library with awkward stored paths ("\" separators, doubled and
// leading separators, case, non-ASCII names, ill-formed UTF-8, missing and offline tracks, a
// second root), both give the same rows. The store reads each track's rest of path and groups
// in code, and below the top reads two ranges of the paths in order, which is what makes a large
// root fast; this is the proof that nothing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/folders.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store {
namespace {

// The statement as the folder view's design gives it; ?1 root, ?2 prefix, ?3 its characters.
constexpr std::string_view kLiteralFolderLevel =
    "WITH below AS ("
    "SELECT substr(replace(rel_path, '\\', '/'), ?3 + 1) AS rest FROM tracks "
    "WHERE root_id = ?1 AND missing_since IS NULL AND root_offline = 0 "
    "AND (?3 = 0 OR substr(replace(rel_path, '\\', '/'), 1, ?3) = ?2)), "
    "cut AS (SELECT rest, instr(rest, '/') AS i FROM below) "
    "SELECT CASE WHEN i > 0 THEN substr(rest, 1, i - 1) END AS name, "
    "COUNT(*) AS n, "
    "MAX(i > 0 AND instr(substr(rest, i + 1), '/') > 0) AS deeper "
    "FROM cut GROUP BY name";

std::string hex_text(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "CAST(X'";
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out + "' AS TEXT)";
}

// The literal statement with its parameters written in, as "name|n|deeper" lines.
std::vector<std::string> literal_rows(zuno::testing::SqlFile& sql, std::int64_t root,
                                      const std::string& prefix, std::int64_t chars) {
    std::string text(kLiteralFolderLevel);
    auto put = [&](const std::string& mark, const std::string& value) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, mark.size(), value);
            at += value.size();
        }
    };
    put("?1", std::to_string(root));
    put("?2", hex_text(prefix));
    put("?3", std::to_string(chars));
    auto rows = sql.rows(text);
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> store_rows(const Store& store, std::int64_t root,
                                    const std::string& prefix, std::int64_t chars) {
    auto rows = list_folder_level(store, root, prefix, chars);
    EXPECT_TRUE(rows.has_value());
    std::vector<std::string> out;
    for (const auto& row : rows.value_or(std::vector<FolderLevelRow>{})) {
        out.push_back(row.name.value_or("NULL") + "|" + std::to_string(row.n) + "|" +
                      (row.deeper ? std::to_string(*row.deeper) : "NULL"));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FolderLevel, GivesTheRowsOfTheLiteralStatementForEveryPrefix) {
    zuno::testing::TempFolder folder("zuno-folder-level");
    {
        auto made = open_store(folder / "library.db");
        ASSERT_TRUE(made.has_value());
        close_store_pools(made->store);
    }
    zuno::testing::SqlFile sql(folder / "library.db");
    sql.exec(
        "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1), (2, '/n', 1);"
        "INSERT INTO library_roots (id, path, added_at, status) VALUES (3, '/usb', 1, "
        "'offline')");
    const std::string bad_lead = "Bad\xff";                  // a byte that is never UTF-8
    const std::string cut_short = "Cut\xc3";                 // a lead byte without its follower
    const std::string stray = std::string("Stray\x80\xbf");  // continuation bytes alone
    const struct {
        int root;
        std::string rel;
        bool missing = false;
        bool offline = false;
    } tracks[] = {
        {1, "a.mp3"},
        {1, "Rock/b.mp3"},
        {1, "Rock\\Live\\a.mp3"},
        {1, "Rock/Live/b.mp3"},
        {1, "Rock/Live\\Encore/c.mp3"},
        {1, "Rock//dbl.mp3"},
        {1, "/lead.mp3"},
        {1, "rock/lower.mp3"},
        {1, "\u00c9t\u00e9/Caf\u00e9/x.flac"},
        {1, "\u00c9t\u00e9/y.flac"},
        {1, bad_lead + "/x.mp3"},
        {1, bad_lead + "/Deep/x.mp3"},
        {1, cut_short + "/x.mp3"},
        {1, stray + "/x.mp3"},
        {1, "a\xe2\x80\xae/x.mp3"},
        {1, "Gone/x.mp3", true},
        {1, "Rock/gone.mp3", true},
        {2, "Rock/other-root.mp3"},
        {3, "Rock/offline.mp3", false, true},
    };
    int n = 0;
    for (const auto& t : tracks) {
        ++n;
        sql.exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, codec, added_at, updated_at, "
            "missing_since, root_offline) VALUES (" +
            std::to_string(t.root) + ", " + hex_text("/p/" + std::to_string(n)) + ", " +
            hex_text(t.rel) + ", 't', 'mp3', 1, 1, " + (t.missing ? "5" : "NULL") + ", " +
            (t.offline ? "1" : "0") + ")");
    }
    auto opened = open_store(folder / "library.db");
    ASSERT_TRUE(opened.has_value());
    const std::vector<std::string> prefixes = {
        "",          "Rock/",          "Rock/Live/",   "Rock/Live/Encore/",
        "rock/",     "Gone/",          "Nope/",        "/",
        "Rock//",    "\u00c9t\u00e9/", bad_lead + "/", cut_short + "/",
        stray + "/", "Rock\\Live/",    "Roc",          "a.mp3"};
    for (const int root : {1, 2, 3, 9}) {
        for (const auto& prefix : prefixes) {
            SCOPED_TRACE("root " + std::to_string(root) + " prefix " + prefix);
            const auto chars = static_cast<std::int64_t>(domain::text::count_code_points(prefix));
            EXPECT_EQ(store_rows(opened->store, root, prefix, chars),
                      literal_rows(sql, root, prefix, chars));
        }
    }
    close_store_pools(opened->store);
}

}  // namespace
}  // namespace zuno::store
