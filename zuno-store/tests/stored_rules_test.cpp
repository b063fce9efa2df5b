// The stored pair of a smart playlist's rules: what is written, what reads back, and what is
// refused, with the reason that reaches a command.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "zuno/store/stored_rules.hpp"

namespace zuno::store {
namespace {

using domain::Field;
using domain::Op;
using domain::SmartRules;
using Kind = domain::SmartRulesError::Kind;

// One document that uses each form a value can take here: text, integer, pair of integers, boolean
// and none. It serves both as the input and as the expected result of reading back, so it is built
// anew on each call.
SmartRules full_document() {
    SmartRules doc;
    doc.match = domain::Match::Any;
    doc.rules.emplace_back(
        domain::Rule{Field::Genre, Op::Is, domain::RuleValue{std::string("Jazz")}});
    doc.rules.emplace_back(domain::Group{
        domain::Match::All,
        {domain::Rule{Field::Rating, Op::Gte, domain::RuleValue{std::int64_t{8}}},
         domain::Rule{Field::LastPlayed, Op::NotInLastDays, domain::RuleValue{std::int64_t{90}}},
         domain::Rule{Field::Year, Op::Between,
                      domain::RuleValue{std::array<std::int64_t, 2>{1990, 1999}}},
         domain::Rule{Field::Liked, Op::Is, domain::RuleValue{true}},
         domain::Rule{Field::Album, Op::NotSet, std::nullopt}}});
    // A group without rules has to survive the round trip: it is written with an empty "rules"
    // list instead of being dropped.
    doc.rules.emplace_back(domain::Group{domain::Match::Any, {}});
    // PlayCount, 25 and false all differ from the defaults (artist, no limit, live), so a sort
    // field lost in writing or reading cannot pass unnoticed.
    doc.sort = {domain::SortBy::PlayCount, domain::SortDirection::Desc, 25, false};
    return doc;
}

TEST(StoredRules, WritesTheCompactPairAndReadsItBackByteForByte) {
    const auto texts = serialize_stored_rules(full_document());
    ASSERT_TRUE(texts);
    // The whole text is compared, which fixes key order and the absence of white space. Entries of
    // the outer list carry a "type" key, while rules inside a group have none; the reader refuses
    // one there, as a case further down shows. A rule without a value is written with an explicit
    // null.
    EXPECT_EQ(texts->rules_json, R"({"version":1,"match":"any","rules":[)"
                                 R"({"type":"rule","field":"genre","op":"is","value":"Jazz"},)"
                                 R"({"type":"group","match":"all","rules":[)"
                                 R"({"field":"rating","op":"gte","value":8},)"
                                 R"({"field":"last_played","op":"not_in_last_days","value":90},)"
                                 R"({"field":"year","op":"between","value":[1990,1999]},)"
                                 R"({"field":"liked","op":"is","value":true},)"
                                 R"({"field":"album","op":"not_set","value":null}]},)"
                                 R"({"type":"group","match":"any","rules":[]}]})");
    EXPECT_EQ(texts->sort_json, R"({"by":"play_count","dir":"desc","limit":25,"live":false})");

    const auto back = deserialize_stored_rules(texts->rules_json, texts->sort_json);
    ASSERT_TRUE(back) << back.error().debug();
    EXPECT_EQ(*back, full_document());
    // Writing the document that was read must give the same bytes again, so loading and saving a
    // playlist unchanged leaves its stored pair as it was.
    const auto again = serialize_stored_rules(*back);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *texts);
}

TEST(StoredRules, ATextValueKeepsItsQuoteLineBreakAndAccent) {
    SmartRules doc;
    doc.rules.emplace_back(domain::Rule{Field::Title, Op::Contains,
                                        domain::RuleValue{std::string("say \"hi\"\né\t\x01")}});
    const auto texts = serialize_stored_rules(doc);
    ASSERT_TRUE(texts);
    EXPECT_NE(texts->rules_json.find(R"("value":"say \"hi\"\né\t\u0001")"), std::string::npos)
        << texts->rules_json;
    const auto back = deserialize_stored_rules(texts->rules_json, texts->sort_json);
    ASSERT_TRUE(back) << back.error().debug();
    EXPECT_EQ(*back, doc);
}

// A rules text that reads without error, so a case that pairs it with a bad sort can only be
// refused for the sort. The sort text below does the same for cases with bad rules.
constexpr const char* kOneRule =
    R"({"version":1,"match":"all","rules":[{"type":"rule","field":"title","op":"is","value":"a"}]})";
constexpr const char* kDefaultSort = R"({"by":"artist","dir":"asc","limit":null,"live":true})";

// Refusals come at two stages. Text that cannot be turned into a document is Unreadable; a
// document that was built but breaks a rule gets a kind of its own. So limit -1 and limit
// 4294967296 (2 to the 32nd, one more than 32 bits hold) are Unreadable, while limit 0 fits the
// type and fails later as BadLimit.
TEST(StoredRules, ReadsOrRefusesEachStoredForm) {
    const struct {
        const char* why;
        std::string rules;
        std::string sort;
        std::optional<Kind> refused;  // nothing: read
        // The limit expected after a successful read. Rows that leave it out expect no limit, and
        // refused rows never look at it.
        std::optional<std::uint32_t> limit = std::nullopt;
    } cases[] = {
        {"an empty sort object takes every default", kOneRule, "{}", std::nullopt},
        {"a sort key left out takes its default", kOneRule, R"({"dir":"desc"})", std::nullopt},
        {"white space around both documents", std::string(" \n") + kOneRule + "\t\r\n ",
         std::string(kDefaultSort) + "  ", std::nullopt},
        {"keys in another order", R"({"rules":[],"match":"any","version":1})",
         R"({"live":true,"limit":3,"by":"title"})", std::nullopt, 3},
        {"a rule whose value is missing reads as no value",
         R"({"version":1,"match":"all","rules":[{"field":"genre","op":"is_set","type":"rule"}]})",
         kDefaultSort, std::nullopt},
        {"limit null is no limit", kOneRule, R"({"limit":null})", std::nullopt},
        {"an empty sort text", kOneRule, "", Kind::Unreadable},
        {"an empty rules text", "", kDefaultSort, Kind::Unreadable},
        {"limit 0 reads, then fails the check", kOneRule, R"({"limit":0})", Kind::BadLimit},
        {"a negative limit", kOneRule, R"({"limit":-1})", Kind::Unreadable},
        {"a limit past 32 bits", kOneRule, R"({"limit":4294967296})", Kind::Unreadable},
        {"live as a string", kOneRule, R"({"live":"false"})", Kind::Unreadable},
        {"by as null", kOneRule, R"({"by":null})", Kind::Unreadable},
        {"dir as null", kOneRule, R"({"dir":null})", Kind::Unreadable},
        {"live as null", kOneRule, R"({"live":null})", Kind::Unreadable},
        {"an unknown sort key", kOneRule, R"({"order":"asc"})", Kind::Unreadable},
        {"a type inside a group's rule",
         R"({"version":1,"match":"all","rules":[{"type":"group","match":"all","rules":[)"
         R"({"type":"rule","field":"title","op":"is","value":"a"}]}]})",
         kDefaultSort, Kind::Unreadable},
        {"a second value after the rules", std::string(kOneRule) + " {}", kDefaultSort,
         Kind::Unreadable},
        {"a second value after the sort", kOneRule, std::string(kDefaultSort) + "1",
         Kind::Unreadable},
        {"sort inside the rules text", R"({"version":1,"match":"all","rules":[],"sort":{}})",
         kDefaultSort, Kind::Unreadable},
        {"a repeated key", R"({"version":1,"version":1,"match":"all","rules":[]})", kDefaultSort,
         Kind::Unreadable},
        {"a repeated sort key", kOneRule, R"({"by":"title","by":"title"})", Kind::Unreadable},
        {"version 2 reads, then fails the check", R"({"version":2,"match":"all","rules":[]})",
         kDefaultSort, Kind::Version},
        {"a fractional value",
         R"({"version":1,"match":"all","rules":[{"type":"rule","field":"year","op":"is","value":1.5}]})",
         kDefaultSort, Kind::Unreadable},
        {"a range of three",
         R"({"version":1,"match":"all","rules":[{"type":"rule","field":"year","op":"between","value":[1,2,3]}]})",
         kDefaultSort, Kind::Unreadable},
        {"an integer past 64 bits",
         R"({"version":1,"match":"all","rules":[{"type":"rule","field":"year","op":"is","value":9223372036854775808}]})",
         kDefaultSort, Kind::Unreadable},
        {"a name in another case", R"({"version":1,"match":"ALL","rules":[]})", kDefaultSort,
         Kind::Unreadable},
        {"a value that does not fit the rule reads, then fails the check",
         R"({"version":1,"match":"all","rules":[{"type":"rule","field":"rating","op":"is","value":11}]})",
         kDefaultSort, Kind::BadValue},
    };
    for (const auto& c : cases) {
        const auto read = deserialize_stored_rules(c.rules, c.sort);
        if (!c.refused) {
            ASSERT_TRUE(read) << c.why << ": " << read.error().debug();
            // Of a document that reads, just the limit is compared here; the round trip test above
            // compares whole documents.
            EXPECT_EQ(read->sort.limit, c.limit) << c.why;
            continue;
        }
        ASSERT_FALSE(read) << c.why;
        // The outer kind is Rules for every refusal, whichever of the two texts was at fault. The
        // finer reason sits in the nested rules error, which must be present before its kind can
        // be read.
        EXPECT_EQ(read.error().kind(), StoreErrorKind::Rules) << c.why;
        ASSERT_TRUE(read.error().rules_error()) << c.why;
        EXPECT_EQ(read.error().rules_error()->kind, *c.refused) << c.why;
    }
}

TEST(StoredRules, EmptySortReadsAsTheDefaults) {
    const auto read = deserialize_stored_rules(kOneRule, "{}");
    ASSERT_TRUE(read);
    // Comparing with a default SortSpec alone would still pass if a default in the domain type
    // changed, so two of the defaults are also named outright.
    EXPECT_EQ(read->sort, domain::SortSpec{});
    EXPECT_EQ(read->sort.by, domain::SortBy::Artist);
    EXPECT_TRUE(read->sort.live);
}

TEST(StoredRules, TheRefusalReachesACommandAsInvalidRulesWithItsReasonKept) {
    const struct {
        std::string rules;
        std::string sort;
        // Set when the version is the reason for the refusal, otherwise 0. The second row shows
        // it: its document has version 1, but it is refused for its limit and reports 0.
        std::uint32_t version;
        std::string reason;
    } cases[] = {
        {R"({"version":2,"match":"all","rules":[]})", "{}", 2, "unsupported rules version 2"},
        {kOneRule, R"({"limit":0})", 0, "the limit must be between 1 and 100000"},
        {kOneRule, "", 0, "the stored rules cannot be read"},
    };
    for (const auto& c : cases) {
        auto read = deserialize_stored_rules(c.rules, c.sort);
        ASSERT_FALSE(read);
        // This has to come before the conversion below, which moves the error out of the result.
        EXPECT_EQ(read.error().rules_error()->version, c.version);
        const auto app = store_error_to_app_error(std::move(read.error()));
        EXPECT_EQ(app.code(), "SMART_RULES_INVALID");
        EXPECT_EQ(app.severity(), domain::Severity::Warning);
        EXPECT_EQ(app.message(), "invalid smart playlist rules");
        // The general message is the same for all three rows, so the reason after the colon is
        // what tells them apart, as in "invalid smart playlist rules: unsupported rules version
        // 2".
        EXPECT_EQ(app.source_chain_text(), "invalid smart playlist rules: " + c.reason);
    }
}

}  // namespace
}  // namespace zuno::store
