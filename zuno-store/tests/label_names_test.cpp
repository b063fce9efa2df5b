/*
 * Asks a store whether another label already holds a name, against a new database seeded with
 * three labels. A table of names and excluded ids runs over those rows, then the pools are closed
 * and the same question must come back as a coded error. Closing has to come last, since the store
 * can't answer once its pools are closed.
 */
#include <gtest/gtest.h>

#include "store_test_support.hpp"
#include "zuno/store/label_names.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {
namespace {

TEST(LabelNames, AnotherLabelWithTheNameIsFoundIgnoringAsciiCaseOnly) {
    testing::TempFolder folder;
    auto opened = open_store(folder / "library.db", {});
    ASSERT_TRUE(opened) << opened.error().debug();
    const Store store = opened->store;
    {
        // The inner scope drops the writer lease before the table runs, so no question is asked
        // while the test still holds the writer.
        auto lease = store.writer->acquire();
        ASSERT_TRUE(lease);
        testing::exec(**lease,
                      "INSERT INTO labels (id, name, color, created_at) VALUES "
                      "(1, 'Chill', 'blue', 0), (2, 'Road Trip', 'red', 0), "
                      "(3, 'Café', 'teal', 0)");
    }

    struct Case {
        const char* reason;
        const char* name;
        std::optional<std::int64_t> exclude;
        bool taken;
    };
    // With "chill", excluding id 1 leaves out the only match, so the name is free; excluding id 2
    // leaves row 1 in, so it is taken.
    const Case cases[] = {
        {"the same name", "Chill", std::nullopt, true},
        {"ASCII letters compare without case", "cHILL", std::nullopt, true},
        {"a label never collides with itself", "chill", 1, false},
        {"excluding another label still finds this one", "chill", 2, true},
        {"inner spaces count", "RoadTrip", std::nullopt, false},
        {"names are compared whole: the caller trims", "Chill ", std::nullopt, false},
        {"case is folded for ASCII only", "CAFÉ", std::nullopt, false},
        {"the ASCII part of a non-ASCII name folds", "cAFé", std::nullopt, true},
        {"a free name", "Jazz", std::nullopt, false},
        {"quotes are data, not SQL", "Chill' OR '1'='1", std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto taken = label_name_exists(store, c.name, c.exclude);
        ASSERT_TRUE(taken) << c.reason << ": " << taken.error().debug();
        EXPECT_EQ(*taken, c.taken) << c.reason;
    }

    // "Chill" is taken, so a plain false here would wrongly read as a free name; the failure must
    // arrive as an error instead.
    close_store_pools(store);
    auto closed = label_name_exists(store, "Chill", std::nullopt);
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().kind(), StoreErrorKind::Failed);
    EXPECT_EQ(store_error_code(closed.error()), "DB_LABELS_WRITE_FAILED");
}

}  // namespace
}  // namespace zuno::store
