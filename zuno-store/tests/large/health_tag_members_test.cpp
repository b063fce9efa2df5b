// The health report's same-tag member query against its plain form, on the benchmark's library
// (the 100,000-track library with the health findings added to a copy): for the same candidate
// pairs both give the same rows, column for column and in order. The pairs are a fixed sample
// of what the tag candidate query returns, well under its cap, plus pairs that match nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "health/health_report_sql.hpp"
#include "statement_diff.hpp"
#include "store_test_support.hpp"
#include "zuno/domain/wire/json_text.hpp"
#include "zuno/testing/health_library_extras.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

TEST(HealthTagMembers, TheIndexedFormGivesThePlainRows) {
    testing::TempFolder folder;
    const auto copy = folder.path() / "library.db";
    std::filesystem::copy_file(zuno::testing::track_library_path(), copy);
    auto db = testing::connect(copy, sqlite::OpenMode::ReadWrite);
    zuno::testing::add_health_extras(db);

    auto pairs =
        testing::typed_rows(db, std::string(health_sql::kTagCandidates), {std::int64_t{2'000}});
    ASSERT_GT(pairs.size(), 1'000u);
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return std::tie(a[0].bytes, a[1].bytes) < std::tie(b[0].bytes, b[1].bytes);
    });
    std::string sample = "[[\"no such artist\",\"no such title\"],[\"\",\"\"]";
    for (std::size_t i = 0; i < pairs.size(); i += pairs.size() / 40) {
        sample += ",[";
        domain::wire::append_json_string(sample, pairs[i][0].bytes);
        sample += ',';
        domain::wire::append_json_string(sample, pairs[i][1].bytes);
        sample += ']';
    }
    sample += ']';

    for (const std::string& candidates : {std::string("[]"), sample}) {
        SCOPED_TRACE(candidates.substr(0, 80));
        const auto plain =
            testing::typed_rows(db, std::string(health_sql::kMembersByTagsPlain), {candidates});
        const auto ours =
            testing::typed_rows(db, std::string(health_sql::kMembersByTags), {candidates});
        EXPECT_EQ(ours, plain);
        if (candidates != "[]") {
            EXPECT_GT(plain.size(), 80u);  // each sampled pair is held by two files or more
        }
    }
}

}  // namespace
}  // namespace zuno::store
