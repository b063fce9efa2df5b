// The duplicate search's candidate pass against the candidate and member statements it stands
// for, on the benchmark's library (the 100,000-track library with the health findings added to a
// copy): the same file keys in the same order, the same tag pairs, and the same member rows,
// column for column and in order. Without a cap both lists equal the statements' rows; at the
// report's cap the keys are still the statement's and the pairs as many of its pairs as the cap
// holds. The same-tag member statement scans the tracks once per pair, so its rows are compared
// for a fixed sample of the pairs, plus pairs that match nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "health/duplicate_candidates.hpp"
#include "health/health_report_sql.hpp"
#include "statement_diff.hpp"
#include "store_test_support.hpp"
#include "zuno/domain/wire/json_text.hpp"
#include "zuno/store/health_report.hpp"
#include "zuno/store/track_rows.hpp"
#include "zuno/testing/health_library_extras.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using health_candidates::CandidateLists;
using health_candidates::CandidatePass;
using health_candidates::TagPair;
using Rows = std::vector<std::vector<testing::SqlValue>>;

constexpr std::int64_t kNoCap = 1'000'000;

std::vector<std::string> key_rows(sqlite::Connection& db, std::int64_t cap) {
    std::vector<std::string> keys;
    for (auto& row : testing::typed_rows(db, std::string(health_sql::kFileKeyCandidates), {cap}))
        keys.push_back(std::move(row[0].bytes));
    return keys;
}

std::vector<TagPair> pair_rows(sqlite::Connection& db, std::int64_t cap) {
    std::vector<TagPair> pairs;
    for (auto& row : testing::typed_rows(db, std::string(health_sql::kTagCandidates), {cap}))
        pairs.emplace_back(std::move(row[0].bytes), std::move(row[1].bytes));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::string keys_json(const std::vector<std::string>& keys) {
    std::string out = "[";
    for (const auto& key : keys) {
        out += out.size() > 1 ? "," : "";
        domain::wire::append_json_string(out, key);
    }
    return out + "]";
}

std::string pairs_json(const std::vector<TagPair>& pairs) {
    std::string out = "[";
    for (const auto& [artist, title] : pairs) {
        out += out.size() > 1 ? ",[" : "[";
        domain::wire::append_json_string(out, artist);
        out += ',';
        domain::wire::append_json_string(out, title);
        out += ']';
    }
    return out + "]";
}

// Both member statements' rows in one list, by path (bytes) then id, each track once.
Rows merged(Rows by_key, const Rows& by_tags) {
    by_key.insert(by_key.end(), by_tags.begin(), by_tags.end());
    auto id = [](const auto& row) { return std::stoll(row[0].bytes); };
    std::stable_sort(by_key.begin(), by_key.end(), [&](const auto& a, const auto& b) {
        return std::tuple(a[2].bytes, id(a)) < std::tuple(b[2].bytes, id(b));
    });
    by_key.erase(std::unique(by_key.begin(), by_key.end(),
                             [](const auto& a, const auto& b) { return a[0] == b[0]; }),
                 by_key.end());
    return by_key;
}

TEST(HealthDuplicatePass, GivesTheRowsOfTheCandidateAndMemberStatements) {
    testing::TempFolder folder;
    const auto copy = folder.path() / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(), copy);
    auto db = testing::connect(copy, sqlite::OpenMode::ReadWrite);
    zuno::testing::add_health_extras(db);
    auto pass = CandidatePass::read(db);
    ASSERT_TRUE(pass) << pass.error().text();

    const auto all = pass->candidates(kNoCap);
    const auto statement_pairs = pair_rows(db, kNoCap);
    EXPECT_EQ(all.keys, key_rows(db, kNoCap));
    EXPECT_EQ(all.pairs, statement_pairs);
    ASSERT_GT(statement_pairs.size(), static_cast<std::size_t>(kDuplicateCandidateCap));

    const auto capped = pass->candidates(static_cast<std::size_t>(kDuplicateCandidateCap));
    EXPECT_EQ(capped.keys, key_rows(db, kDuplicateCandidateCap));
    EXPECT_EQ(capped.pairs.size(), static_cast<std::size_t>(kDuplicateCandidateCap));
    EXPECT_TRUE(std::includes(statement_pairs.begin(), statement_pairs.end(), capped.pairs.begin(),
                              capped.pairs.end()));

    std::vector<TagPair> sample{{"no such artist", "no such title"}, {"", ""}};
    for (std::size_t i = 0; i < all.pairs.size(); i += all.pairs.size() / 40)
        sample.push_back(all.pairs[i]);
    for (const CandidateLists& lists : {CandidateLists{all.keys, {}}, CandidateLists{{}, sample},
                                        CandidateLists{all.keys, sample}}) {
        SCOPED_TRACE(std::to_string(lists.keys.size()) + " keys, " +
                     std::to_string(lists.pairs.size()) + " pairs");
        const auto ours = testing::typed_rows(db, std::string(health_sql::kMembersByIds),
                                              {ids_json_array(pass->members(lists))});
        const auto by_key = testing::typed_rows(db, std::string(health_sql::kMembersByKey),
                                                {keys_json(lists.keys)});
        const auto by_tags = testing::typed_rows(db, std::string(health_sql::kMembersByTags),
                                                 {pairs_json(lists.pairs)});
        EXPECT_EQ(ours, merged(by_key, by_tags));
        EXPECT_GT(ours.size(), lists.keys.size() + lists.pairs.size());  // two rows or more each
    }
}

}  // namespace
}  // namespace zuno::store
