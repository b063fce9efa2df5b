#pragma once
// A small library written with plain SQL into the real schema (the shared builder of
// zuno/testing/library_builder.hpp), and the store opened over it for the operations under test.
#include <optional>
#include <string>

#include "catalog_fixture.hpp"
#include "zuno/testing/library_builder.hpp"

namespace zuno::store::testing {

using ::zuno::testing::TrackSpec;

class TrackLibrary : public CatalogDatabase {
  protected:
    std::int64_t artist(const std::string& name) { return builder().artist(name); }
    std::int64_t add(const TrackSpec& spec) { return builder().add(spec); }

    // The plain-SQL builder over the same file, on a connection of its own.
    ::zuno::testing::LibraryBuilder& builder() {
        if (!builder_) {
            sql_.emplace(folder_ / "library.db");
            builder_.emplace(*sql_);
        }
        return *builder_;
    }

    // The store over the file, opened once the rows are written.
    Store& store() {
        if (!opened_) {
            auto opened = open_store(folder_ / "library.db", {});
            if (!opened)
                throw std::runtime_error(opened.error().debug());
            opened_ = std::move(opened->store);
        }
        return *opened_;
    }

    void TearDown() override {
        builder_.reset();
        sql_.reset();
        if (opened_)
            close_store_pools(*opened_);
    }

    static std::string quote(const std::string& s) { return ::zuno::testing::sql_quote(s); }

  private:
    std::optional<Store> opened_;
    std::optional<::zuno::testing::SqlFile> sql_;
    std::optional<::zuno::testing::LibraryBuilder> builder_;
};

}  // namespace zuno::store::testing
