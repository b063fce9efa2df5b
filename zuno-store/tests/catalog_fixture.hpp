/*
 * Opens a store once to create library.db, closes its pools, then gives derived tests a direct
 * connection through db(), with library root 1 already present.
 */
#pragma once
// A migrated library database in a temporary folder, written through one direct connection.
#include <gtest/gtest.h>

#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store::testing {

class CatalogDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_store(folder_ / "library.db", {});
        ASSERT_TRUE(opened) << opened.error().debug();
        close_store_pools(opened->store);
        connection_.emplace(connect(folder_ / "library.db"));
        exec(*connection_, "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    }

    sqlite::Connection& db() { return *connection_; }

    TempFolder folder_;
    // Declared after the folder, so it is destroyed first and the file is closed before its folder
    // goes.
    std::optional<sqlite::Connection> connection_;
};

}  // namespace zuno::store::testing
