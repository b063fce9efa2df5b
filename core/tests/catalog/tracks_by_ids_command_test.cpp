// tracks_by_ids and cover_accent through the headless host over a real library.db: the caller's
// order with repeats, unknown and opened-file ids, the two checks, and real failures; the cover
// name's form and the two accents answered together or not at all.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog_library.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Commands go through the host as JSON, and the replies are compared by row id, by value or by
// error fields. Rows come from two places: positive ids from the library and negative ids from a
// registry that the fixture puts into the shared AppState and fills through open_files. Whether a
// command read the database is judged from the statement log, which each look empties, so a test
// must discard the log of its own setup before it counts.
class TracksByIdsCommand : public CatalogLibrary {
  protected:
    TracksByIdsCommand() {
        registry_ = std::make_shared<external::ExternalFileRegistry>();
        // The base class constructor has already run, and the AppState must be there by now
        // because the result of find is used directly. Fixture and state share one registry, so
        // files opened later in a test are visible to the command.
        host().app().states().find<ipc::AppState>()->external_files = registry_;
    }
    // Opened files under -1, -2, … with their titles.
    void open_files(const std::vector<std::string>& titles) {
        for (const auto& title : titles) {
            registry_->with_entries([&](auto& by_id, auto& by_path, std::int64_t& next_id) {
                // The counter is lowered before use, so from 0 the first file gets -1 and the next
                // -2.
                const std::int64_t id = --next_id;
                domain::TrackRowDto row;
                row.id = id;
                row.title = title;
                // Both maps are filled in the same callback with the same id, so the path lookup
                // and the id lookup agree.
                by_path.emplace("/outside/" + title, id);
                by_id.emplace(id, external::OpenedFile{"/outside/" + title, row, {}, {}, {}, {}});
                return id;
            });
        }
    }
    std::vector<std::int64_t> answered(const json& ids) {
        auto outcome = host().invoke("tracks_by_ids", json{{"ids", ids}});
        // The function returns a value, so an ASSERT cannot be used here. A refused call is
        // recorded as a failure and gives an empty list.
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        std::vector<std::int64_t> out;
        if (outcome.resolved()) {
            for (const auto& row : outcome.value()) {
                out.push_back(row["id"]);
            }
        }
        return out;
    }
    json refusal(const std::string& command, const json& args) {
        auto outcome = host().invoke(command, args);
        EXPECT_FALSE(outcome.resolved()) << outcome.json;
        return json::parse(outcome.json);
    }
    // The count takes the log with it, so a second call starts from zero. A pool check "SELECT 1"
    // begins with SELECT and counts as well, which makes a result of 0 the stricter finding.
    std::size_t selects() {
        const auto started = statements();
        return static_cast<std::size_t>(std::ranges::count_if(
            started, [](const auto& sql) { return sql.starts_with("SELECT"); }));
    }

  private:
    std::shared_ptr<external::ExternalFileRegistry> registry_;
};

using Ids = std::vector<std::int64_t>;

