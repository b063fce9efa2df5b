// The cached fetch through the real cache table and the loopback service: what it serves
// without a request, what it stores and for how long, what it never stores, and that a
// failing cache never fails a lookup.
#include <chrono>

#include "online_cache_rig.hpp"
#include "zuno/store/online_cache.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::online_testing {
namespace {

using namespace std::chrono_literals;
using zuno::online::Duration;

// Routes and hit counts are keyed by host and path, so `kPath` must stay the path part of `kUrl`.
constexpr const char* kUrl = "https://musicbrainz.org/ws/2/recording/x";
constexpr const char* kPath = "/ws/2/recording/x";
// 30 days for an answer against 14 days for a not-found. They differ so that the stored `ttl_s`
// shows which of the two was used.
const Duration kAnswerLife = std::chrono::seconds(2'592'000);
const Duration kNotFoundLife = std::chrono::seconds(1'209'600);

// The default check, for tests about something else. It lets through bodies that are not JSON,
// such as the long runs of 'a' in the size test.
bool any_text(std::string_view) {
    return true;
}
// Looks at the first character only, which is enough to tell `{"good":1}` from `<html>`. An empty
// body fails.
bool is_json_object(std::string_view body) {
    return body.starts_with("{");
}

class CachedFetch : public OnlineCacheRig {
  protected:
    // The cache key is fixed, and tests that seed an entry pass the same key to `cache_put`; with
    // another key the lookup would miss it. The result has three outcomes: an error, an empty
    // optional for a not-found, or the body text.
    std::expected<std::optional<std::string>, zuno::online::OnlineError> fetch(
        zuno::online::OnlineClient& online, std::uint64_t max_bytes = 1'048'576,
        const zuno::online::AnswerCheck& check = &any_text) {
        return zuno::online::fetch_json_cached(online, request(kUrl, max_bytes), "mb:recording:x",
                                               kAnswerLife, kNotFoundLife, check);
    }
    // The suite shares one service, but the rig's constructor clears it, so the count starts at 0
    // in each test.
    std::size_t hits() { return service_->hit_count("musicbrainz.org", kPath); }
};

TEST_F(CachedFetch, AStoredAnswerOrNotFoundIsServedWithoutARequest) {
    const std::string answer = "{\"id\":1}";
    const struct {
        // A null body makes `cache_put` store a not-found instead of an answer.
        const std::string* body;
        std::optional<std::string> served;
        const char* why;
    } rows[] = {
        {&answer, answer, "a stored answer"},
        {nullptr, std::nullopt, "a stored 404"},
    };
    // The route would answer with a different body, so a request made by mistake shows in the text
    // as well as in the counts.
    service_->route("musicbrainz.org", kPath, {loopback_reply(200, "{\"fresh\":1}")});
    for (const auto& row : rows) {
        auto online = client();
        // Both rows use one key, so the second pass replaces the stored answer with the not-found.
        zuno::online::cache_put(*online, "mb:recording:x", row.body, kAnswerLife);
        auto got = fetch(*online);
        ASSERT_TRUE(got.has_value()) << row.why;
        EXPECT_EQ(*got, row.served) << row.why;
        EXPECT_EQ(hits(), 0u) << row.why;
        EXPECT_EQ(online->opened_sockets(), 0u) << row.why;
    }
}

TEST_F(CachedFetch, A404IsRememberedForItsOwnLifetimeAndA500IsNotStored) {
    // The replies are used in order: the first request gets the 500, the second the 404.
    service_->route("musicbrainz.org", kPath, {loopback_reply(500), loopback_reply(404)});
    auto online = client();
    auto failed = fetch(*online);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), zuno::online::OnlineError::status(500));
    EXPECT_TRUE(rows("SELECT key FROM online_cache").empty()) << "an error leaves the table as is";
    auto missing = fetch(*online);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(*missing, std::nullopt);
    // A not-found is stored as a single zero byte. The lifetime beside it is `kNotFoundLife`,
    // although `fetch` passes both.
    EXPECT_EQ(rows("SELECT hex(value), ttl_s FROM online_cache"),
              (std::vector<std::string>{"00|1209600"}));
    auto again = fetch(*online);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, std::nullopt);
    EXPECT_EQ(hits(), 2u) << "the third lookup was served by the stored not-found";
}

