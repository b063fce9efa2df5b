// The differential helper itself: equal answers agree, and each kind of difference (a value, a
// storage type, the order, a missing row) is named with its row and column.
#include <gtest/gtest.h>

#include "library_fixture.hpp"
#include "statement_diff.hpp"

namespace zuno::store {
namespace {

class StatementDiff : public testing::LibraryDatabase {};

TEST_F(StatementDiff, NamesTheFirstDifference) {
    add_track(1, "/m/a");
    add_track(2, "/m/b");
    add_track(3, "/m/c");
    const std::string base = "SELECT id, title FROM tracks WHERE id >= ?1 ORDER BY id";
    const struct {
        std::string other;
        std::string difference;
        const char* reason;
    } cases[] = {
        {"SELECT t.id, t.title FROM tracks t WHERE ?1 <= t.id ORDER BY t.id", "",
         "the same rows written another way"},
        {"SELECT id, title || '!' FROM tracks WHERE id >= ?1 ORDER BY id",
         "row 0, column 1: text Title 2 expected, text Title 2! given", "a value"},
        {"SELECT CAST(id AS TEXT), title FROM tracks WHERE id >= ?1 ORDER BY id",
         "row 0, column 0: integer 2 expected, text 2 given", "the storage type counts"},
        {"SELECT id, title FROM tracks WHERE id >= ?1 ORDER BY id DESC",
         "row 0, column 0: integer 2 expected, integer 3 given", "the order counts"},
        {"SELECT id, title FROM tracks WHERE id >= ?1 AND id < 3 ORDER BY id",
         "2 rows expected, 1 given", "a row missing"},
        {"SELECT id FROM tracks WHERE id >= ?1 ORDER BY id", "row 0: 2 columns expected, 1 given",
         "a column missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::compare_statements(db(), base, c.other, {std::int64_t{2}}), c.difference)
            << c.reason;
    }
}

}  // namespace
}  // namespace zuno::store
