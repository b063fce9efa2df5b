#pragma once
// A real library.db in a temporary folder, an online client over it through the store's cache
// adapter, a wall clock the test sets, and (shared by a suite) the loopback HTTPS service.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/lookup_list_rows.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::online_testing {

// The wall clock of the client and the cache, set by the test.
class SetWallClock final : public zuno::online::Clock {
  public:
    std::int64_t now_ms() const override { return now_.load(); }
    void set(std::int64_t ms) { now_.store(ms); }

  private:
    std::atomic<std::int64_t> now_{1'700'000'000'000};
};

inline nlohmann::json loopback_reply(int status, std::string body = "") {
    return {{"status", status}, {"body", std::move(body)}, {"headers", nlohmann::json::array()}};
}

class OnlineCacheRig : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        service_ = std::make_unique<zuno::testing::LoopbackHttpsService>();
    }
    static void TearDownTestSuite() { service_.reset(); }

    explicit OnlineCacheRig(store::OpenOptions options = {}) {
        auto opened = store::open_store(folder_.path() / "library.db", options);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        // Tracks the tests write by hand join the lookup lists as the store's writers would.
        sql_->exec(zuno::testing::hand_written_tracks_triggers_sql());
        service_->clear();
    }
    ~OnlineCacheRig() override {
        sql_.reset();
        store::close_store_pools(store_);
    }

    zuno::online::test_seam::LoopbackRoutes routes() const {
        zuno::online::test_seam::LoopbackRoutes routes{.ca_file = service_->ca_file(), .ports = {}};
        for (const char* host : {"lrclib.net", "musicbrainz.org", "coverartarchive.org",
                                 "www.wikidata.org", "en.wikipedia.org"}) {
            routes.ports[host] = service_->port();
        }
        return routes;
    }
    // The online client over this database; `with_cache` false builds it as the update client
    // is built, without a cache.
    std::shared_ptr<zuno::online::OnlineClient> client(bool with_cache = true) {
        zuno::online::OnlineClientStorage storage{
            with_cache ? online::make_store_response_cache(store_) : nullptr, clock_};
        auto built = zuno::online::test_seam::build_loopback_client(
            zuno::online::online_client_config("Zuno/test"), gate_, routes(), nullptr,
            std::move(storage));
        EXPECT_TRUE(built.has_value());
        return built ? *built : nullptr;
    }
    static zuno::online::OnlineRequest request(const std::string& url,
                                               std::uint64_t max_bytes = 1'048'576) {
        return zuno::online::OnlineRequest{
            .url = url, .timeout = std::nullopt, .max_bytes = max_bytes, .accept = std::nullopt};
    }
    std::vector<std::string> rows(const std::string& sql) { return sql_->rows(sql); }

    static inline std::unique_ptr<zuno::testing::LoopbackHttpsService> service_;
    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<SetWallClock> clock_ = std::make_shared<SetWallClock>();
};

}  // namespace zuno::core::online_testing