TEST_F(CachedFetch, StoresAnswersUpToTwoMebibytesAndHandsBackLargerOnes) {
    const struct {
        std::size_t size;
        // 2 * 1024 * 1024 is 2097152, so the rows sit on the limit and one byte past it. The limit
        // counts the body alone, without the lead byte that is stored in front of it.
        bool stored;
    } rows_by_size[] = {{2'097'152, true}, {2'097'153, false}};
    for (const auto& row : rows_by_size) {
        // Without this the second pass would be served the first pass's entry, and the row count
        // would include it.
        ASSERT_TRUE(store::online_cache_clear(store_).has_value());
        service_->route("musicbrainz.org", kPath,
                        {loopback_reply(200, std::string(row.size, 'a'))});
        auto online = client();
        // The request's own limit is raised to 4 MiB because the default of 1 MiB is below both
        // bodies.
        auto got = fetch(*online, 4'194'304);
        ASSERT_TRUE(got.has_value() && got->has_value()) << row.size;
        EXPECT_EQ((*got)->size(), row.size);
        EXPECT_EQ(rows("SELECT count(*) FROM online_cache"),
                  (std::vector<std::string>{row.stored ? "1" : "0"}))
            << row.size;
    }
}

TEST_F(CachedFetch, AStoredAnswerThatFailsItsCheckIsDeletedAndFetchedAgain) {
    service_->route("musicbrainz.org", kPath, {loopback_reply(200, "{\"good\":1}")});
    auto online = client();
    const std::string damaged = "<html>";
    // `cache_put` does not run the check, which is how a damaged entry can be seeded here.
    zuno::online::cache_put(*online, "mb:recording:x", &damaged, kAnswerLife);
    auto got = fetch(*online, 1'048'576, &is_json_object);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::string("{\"good\":1}"));
    EXPECT_EQ(hits(), 1u);
    // `substr(value, 2)` skips the lead byte that marks an answer. The single row shows that the
    // fresh answer took the damaged one's place.
    EXPECT_EQ(rows("SELECT CAST(substr(value, 2) AS TEXT) FROM online_cache"),
              (std::vector<std::string>{"{\"good\":1}"}));

    // A fresh answer that fails the check is Unreadable and never stored.
    ASSERT_TRUE(store::online_cache_clear(store_).has_value());
    service_->route("musicbrainz.org", kPath, {loopback_reply(200, "<html>")});
    // The table was just cleared, so this lookup has to use the network and it is the reply that
    // meets the check.
    auto bad = fetch(*online, 1'048'576, &is_json_object);
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error(), zuno::online::OnlineError::unreadable());
    EXPECT_TRUE(rows("SELECT key FROM online_cache").empty());
}

