/*
 * Checks how artist and genre names are turned into row ids, so that spellings differing only in
 * case share one row. A name is matched by SQLite's NOCASE, which folds only ASCII letters, or by
 * its lowercase form for other letters. The optional NameCache must give the same answers as the
 * plain lookup, also when rows are added or renamed while it is in use. The fixture supplies the
 * database, and the tests compare returned ids and the rows left in the tables.
 */
#include <gtest/gtest.h>

#include "catalog/names.hpp"
#include "catalog_fixture.hpp"

namespace zuno::store::catalog {
namespace {

using testing::CatalogDatabase;

// One sequence of names and the rows it should produce. In same_as, {0, 0, 2} means that the
// second name shares the first one's row and the third gets its own.
struct InternCase {
    const char* reason;
    std::vector<const char*> names;   // interned in this order
    std::vector<int> same_as;         // for each name: index of the first name it shares a row with
    std::vector<const char*> stored;  // the stored names afterwards, by id
};

class Interning : public CatalogDatabase {};

TEST_F(Interning, OneRowPerNameWithoutRegardToCaseButNoFolding) {
    const InternCase cases[] = {
        {"ASCII case folds and the first spelling stays",
         {"Northwind", "NORTHWIND"},
         {0, 0},
         {"Northwind"}},
        {"É matches É under NOCASE, é through the lowercase mapping",
         {"Écho", "ÉCHO", "écho"},
         {0, 0, 0},
         {"Écho"}},
        {"no folding: Straße and STRASSE are two artists",
         {"Straße", "STRASSE"},
         {0, 1},
         {"Straße", "STRASSE"}},
        {"Cliché finds CLICHÉ through the lowercase mapping",
         {"CLICHÉ", "Cliché"},
         {0, 0},
         {"CLICHÉ"}},
        {"an ASCII name never matches a non-ASCII one", {"Écho", "Echo"}, {0, 1}, {"Écho", "Echo"}},
        {"capital I with dot above lowercases to i and a combining dot",
         {"\xC4\xB0ZMIR", "i\xCC\x87zmir", "izmir"},
         {0, 0, 2},
         {"\xC4\xB0ZMIR", "izmir"}},
        {"capital sigma lowercases to σ, so a final ς stays different",
         {"ΟΔΟΣ", "οδοσ", "οδος"},
         {0, 0, 2},
         {"ΟΔΟΣ", "οδος"}},
    };
    // The whole table runs without and with the cache, since both paths must agree.
    for (bool cached : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.reason) + (cached ? " (with the transaction's cache)" : ""));
            // Rows of the previous case would otherwise match names of this one. The cache is new
            // for each case too, as an old one would hold ids of deleted rows.
            testing::exec(db(), "DELETE FROM artists");
            auto transaction = sqlite::Transaction::begin(db());
            ASSERT_TRUE(transaction);
            NameCache cache;
            std::vector<std::int64_t> ids;
            for (const char* name : c.names) {
                auto id = intern_artist(db(), name, cached ? &cache : nullptr);
                ASSERT_TRUE(id) << id.error().text();
                ids.push_back(*id);
            }
            // A name that is its own first is compared with itself here, so it is the list of
            // stored names below that proves two rows were kept apart.
            for (std::size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(ids[i], ids[c.same_as[i]]) << c.names[i];
            std::vector<std::string> stored(c.stored.begin(), c.stored.end());
            EXPECT_EQ(testing::rows(db(), "SELECT name FROM artists ORDER BY id"), stored);
            ASSERT_TRUE(transaction->commit());
        }
    }
}

// Two pairs, one ASCII and one not, must end as two genre rows.
TEST_F(Interning, GenresFollowTheSameRule) {
    NameCache cache;
    auto rock = intern_genre(db(), "Rock", &cache);
    auto again = intern_genre(db(), "rock", &cache);
    auto musica = intern_genre(db(), "MÚSICA", &cache);
    auto musica_small = intern_genre(db(), "música", &cache);
    ASSERT_TRUE(rock && again && musica && musica_small);
    EXPECT_EQ(*rock, *again);
    EXPECT_EQ(*musica, *musica_small);
    EXPECT_EQ(testing::one(db(), "SELECT count(*) FROM genres"), "2");
}

TEST_F(Interning, TheCacheSeesNamesCreatedEarlierInTheSameTransaction) {
    auto transaction = sqlite::Transaction::begin(db());
    NameCache cache;
    ASSERT_TRUE(intern_artist(db(), "Ängel", &cache));  // loads the cache (empty table)
    // "Zoë" is created after the cache was loaded. Unless the new row is added to the cache, "ZOË"
    // would miss it, because NOCASE does not match ë with Ë, and a second row would appear.
    auto first = intern_artist(db(), "Zoë", &cache);
    auto second = intern_artist(db(), "ZOË", &cache);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
}

TEST_F(Interning, ACachedRowChangedByOtherStatementsIsLookedUpAgain) {
    auto transaction = sqlite::Transaction::begin(db());
    NameCache cache;
    auto original = intern_artist(db(), "Çelik", &cache);
    ASSERT_TRUE(original);
    // Renames the row behind the cache's back, so the cached id for this name is now out of date.
    // A hit must be checked against the row before it is used; here that leads to a new row with
    // the spelling "çelik".
    testing::exec(db(), "UPDATE artists SET name = 'Other' WHERE name = 'Çelik'");
    testing::exec(db(), "INSERT INTO artists (name) VALUES ('ÇELIK2')");
    auto found = intern_artist(db(), "çelik", &cache);
    ASSERT_TRUE(found);
    EXPECT_NE(*found, *original) << "the renamed row no longer carries the name";
    EXPECT_EQ(testing::one(db(), "SELECT count(*) FROM artists WHERE name = 'çelik'"), "1");
}

TEST_F(Interning, TheFirstSortNameWins) {
    auto id = intern_artist(db(), "The Band");
    ASSERT_TRUE(id);
    ASSERT_TRUE(set_artist_sort_name(db(), "Band, The", *id));
    // The second call succeeds but changes nothing, because a sort name is already set.
    ASSERT_TRUE(set_artist_sort_name(db(), "Something else", *id));
    EXPECT_EQ(testing::one(db(), "SELECT sort_name FROM artists"), "Band, The");
}

}  // namespace
}  // namespace zuno::store::catalog
