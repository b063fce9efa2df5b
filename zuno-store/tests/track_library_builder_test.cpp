// The generated track library's fast road (the schema's triggers set aside during the bulk
// writes, what they keep filled once at the end) against the program's own road (every trigger
// firing as each row is written), on a small shape with every migration and with the older
// schema the equivalence tests read: the same schema, the same rows in every table, the same
// search index contents and the same ranked answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "statement_diff.hpp"
#include "store_test_support.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using zuno::testing::DerivedRows;

zuno::testing::LibraryShape tiny_shape() {
    zuno::testing::LibraryShape shape;
    shape.tracks = 600;
    shape.artists = 80;
    shape.albums = 90;
    shape.words = 400;
    shape.play_events = 2'000;
    shape.genres = 8;
    return shape;
}

std::vector<std::string> column_texts(sqlite::Connection& db, const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : testing::typed_rows(db, sql, {}))
        out.push_back(row.at(0).bytes);
    return out;
}

// The first `count` characters of UTF-8 `word`.
std::string first_letters(const std::string& word, int count) {
    std::size_t end = 0;
    for (int seen = 0; end < word.size(); ++end) {
        const bool starts_letter = (static_cast<unsigned char>(word[end]) & 0xC0) != 0x80;
        if (starts_letter && seen++ == count)
            break;
    }
    return word.substr(0, end);
}

// The statements whose answers must agree, each with a `%s` where the schema name goes.
std::vector<std::string> statements_to_compare(sqlite::Connection& db) {
    std::vector<std::string> out = {
        "SELECT rowid, type, name, tbl_name, sql FROM %s.sqlite_master ORDER BY rowid",
        // installed_on and execution_time belong to the run, not to the library
        "SELECT version, description, success, checksum FROM %s._schema_migrations ORDER BY "
        "version",
    };
    const auto fts = column_texts(db,
                                  "SELECT name FROM sqlite_master WHERE type = 'table' AND sql "
                                  "LIKE 'CREATE VIRTUAL TABLE%' ORDER BY name");
    // Tables with a rowid in its order, the others in their key's.
    for (const auto& row : testing::typed_rows(
             db,
             "SELECT name, wr FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
             "AND name NOT LIKE 'sqlite_%' AND name <> '_schema_migrations' ORDER BY name",
             {})) {
        const std::string& table = row.at(0).bytes;
        const bool shadow = std::any_of(fts.begin(), fts.end(), [&](const std::string& f) {
            return table.starts_with(f + "_");
        });
        if (!shadow)
            out.push_back("SELECT * FROM %s.\"" + table + "\"" +
                          (row.at(1).bytes == "1" ? "" : " ORDER BY rowid"));
    }
    for (const auto& table : fts)
        out.push_back("SELECT rowid, * FROM %s.\"" + table + "\" ORDER BY rowid");
    // Ranked answers of each index for the words of some titles, whole and as prefixes.
    for (const auto& word :
         column_texts(db,
                      "WITH RECURSIVE words (word, rest) AS (SELECT '', lower(title) || ' ' FROM "
                      "tracks WHERE id % 40 = 0 UNION ALL SELECT substr(rest, 1, instr(rest, ' ') "
                      "- 1), substr(rest, instr(rest, ' ') + 1) FROM words WHERE rest <> '') "
                      "SELECT DISTINCT word FROM words WHERE length(word) >= 3 ORDER BY word")) {
        const std::string quoted = "'\"" + word + "\"'";
        out.push_back("SELECT rowid, rank FROM %s.tracks_fts WHERE tracks_fts MATCH " + quoted +
                      " ORDER BY rank, rowid");
        out.push_back("SELECT rowid, rank FROM %s.tracks_fts WHERE tracks_fts MATCH '\"" +
                      first_letters(word, 3) + "\" *' ORDER BY rank, rowid");
        out.push_back("SELECT rowid, rank FROM %s.tracks_trigram WHERE tracks_trigram MATCH " +
                      quoted + " ORDER BY rank, rowid");
    }
    return out;
}

std::string in_schema(const std::string& statement, const std::string& schema) {
    std::string out = statement;
    out.replace(out.find("%s"), 2, schema);
    return out;
}

TEST(TrackLibraryBuilder, TheFillGivesWhatTheTriggersWrite) {
    for (const std::optional<std::int64_t> version :
         {std::optional<std::int64_t>{}, std::optional<std::int64_t>{19}}) {
        const std::string schema = version ? std::to_string(*version) : "newest";
        testing::TempFolder folder;
        zuno::testing::build_track_library(folder / "filled.db", tiny_shape(), version,
                                           DerivedRows::FilledOnce);
        zuno::testing::build_track_library(folder / "triggered.db", tiny_shape(), version,
                                           DerivedRows::ByTriggers);
        auto db = testing::connect(folder / "filled.db", sqlite::OpenMode::ReadWrite);
        testing::exec(db, "ATTACH '" + (folder / "triggered.db").string() + "' AS triggered");
        const auto statements = statements_to_compare(db);
        ASSERT_GT(statements.size(), 40u) << "the tables and a good number of words";
        for (const auto& statement : statements)
            EXPECT_EQ(testing::compare_statements(db, in_schema(statement, "triggered"),
                                                  in_schema(statement, "main")),
                      "")
                << "schema " << schema << ": " << statement;
        // Rows that the triggers keep are there at all.
        EXPECT_EQ(testing::rows(db, "SELECT count(*) FROM tracks_fts").front(), "600");
        EXPECT_EQ(testing::rows(db, "SELECT count(*) FROM tracks WHERE artist_text = ''").front(),
                  "0");
        EXPECT_NE(testing::rows(db, "SELECT count(*) FROM track_play_stats").front(), "0");
    }
}

}  // namespace
}  // namespace zuno::store