TEST_F(TracksByIdsCommand, TheCallersOrder) {
    // This track is never asked for; a reply that returned the whole library would show it.
    library().add(TrackSpec("one"));
    const auto five = library().add(TrackSpec("five"));
    const auto seven = library().add(TrackSpec("seven"));
    TrackSpec gone("gone");
    gone.missing = true;
    const auto missing = library().add(gone);
    open_files({"outside one", "outside two"});
    // Drops the statements logged so far, so that the first case counts its own reads alone.
    statements();
    // The field reads says whether the call must run a SELECT. The empty list is written as
    // json::array() because an empty pair of braces would not give a JSON array.
    const struct {
        json ids;
        Ids expected;
        bool reads;
        const char* reason;
    } cases[] = {
        {{seven, five, seven}, {seven, five, seven}, true, "a repeated id repeats its row"},
        {{seven, 999'999}, {seven}, true, "an unknown id is left out"},
        {{-2, five, -2}, {-2, five, -2}, true, "opened files from the registry"},
        {{-3, five}, {five}, true, "an id the registry does not hold"},
        {{-1, -2}, {-1, -2}, false, "negative ids alone run no statement"},
        {json::array(), {}, false, "nothing asked, nothing read"},
        {{missing}, {missing}, true, "a missing track comes back"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answered(c.ids), c.expected) << c.reason;
        // This must follow the call above: it looks at what that call ran and clears the log for
        // the next case.
        EXPECT_EQ(selects() > 0, c.reads) << c.reason;
    }
    // The table compares ids alone. This call looks into the rows: the first comes from the
    // library with its flag, the second from the registry with its title.
    auto outcome = host().invoke("tracks_by_ids", json{{"ids", {missing, -1}}});
    ASSERT_TRUE(outcome.resolved());
    EXPECT_TRUE(outcome.value()[0]["unavailable"].get<bool>());
    EXPECT_EQ(outcome.value()[1]["title"], "outside one");
}

TEST_F(TracksByIdsCommand, TheBoundComesBeforeTheZeroCheck) {
    const auto one = library().add(TrackSpec("one"));
    // The bound counts entries, not distinct ids: one id 500 times passes and gives 500 rows.
    const json five_hundred(std::vector<std::int64_t>(500, one));
    EXPECT_EQ(answered(five_hundred).size(), 500u);
    auto too_many = std::vector<std::int64_t>(501, one);
    // The list now breaks both rules, so the message in the reply shows which check ran first.
    too_many[17] = 0;
    statements();
    const struct {
        json ids;
        std::string message;
        const char* reason;
    } cases[] = {
        {too_many, "Invalid argument: too many track ids", "501 entries, even with a 0"},
        {{one, 0, one}, "Invalid argument: track id", "a 0 anywhere"},
    };
    for (const auto& c : cases) {
        const auto refused = refusal("tracks_by_ids", json{{"ids", c.ids}});
        EXPECT_EQ(refused["code"], "IPC_INVALID_ARGUMENT") << c.reason;
        EXPECT_EQ(refused["message"], c.message) << c.reason;
        EXPECT_EQ(refused["severity"], "warning") << c.reason;
    }
    // Neither refusal may have read the database; the log was emptied after the accepted call with
    // 500 ids.
    EXPECT_EQ(selects(), 0u);
}

TEST_F(TracksByIdsCommand, AFailingRead) {
    const auto one = library().add(TrackSpec("one"));
    zuno::testing::fail_reads(sql(), "tracks", "title");
    const auto refused = refusal("tracks_by_ids", json{{"ids", {one}}});
    EXPECT_EQ(refused["code"], "DB_FIND_TRACKS_FAILED");
    EXPECT_EQ(refused["severity"], "high");
    // The reply carries the code and a fixed text, without the cause reported by the database.
    EXPECT_EQ(refused["message"], "database operation failed (DB_FIND_TRACKS_FAILED)");
}

// 32 lowercase hex digits without an extension: the base of the stored name, and by itself one of
// the refused names.
constexpr const char* kCoverDigits = "0123456789abcdef0123456789abcdef";

TEST_F(TracksByIdsCommand, CoverAccents) {
    const std::string stored = std::string(kCoverDigits) + ".jpg";
    const std::string light_only = "fedcba9876543210fedcba9876543210.jpg";
    // Raw SQL sets the two accents separately, so the second cover can have a light accent and
    // NULL for the dark one.
    sql().exec("INSERT INTO covers (hash, source, accent, accent_dark, created_at) VALUES ('" +
               stored + "', 'user', '#112233', '#445566', 1), ('" + light_only +
               "', 'user', '#112233', NULL, 1)");
    // An unknown cover and a cover with half its accents both resolve to null; neither is an
    // error.
    const struct {
        std::string hash;
        json expected;
        const char* reason;
    } answers[] = {
        {stored, {{"light", "#112233"}, {"dark", "#445566"}}, "both accents"},
        {"00000000000000000000000000000000.jpg", nullptr, "no such cover"},
        {light_only, nullptr, "no dark accent: neither is answered"},
    };
    for (const auto& c : answers) {
        auto outcome = host().invoke("cover_accent", json{{"coverHash", c.hash}});
        ASSERT_TRUE(outcome.resolved()) << c.reason << ": " << outcome.json;
        EXPECT_EQ(outcome.value(), c.expected) << c.reason;
    }
    std::string upper = stored;
    // Only a to f are changed, so the name still ends in ".jpg" and the case of the hex digits is
    // the one rule it breaks.
    std::ranges::transform(upper, upper.begin(), [](char ch) {
        return ch >= 'a' && ch <= 'f' ? static_cast<char>(ch - 'a' + 'A') : ch;
    });
    // Each name departs from the accepted form in one way, such as 32 - 1 = 31 digits or 32 + 1 =
    // 33.
    const struct {
        std::string hash;
        const char* reason;
    } refused[] = {
        {upper, "upper-case hex letters"},
        {kCoverDigits, "no .jpg"},
        {std::string(kCoverDigits) + ".png", "another extension"},
        {std::string(kCoverDigits).substr(1) + ".jpg", "31 digits"},
        {std::string(kCoverDigits) + "0.jpg", "33 digits"},
        {".jpg", "nothing before .jpg"},
    };
    statements();
    for (const auto& c : refused) {
        const auto answer = refusal("cover_accent", json{{"coverHash", c.hash}});
        EXPECT_EQ(answer["code"], "IPC_INVALID_ARGUMENT") << c.reason;
        EXPECT_EQ(answer["message"], "Invalid argument: cover hash") << c.reason;
    }
    // A malformed name is turned away before any lookup, unlike the well-formed unknown name
    // above, which resolves to null.
    EXPECT_EQ(selects(), 0u);

    // This comes last because it breaks reads of the accent column. The name used is the one that
    // was answered with both accents at the start.
    zuno::testing::fail_reads(sql(), "covers", "accent");
    const auto failed = refusal("cover_accent", json{{"coverHash", stored}});
    EXPECT_EQ(failed["code"], "DB_COVER_ACCENT_FAILED");
    EXPECT_EQ(failed["severity"], "high");
    EXPECT_EQ(failed["message"], "database operation failed (DB_COVER_ACCENT_FAILED)");
}

}  // namespace
}  // namespace zuno::core::catalog
