// The duplicate search's candidate pass on a small real library.db: the database's folding it
// copies, and which candidates each list keeps when more qualify than its cap.
#include <gtest/gtest.h>

#include <algorithm>

#include "health/duplicate_candidates.hpp"
#include "health_library.hpp"

namespace zuno::store {
namespace {

using health_candidates::CandidatePass;
using health_candidates::TagPair;
using testing::HealthDb;

TEST(HealthDuplicateCandidates, FoldsAsTheDatabaseDoes) {
    const struct {
        const char* reason;
        const char* text;
        const char* folded;
    } cases[] = {
        {"spaces at both ends go, inner ones stay", "  The  Band ", "the  band"},
        {"only spaces are trimmed", "\tBand\n", "\tband\n"},
        {"only ASCII letters are lowered", "\u00c9MILE \u00c5", "\u00c9mile \u00c5"},
        {"spaces only", "   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(health_candidates::sql_lower_trim(c.text), c.folded);
    }
}

TEST(HealthDuplicateCandidates, ACapKeepsTheMostCopiedKeysAndTheFirstPairsByBytes) {
    HealthDb db;
    db.sql().exec("BEGIN");
    // Keys: "c" three copies, "a" and "b" two each, "d" one.
    for (const char* key : {"b", "c", "a", "c", "b", "c", "a", "d"})
        db.track({.title = std::string("Song ") + key, .file_key = key});
    // Pairs held by two files each: (x, two), (x, one), (w, three); (v, solo) by one only.
    for (const char* title : {"Two", "One", "Two", "One"})
        db.track({.title = title, .artist = "X"});
    db.track({.title = "Three", .artist = "W"});
    db.track({.title = "three ", .artist = "w"});
    db.track({.title = "Solo", .artist = "V"});
    db.sql().exec("COMMIT");
    auto connection = testing::connect(db.path(), sqlite::OpenMode::ReadOnly);
    auto pass = CandidatePass::read(connection);
    ASSERT_TRUE(pass) << pass.error().text();
    EXPECT_EQ(pass->size(), 15u);

    const auto all = pass->candidates(100);
    EXPECT_EQ(all.keys, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(all.pairs, (std::vector<TagPair>{{"w", "three"}, {"x", "one"}, {"x", "two"}}));

    const auto capped = pass->candidates(2);
    EXPECT_EQ(capped.keys, (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(capped.pairs, (std::vector<TagPair>{{"w", "three"}, {"x", "one"}}));
    // The members of the capped lists: the five tracks of keys c and a, and four of the pairs.
    auto members = pass->members(capped);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::int64_t>{2, 3, 4, 6, 7, 10, 12, 13, 14}));
}

}  // namespace
}  // namespace zuno::store