TEST_F(CachedFetch, EntriesOutsideTheirWindowAreNotServed) {
    const struct {
        // Added to the clock while the entry is written. 86400001 is one day plus 1 ms, and its
        // 48-hour lifetime rules out expiry as the cause; -2000 with a lifetime of 1 s expired
        // 1000 ms before the lookup.
        std::int64_t written_at_offset_ms;
        Duration lifetime;
        const char* why;
    } rows_by_case[] = {
        {0, Duration::zero(), "a lifetime of 0 is never served"},
        {86'400'001, std::chrono::hours(48), "dated more than a day ahead"},
        {-2'000, 1s, "expired a second ago"},
    };
    for (const auto& row : rows_by_case) {
        ASSERT_TRUE(store::online_cache_clear(store_).has_value());
        // Also resets the hit count, so each row can expect exactly one request.
        service_->clear();
        service_->route("musicbrainz.org", kPath, {loopback_reply(200, "{\"net\":1}")});
        auto online = client();
        const std::int64_t now = clock_->now_ms();
        // `cache_put` dates the entry by this clock, so the clock is moved for the write and put
        // back before the lookup.
        clock_->set(now + row.written_at_offset_ms);
        const std::string stored = "{\"stored\":1}";
        zuno::online::cache_put(*online, "mb:recording:x", &stored, row.lifetime);
        clock_->set(now);
        auto got = fetch(*online);
        ASSERT_TRUE(got.has_value()) << row.why;
        EXPECT_EQ(*got, std::string("{\"net\":1}")) << row.why;
        EXPECT_EQ(hits(), 1u) << row.why;
    }
}

TEST_F(CachedFetch, ALifetimeKeepsItsWholeSeconds) {
    auto online = client();
    const std::string body = "{}";
    // 90 days and half a second. The half is dropped rather than rounded up, and `fetched_at` is
    // the clock's time in milliseconds.
    zuno::online::cache_put(
        *online, "lrclib:get:x", &body,
        std::chrono::duration_cast<Duration>(std::chrono::duration<double>(7'776'000.5)));
    EXPECT_EQ(rows("SELECT ttl_s, fetched_at FROM online_cache"),
              (std::vector<std::string>{"7776000|" + std::to_string(clock_->now_ms())}));
}

TEST_F(CachedFetch, AClientWithoutACacheAsksEveryTimeAndWritesNothing) {
    service_->route("musicbrainz.org", kPath,
                    {loopback_reply(200, "{}"), loopback_reply(404), loopback_reply(200, "{}")});
    auto online = client(false);
    for (int i = 0; i < 3; ++i) {
        // A 404 also passes, because a not-found is a value holding an empty optional and not an
        // error.
        ASSERT_TRUE(fetch(*online).has_value());
    }
    EXPECT_EQ(hits(), 3u);
    EXPECT_TRUE(rows("SELECT key FROM online_cache").empty());
}

TEST_F(CachedFetch, AFailingReadIsLoggedAndTheLookupGoesToTheNetwork) {
    zuno::testing::ScopedRecordingSink sink;
    auto online = client();
    const std::string stored = "{\"stored\":1}";
    // Seeded before reads are made to fail, since from then on writes to the table fail too.
    zuno::online::cache_put(*online, "mb:recording:x", &stored, kAnswerLife);
    zuno::testing::fail_reads(*sql_, "online_cache", "value");
    service_->route("musicbrainz.org", kPath, {loopback_reply(200, "{\"net\":1}")});
    auto got = fetch(*online);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::string("{\"net\":1}"));
    EXPECT_EQ(hits(), 1u);
    bool read_warning = false;
    bool write_warning = false;
    for (const auto& record : sink->records()) {
        // Other records are skipped first, because `fields.at(0)` and `std::get` throw on a record
        // without a leading text field.
        if (record.target != "zuno_online::client" || record.level != domain::log::Level::Warn) {
            continue;
        }
        const auto& code = std::get<std::string>(record.fields.at(0).value);
        // Message and code must match in the same record; `|=` keeps an earlier match when later
        // records differ.
        read_warning |=
            record.message == "online cache read failed" && code == "DB_ONLINE_CACHE_READ_FAILED";
        write_warning |=
            record.message == "online cache write failed" && code == "DB_ONLINE_CACHE_WRITE_FAILED";
    }
    EXPECT_TRUE(read_warning);
    EXPECT_TRUE(write_warning) << "the answer's write hits the view and fails as well";
}

}  // namespace
}  // namespace zuno::core::online_testing

namespace zuno::core::online_testing {
namespace {

TEST_F(CachedFetch, WhileTheGateIsOffNoSocketOpens) {
    // The client shares this flag with the fixture, so the test can switch online access off from
    // outside.
    gate_->store(false);
    service_->route("musicbrainz.org", kPath, {loopback_reply(200, "{}")});
    auto online = client();
    auto refused = fetch(*online);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), zuno::online::OnlineError::disabled());
    EXPECT_EQ(online->opened_sockets(), 0u);
    EXPECT_EQ(hits(), 0u);
    // A stored answer is still served while online access is off.
    const std::string stored = "{\"kept\":1}";
    // Writing to the cache does not depend on the gate, so the entry can be added while it is off.
    zuno::online::cache_put(*online, "mb:recording:x", &stored, kAnswerLife);
    auto served = fetch(*online);
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(*served, stored);
    EXPECT_EQ(online->opened_sockets(), 0u);
}

}  // namespace
}  // namespace zuno::core::online_testing
