// The clean-up at start on a real library.db: 70 MiB of entries trimmed to the newest 64 MiB
// with ties broken by key and the expired ones purged, counted in one line; a failing trim
// still purges.
#include <atomic>

#include "online_cache_rig.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/purge_online_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::online_testing {
namespace {

constexpr std::int64_t kMiB = 1'048'576;

// Fails the trim's statement (the one with the running total) for real.
store::OpenOptions failing_trim() {
    store::OpenOptions options;
    options.hooks.statement_fault = [](std::string_view sql) {
        return sql.find("running") != std::string_view::npos;
    };
    return options;
}

class PurgeOnlineCache : public OnlineCacheRig {
  protected:
    explicit PurgeOnlineCache(store::OpenOptions options = {}) : OnlineCacheRig(options) {}

    // 70 entries of 1 MiB each: "e00" the oldest ... "e69" the newest, except that e60 and
    // e61 share their date (so e60 is kept before e61); and one expired entry.
    void fill() {
        const std::int64_t now = clock_->now_ms();
        sql_->exec(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 69) "
            "INSERT INTO online_cache (key, value, fetched_at, ttl_s) SELECT printf('e%02d', i), "
            "zeroblob(" +
            std::to_string(kMiB) + "), " + std::to_string(now) +
            " - 100000 + CASE WHEN i = 61 THEN 60 ELSE i END, 86400 FROM n");
        sql_->exec("INSERT INTO online_cache VALUES ('old', x'0100', 0, 1)");
    }
    std::int64_t purge() {
        online::OnlineContext context(std::make_shared<std::atomic<bool>>(false), store_, nullptr,
                                      nullptr, client());
        return online::purge_online_cache(context);
    }
};

TEST_F(PurgeOnlineCache, TrimsToTheNewestSixtyFourMebibytesAndSaysHowMany) {
    fill();
    zuno::testing::ScopedRecordingSink sink;
    EXPECT_EQ(purge(), 7);
    EXPECT_EQ(rows("SELECT count(*), sum(length(value)) FROM online_cache"),
              (std::vector<std::string>{"64|" + std::to_string(64 * kMiB)}));
    EXPECT_EQ(rows("SELECT min(key) FROM online_cache"), (std::vector<std::string>{"e06"}));
    std::vector<std::string> lines;
    for (const auto& record : sink->records()) {
        if (record.message == "Trimmed the online cache") {
            EXPECT_EQ(record.target, "zuno_lib::online");
            EXPECT_EQ(record.fields.at(0).name, "removed");
            EXPECT_EQ(std::get<std::int64_t>(record.fields.at(0).value), 7);
            lines.push_back(record.message);
        }
    }
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(purge(), 0) << "nothing more to remove";
}

TEST_F(PurgeOnlineCache, TheTieOnTheBudgetLineGoesByKey) {
    // Two entries of 40 MiB on one date: "a" is kept before "b", which would pass 64 MiB.
    const std::string now = std::to_string(clock_->now_ms());
    sql_->exec("INSERT INTO online_cache VALUES ('b', zeroblob(" + std::to_string(40 * kMiB) +
               "), " + now + ", 1000), ('a', zeroblob(" + std::to_string(40 * kMiB) + "), " + now +
               ", 1000)");
    EXPECT_EQ(purge(), 1);
    EXPECT_EQ(rows("SELECT key FROM online_cache"), (std::vector<std::string>{"a"}));
}

class PurgeWithFailingTrim : public PurgeOnlineCache {
  protected:
    PurgeWithFailingTrim() : PurgeOnlineCache(failing_trim()) {}
};

TEST_F(PurgeWithFailingTrim, StillPurgesAndLogsTheTrim) {
    fill();
    zuno::testing::ScopedRecordingSink sink;
    EXPECT_EQ(purge(), 1) << "the expired entry went; the trim removed nothing";
    EXPECT_EQ(rows("SELECT count(*) FROM online_cache"), (std::vector<std::string>{"70"}));
    bool logged = false;
    for (const auto& record : sink->records()) {
        logged |=
            record.message == "online cache trim failed" &&
            record.target == "zuno_online::client" &&
            std::get<std::string>(record.fields.at(0).value) == "DB_ONLINE_CACHE_WRITE_FAILED";
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace zuno::core::online_testing
