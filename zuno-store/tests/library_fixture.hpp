#pragma once
// A migrated library database kept open through its pools, with a direct connection beside them
// for setting up rows and reading back what an operation wrote.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/lookup_list_rows.hpp"

namespace zuno::store::testing {

class LibraryDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_store(folder_ / "library.db", {});
        ASSERT_TRUE(opened) << opened.error().debug();
        store_ = opened->store;
        connection_.emplace(connect(folder_ / "library.db"));
        // Tracks the tests write by hand join the lookup lists as the store's writers would.
        exec(db(), zuno::testing::hand_written_tracks_triggers_sql());
        exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    }
    void TearDown() override {
        connection_.reset();
        close_store_pools(store_);
    }

    sqlite::Connection& db() { return *connection_; }

    // A present track under root 1 with the given id and path; `columns`/`values` add more.
    void add_track(std::int64_t id, const std::string& path, const std::string& columns = "",
                   const std::string& values = "") {
        exec(db(), "INSERT INTO tracks (id, root_id, path, title, added_at, updated_at" +
                       (columns.empty() ? "" : ", " + columns) + ") VALUES (" + std::to_string(id) +
                       ", 1, '" + path + "', 'Title " + std::to_string(id) + "', 1000, 1000" +
                       (values.empty() ? "" : ", " + values) + ")");
    }

    TempFolder folder_;
    Store store_;
    std::optional<sqlite::Connection> connection_;
};

}  // namespace zuno::store::testing
