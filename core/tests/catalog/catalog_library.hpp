#pragma once
// A real library.db in a temporary folder for the catalogue's tests: the store opened with a
// statement observer, a direct connection with the shared plain-SQL builder beside it, root 1
// at "/m", the catalogue handles over the store, and a headless host with the application state
// (catalogue included) and the catalogue's commands registered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::catalog {

// The statements the store's pools started, in order.
class StatementLog {
  public:
    void record(std::string_view sql) {
        std::function<void(std::string_view)> hook;
        {
            const std::lock_guard lock(mutex_);
            statements_.emplace_back(sql);
            hook = hook_;
        }
        if (hook) {
            hook(sql);
        }
    }
    // Called with each statement as it starts, on the thread that runs it.
    void set_hook(std::function<void(std::string_view)> hook) {
        const std::lock_guard lock(mutex_);
        hook_ = std::move(hook);
    }
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(statements_, {});
    }
    // Asked as each statement starts whether it must fail (see store::StatementFault).
    void set_fault(std::function<bool(std::string_view)> fault) {
        const std::lock_guard lock(mutex_);
        fault_ = std::move(fault);
    }
    bool should_fail(std::string_view sql) {
        std::function<bool(std::string_view)> fault;
        {
            const std::lock_guard lock(mutex_);
            fault = fault_;
        }
        return fault && fault(sql);
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> statements_;
    std::function<void(std::string_view)> hook_;
    std::function<bool(std::string_view)> fault_;
};

class CatalogLibrary : public ::testing::Test {
  protected:
    CatalogLibrary() {
        store::OpenOptions options;
        auto log = statements_;
        options.hooks.statement_observer = [log](std::string_view sql) { log->record(sql); };
        options.hooks.statement_fault = [log](std::string_view sql) {
            return log->should_fail(sql);
        };
        auto opened = store::open_store(folder_.path() / "library.db", options);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        builder_.emplace(*sql_);
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        catalog_ = make_catalog_store(store_);
        auto state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(store_);
        state->catalog = catalog_;
        host_.app().states().manage(state);
        register_catalog_commands(host_.router());
        statements_->take();
    }
    ~CatalogLibrary() override {
        builder_.reset();
        sql_.reset();
        store::close_store_pools(store_);
    }

    zuno::testing::LibraryBuilder& library() { return *builder_; }
    zuno::testing::SqlFile& sql() { return *sql_; }
    std::filesystem::path database() const { return folder_.path() / "library.db"; }
    const CatalogStore& catalog() const { return *catalog_; }
    // The handles the commands see, for a test that plugs in its own clock or lookups.
    CatalogStore& mutable_catalog() { return *catalog_; }
    ipc::HeadlessHost& host() { return host_; }
    // The statements started since the last call.
    std::vector<std::string> statements() { return statements_->take(); }
    // Runs `hook` as each later statement starts (a test's way to fail one statement of several).
    void on_statement(std::function<void(std::string_view)> hook) {
        statements_->set_hook(std::move(hook));
    }
    // Makes each later statement for which `fault` answers true fail for real; {} ends it.
    void fail_statement(std::function<bool(std::string_view)> fault) {
        statements_->set_fault(std::move(fault));
    }

  private:
    zuno::testing::TempFolder folder_;
    std::shared_ptr<StatementLog> statements_ = std::make_shared<StatementLog>();
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
    std::shared_ptr<CatalogStore> catalog_;
    ipc::HeadlessHost host_;
};

}  // namespace zuno::core::catalog
