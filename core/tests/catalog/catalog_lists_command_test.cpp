// years_list and genres_list through the headless host over a real library.db: the wire form of
// the rows with one statement each, and real failures answered with each list's own code.
#include <gtest/gtest.h>

#include "catalog_library.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Adds one helper to the shared library fixture, so that a test can count the statements a list
// command itself needed, whatever connection checks ran beside them.
class CatalogListCommands : public CatalogLibrary {
  protected:
    // The statements since the last call, without the pool's "SELECT 1" check of a connection.
    std::vector<std::string> list_statements() {
        auto run = statements();
        // Drops each entry that is exactly this text; a longer statement that merely begins with
        // it stays. Reading the log also empties it, so a second call sees only what ran in
        // between.
        std::erase(run, "SELECT 1");
        return run;
    }
};

TEST_F(CatalogListCommands, YearsAreAnsweredInTheirWireFormByOneStatement) {
    EXPECT_EQ(host().invoke("years_list").json, "[]") << "an empty library";
    // Throws away what the call on the empty library logged, so the count at the end covers the
    // second call alone. The rows added below go through the direct connection, not the store's
    // pools.
    statements();
    const auto a = library().add(TrackSpec("One", "Singer", "Record", "", 1999));
    library().add(TrackSpec("Two", "Singer", "Record", "", 1999));
    library().add(TrackSpec("Three", "Singer", "", "", 2020));
    // 5000000000 is above 4294967296, the largest count 32 bits can hold plus one. The other 1999
    // track adds 0, so the year's sum is this very number.
    sql().exec("UPDATE tracks SET duration_ms = 5000000000 WHERE id = " + std::to_string(a));

    auto outcome = host().invoke("years_list");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // Compared as text, not as parsed JSON, because parsing would lose the key order. The newest
    // year comes first, and the track with an empty album title adds nothing to albumCount.
    EXPECT_EQ(outcome.json,
              R"([{"year":2020,"trackCount":1,"albumCount":0,"durationMs":0},)"
              R"({"year":1999,"trackCount":2,"albumCount":1,"durationMs":5000000000}])")
        << "keys in order; a duration beyond 32 bits is kept whole";
    const auto run = list_statements();
    EXPECT_EQ(run.size(), 1u) << (run.empty() ? "" : run.front());
}

TEST_F(CatalogListCommands, GenresAreAnsweredInTheirWireFormByOneStatement) {
    const auto covered = library().add(TrackSpec("One", "Singer", "Record", "", 1999, "Jazz"));
    library().add(TrackSpec("Two", "Singer", "", "", 2020, "Ambient"));
    library().cover(covered, "0123456789abcdef0123456789abcdef", "#112233");
    statements();

    auto outcome = host().invoke("genres_list");
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // The ids are read back from the file, so the expected text does not depend on the numbers the
    // builder handed out. Jazz was added first, yet Ambient is expected first.
    const auto ambient = sql().one("SELECT id FROM genres WHERE name = 'Ambient'");
    const auto jazz = sql().one("SELECT id FROM genres WHERE name = 'Jazz'");
    EXPECT_EQ(outcome.json,
              R"([{"genreId":)" + ambient +
                  R"(,"genre":"Ambient","trackCount":1,"albumCount":0,"durationMs":0,)"
                  R"("coverHashes":[]},)"
                  R"({"genreId":)" +
                  jazz +
                  R"(,"genre":"Jazz","trackCount":1,"albumCount":1,"durationMs":0,)"
                  R"("coverHashes":["0123456789abcdef0123456789abcdef"]}])")
        << "no cover is an empty array, not null";
    const auto run = list_statements();
    EXPECT_EQ(run.size(), 1u) << (run.empty() ? "" : run.front());
}

TEST_F(CatalogListCommands, AFailingStatementIsAnsweredWithItsListsCode) {
    library().add(TrackSpec("One", "Singer", "Record", "", 1999, "Jazz"));
    // Each list reads a column the other does not: both can fail on one database.
    zuno::testing::fail_reads(sql(), "tracks", "year");
    zuno::testing::fail_reads(sql(), "genres", "name");
    const struct {
        const char* command;
        const char* code;
    } cases[] = {
        {"years_list", "DB_LIST_YEARS_FAILED"},
        {"genres_list", "DB_LIST_GENRES_FAILED"},
    };
    for (const auto& c : cases) {
        auto outcome = host().invoke(c.command);
        // An assertion, since the value below is only worth comparing for a rejected call; a miss
        // ends the test, and later cases do not run.
        ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject) << c.command << ": " << outcome.json;
        EXPECT_EQ(outcome.value(),
                  (json{{"code", c.code},
                        {"message", std::string("database operation failed (") + c.code + ")"},
                        {"severity", "high"}}))
            << c.command;
    }
}

}  // namespace
}  // namespace zuno::core::catalog
