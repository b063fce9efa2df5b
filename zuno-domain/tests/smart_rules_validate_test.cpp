// The limits of a valid rule document, each row asserting the exact error (or none).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/smart_rules.hpp"

namespace zuno::domain {
namespace {

using Kind = SmartRulesError::Kind;
using Range = std::array<std::int64_t, 2>;

// Builds rule documents from small helpers and checks which error validation gives for them, first
// for whole documents and then for single rules. The helpers make valid parts by default, so a row
// fails only for the part it changes. Rows with two faults at once fix the order of the checks,
// since validation reports one error. The document tests go through validate_rules, the rule table
// through check_rule and check_smart_rule, and the last test puts the JSON reader in front.
// Leaving out the value of a rule means that it has none, which is different from an empty text.
Rule rule(Field f, Op op, std::optional<RuleValue> v = std::nullopt) {
    return Rule{f, op, v};
}
// With an empty string this becomes the standard failing rule of the document rows: title takes
// the operator, so only the value is at fault.
Rule text_rule(std::string text) {
    return rule(Field::Title, Op::Is, RuleValue{std::move(text)});
}
Rule ok_rule() {
    return text_rule("x");
}
RuleValue integer(std::int64_t i) {
    return RuleValue{i};
}

// Version and match are left at their defaults, which must form a valid document, as the row with
// no rules expects. Only the limit is set in the sort part.
SmartRules doc(std::vector<Node> nodes, std::optional<std::uint32_t> limit = std::nullopt) {
    SmartRules r;
    r.rules = std::move(nodes);
    r.sort.limit = limit;
    return r;
}
std::vector<Node> rules(std::size_t n) {
    return std::vector<Node>(n, Node{ok_rule()});
}
// Gives n entries and n times per_group rules, so the two counts can be moved apart: groups(5, 10)
// is 5 entries with 50 rules, while groups(61, 0) is 61 entries with none.
std::vector<Node> groups(std::size_t n, std::size_t per_group) {
    return std::vector<Node>(n, Node{Group{Match::All, std::vector<Rule>(per_group, ok_rule())}});
}
// Keeps the entries of a before those of b. The rows that check which error comes first depend on
// this order.
std::vector<Node> plus(std::vector<Node> a, const std::vector<Node>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Makes the length in bytes twice the length in characters. 200 characters take 400 bytes and must
// still pass, so a limit counted in bytes would be caught.
std::string utf8_chars(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += "é";  // two bytes, one character
    }
    return s;
}

// An empty error means that the document must be valid.
struct DocRow {
    const char* reason;
    SmartRules document;
    std::optional<Kind> error;
};

// Turns either outcome into a string, so that a failed check can print it and the text test can
// compare it directly.
std::string text(const SmartRulesStatus& s) {
    return s ? std::string("valid") : s.error().display();
}

// Places documents on both sides of each limit, then gives some of them two faults to show which
// check runs first.
TEST(SmartRulesValidate, DocumentLimitTable) {
    // 70 rules would be too many as well, so the version error proves that the version is checked
    // ahead of the counts.
    SmartRules v2 = doc(rules(70));
    v2.version = 2;
    SmartRules v0 = doc({});
    v0.version = 0;
    // The checks run in this order: version, number of entries, the rules inside the entries,
    // number of groups, limit. Entries and rules have separate bounds under one error: 10 empty
    // groups and 50 rules make 60 entries and pass, while 11 and 50 make 61 and fail as too many
    // rules, not as too many groups. Groups are counted as the entries are walked, so an empty
    // text in the 11th group is reported before the group count.
    const DocRow rows[] = {
        {"an empty document is valid", doc({}), std::nullopt},
        {"version 2 is refused first, before the counts", v2, Kind::Version},
        {"version 0", v0, Kind::Version},
        {"50 top-level rules", doc(rules(50)), std::nullopt},
        {"51 top-level rules", doc(rules(51)), Kind::TooManyRules},
        {"5 groups of 10 rules", doc(groups(5, 10)), std::nullopt},
        {"5 groups of 10 and one more rule", doc(plus(groups(5, 10), rules(1))),
         Kind::TooManyRules},
        {"60 top-level entries with 50 rules", doc(plus(groups(10, 0), rules(50))), std::nullopt},
        {"61 entries holding 50 rules", doc(plus(groups(11, 0), rules(50))), Kind::TooManyRules},
        {"61 empty groups: too many entries, counted before any group", doc(groups(61, 0)),
         Kind::TooManyRules},
        {"10 groups", doc(groups(10, 1)), std::nullopt},
        {"11 empty groups", doc(groups(11, 0)), Kind::TooManyGroups},
        {"the 11th group's failing rule comes before the group count",
         doc(plus(groups(10, 0), {Node{Group{Match::All, {text_rule("")}}}})), Kind::BadValue},
        {"a failing rule in an earlier entry comes before the group count",
         doc(plus({Node{text_rule("")}}, groups(11, 0))), Kind::BadValue},
        {"a failing rule inside a group",
         doc({Node{Group{Match::Any, {ok_rule(), text_rule("")}}}}), Kind::BadValue},
        {"limit 0", doc({}, 0), Kind::BadLimit},
        {"limit 1", doc({}, 1), std::nullopt},
        {"limit 100000", doc({}, 100000), std::nullopt},
        {"limit 100001", doc({}, 100001), Kind::BadLimit},
        {"a rule failure comes before the limit", doc({Node{text_rule("")}}, 0), Kind::BadValue},
    };
    for (const auto& row : rows) {
        auto status = validate_rules(row.document);
        // The kind is read only after the ASSERT has shown that there is an error, as a valid
        // status has none to look at.
        if (row.error) {
            ASSERT_FALSE(status.has_value()) << row.reason;
            EXPECT_EQ(status.error().kind, *row.error) << row.reason;
        } else {
            EXPECT_TRUE(status.has_value()) << row.reason << ": " << text(status);
        }
    }
}

// The texts are compared in full, including the limits they quote, so changing a limit means
// changing its message here too.
TEST(SmartRulesValidate, ErrorTexts) {
    SmartRules v2 = doc({});
    v2.version = 2;
    EXPECT_EQ(text(validate_rules(v2)), "unsupported rules version 2");
    EXPECT_EQ(text(validate_rules(doc(rules(51)))), "too many rules (at most 50)");
    EXPECT_EQ(text(validate_rules(doc(groups(11, 0)))), "too many groups (at most 10)");
    // The integer would suit a comparison, but path does not take this operator at all, so the
    // operator is what the message names.
    EXPECT_EQ(text(validate_rules(doc({Node{rule(Field::Path, Op::Gt, integer(1))}}))),
              "the operator does not apply to this field");
    EXPECT_EQ(text(validate_rules(doc({Node{text_rule("")}}))),
              "the value does not fit the field and operator");
    EXPECT_EQ(text(validate_rules(doc({}, 0))), "the limit must be between 1 and 100000");
    // Built by hand because it concerns stored rules that cannot be read, and each document in
    // this test is already a built SmartRules.
    EXPECT_EQ(SmartRulesError{Kind::Unreadable}.display(), "the stored rules cannot be read");
}

// The rule stands alone, without a document around it, so no count or version can interfere with
// the result.
struct RuleRow {
    const char* reason;
    Rule rule;
    std::optional<Kind> error;
};

// The operator is checked against the field before the value is looked at: title with gt is
// refused as an operator whatever its value, and path with gt even when it has none. After that
// the value must fit: is_set and not_set take no value, and the other operators need one of the
// right type. A text may hold 1 to 200 characters, blanks included.
TEST(SmartRulesValidate, RuleCheckTable) {
    // Bounds depend on the field and also on the operator. Year runs from 0 to 9999, ratings stop
    // at 10, ids start at 1, and a count of days runs from 1 to 36500, although before and after
    // on the same field allow times from 0 up to 10^14. A range needs its ends in order, and equal
    // ends are fine: [4, 4] passes, [8, 4] does not. The text with a NUL gives its length of 3
    // explicitly, since otherwise it would end at the NUL and become the valid text "a".
    const RuleRow rows[] = {
        // text fields
        {"empty text", text_rule(""), Kind::BadValue},
        {"200 characters of two bytes each", text_rule(utf8_chars(200)), std::nullopt},
        {"201 characters", text_rule(utf8_chars(201)), Kind::BadValue},
        {"a NUL character", text_rule(std::string("a\0b", 3)), Kind::BadValue},
        {"blanks only", rule(Field::Artist, Op::Contains, RuleValue{std::string("   ")}),
         std::nullopt},
        {"an integer for a text field", rule(Field::Title, Op::Is, integer(3)), Kind::BadValue},
        {"title gt, whatever the value", rule(Field::Title, Op::Gt, integer(3)),
         Kind::OpNotAllowed},
        {"title is_set", rule(Field::Title, Op::IsSet), Kind::OpNotAllowed},
        {"path gt", rule(Field::Path, Op::Gt), Kind::OpNotAllowed},
        {"path is_set", rule(Field::Path, Op::IsSet), Kind::OpNotAllowed},
        {"album is_set without value", rule(Field::Album, Op::IsSet), std::nullopt},
        {"album is_set with a value", rule(Field::Album, Op::IsSet, RuleValue{std::string("x")}),
         Kind::BadValue},
        {"genre is_set with the empty text",
         rule(Field::Genre, Op::IsSet, RuleValue{std::string()}), Kind::BadValue},
        {"format not_set", rule(Field::Format, Op::NotSet), std::nullopt},
        {"a text operator without a value", rule(Field::Artist, Op::StartsWith), Kind::BadValue},
        // booleans
        {"liked is true", rule(Field::Liked, Op::Is, RuleValue{true}), std::nullopt},
        {"liked is 1", rule(Field::Liked, Op::Is, integer(1)), Kind::BadValue},
        {"liked is the text true", rule(Field::Liked, Op::Is, RuleValue{std::string("true")}),
         Kind::BadValue},
        {"liked is_not", rule(Field::Liked, Op::IsNot, RuleValue{false}), Kind::OpNotAllowed},
        {"lossless is_set", rule(Field::Lossless, Op::IsSet), Kind::OpNotAllowed},
        // numbers
        {"year between a range", rule(Field::Year, Op::Between, RuleValue{Range{1990, 1999}}),
         std::nullopt},
        {"year between the whole range", rule(Field::Year, Op::Between, RuleValue{Range{0, 9999}}),
         std::nullopt},
        {"year between equal ends", rule(Field::Year, Op::Between, RuleValue{Range{3, 3}}),
         std::nullopt},
        {"year between reversed ends", rule(Field::Year, Op::Between, RuleValue{Range{1999, 1990}}),
         Kind::BadValue},
        {"year between below 0", rule(Field::Year, Op::Between, RuleValue{Range{-1, 5}}),
         Kind::BadValue},
        {"year between above 9999", rule(Field::Year, Op::Between, RuleValue{Range{1990, 10000}}),
         Kind::BadValue},
        {"year gt 10000", rule(Field::Year, Op::Gt, integer(10000)), Kind::BadValue},
        {"year gte 9999", rule(Field::Year, Op::Gte, integer(9999)), std::nullopt},
        {"year between a single integer", rule(Field::Year, Op::Between, integer(5)),
         Kind::BadValue},
        {"year gt a range", rule(Field::Year, Op::Gt, RuleValue{Range{1, 2}}), Kind::BadValue},
        {"year as text", rule(Field::Year, Op::Is, RuleValue{std::string("1999")}), Kind::BadValue},
        {"year in_last_days", rule(Field::Year, Op::InLastDays, integer(3)), Kind::OpNotAllowed},
        {"rating is 10", rule(Field::Rating, Op::Is, integer(10)), std::nullopt},
        {"rating is 11", rule(Field::Rating, Op::Is, integer(11)), Kind::BadValue},
        {"rating gt 10", rule(Field::Rating, Op::Gt, integer(10)), std::nullopt},
        {"rating between [2, 11]", rule(Field::Rating, Op::Between, RuleValue{Range{2, 11}}),
         Kind::BadValue},
        {"rating between [8, 4]", rule(Field::Rating, Op::Between, RuleValue{Range{8, 4}}),
         Kind::BadValue},
        {"rating between [4, 4]", rule(Field::Rating, Op::Between, RuleValue{Range{4, 4}}),
         std::nullopt},
        {"rating is_set with null", rule(Field::Rating, Op::IsSet), std::nullopt},
        {"rating is_set with 3", rule(Field::Rating, Op::IsSet, integer(3)), Kind::BadValue},
        {"bitrate at 10^14", rule(Field::Bitrate, Op::Lte, integer(100'000'000'000'000)),
         std::nullopt},
        {"bitrate above 10^14", rule(Field::Bitrate, Op::Lte, integer(100'000'000'000'001)),
         Kind::BadValue},
        {"sample rate is_set", rule(Field::SampleRate, Op::IsSet), std::nullopt},
        {"duration is_set", rule(Field::Duration, Op::IsSet), Kind::OpNotAllowed},
        {"duration lt without a value", rule(Field::Duration, Op::Lt), Kind::BadValue},
        {"play count negative", rule(Field::PlayCount, Op::Gt, integer(-1)), Kind::BadValue},
        {"skip count not_set", rule(Field::SkipCount, Op::NotSet), Kind::OpNotAllowed},
        // dates
        {"added in_last_days 0", rule(Field::Added, Op::InLastDays, integer(0)), Kind::BadValue},
        {"added in_last_days 1", rule(Field::Added, Op::InLastDays, integer(1)), std::nullopt},
        {"added in_last_days 36500", rule(Field::Added, Op::InLastDays, integer(36500)),
         std::nullopt},
        {"added in_last_days 36501", rule(Field::Added, Op::InLastDays, integer(36501)),
         Kind::BadValue},
        {"added is_set", rule(Field::Added, Op::IsSet), Kind::OpNotAllowed},
        {"added is", rule(Field::Added, Op::Is, integer(1)), Kind::OpNotAllowed},
        {"last played before 0", rule(Field::LastPlayed, Op::Before, integer(0)), std::nullopt},
        {"last played before -1", rule(Field::LastPlayed, Op::Before, integer(-1)), Kind::BadValue},
        {"last played after 10^14",
         rule(Field::LastPlayed, Op::After, integer(100'000'000'000'000)), std::nullopt},
        {"last played after 10^14 + 1",
         rule(Field::LastPlayed, Op::After, integer(100'000'000'000'001)), Kind::BadValue},
        {"last played between milliseconds",
         rule(Field::LastPlayed, Op::Between, RuleValue{Range{0, 100'000'000'000'000}}),
         std::nullopt},
        {"last played not_in_last_days 36501",
         rule(Field::LastPlayed, Op::NotInLastDays, integer(36501)), Kind::BadValue},
        {"last played is_set", rule(Field::LastPlayed, Op::IsSet), std::nullopt},
        // ids
        {"label is 0", rule(Field::Label, Op::Is, integer(0)), Kind::BadValue},
        {"label is 1", rule(Field::Label, Op::Is, integer(1)), std::nullopt},
        {"root is_not a large id", rule(Field::Root, Op::IsNot, integer(INT64_MAX)), std::nullopt},
        {"root gt", rule(Field::Root, Op::Gt, integer(1)), Kind::OpNotAllowed},
    };
    for (const auto& row : rows) {
        auto status = check_rule(row.rule);
        // Both entry points must give the same status for each row, error included, so a rule
        // changed in one of them alone fails here.
        EXPECT_EQ(check_smart_rule(row.rule), status) << row.reason;
        if (row.error) {
            ASSERT_FALSE(status.has_value()) << row.reason;
            // Only the kind is compared; the wording belongs to the text test above.
            EXPECT_EQ(status.error().kind, *row.error) << row.reason;
        } else {
            EXPECT_TRUE(status.has_value()) << row.reason << ": " << text(status);
        }
    }
}

// The reader decides whether a value has a shape that RuleValue can hold, and the validator
// whether that shape suits the field.
TEST(SmartRulesValidate, ReadThenValidateKeepsReaderAndValidatorApart) {
    // Shapes the reader accepts but the validator refuses, and the other way round.
    auto liked_text = wire::read_json_text<SmartRules>(
        R"({"version":1,"match":"all","rules":[{"type":"rule","field":"liked","op":"is","value":"true"}],"sort":{}})");
    ASSERT_TRUE(liked_text.has_value()) << liked_text.error();
    // The quoted "true" reads as a text, which is a proper rule value, but liked takes a boolean.
    EXPECT_EQ(text(validate_rules(*liked_text)), "the value does not fit the field and operator");
    auto fraction = wire::read_json_text<SmartRules>(
        R"({"version":1,"match":"all","rules":[{"type":"rule","field":"year","op":"is","value":5.0}],"sort":{}})");
    // 5.0 is a whole number but still a float in JSON, and no form of RuleValue takes a float. It
    // is refused before the year's range is ever asked.
    ASSERT_FALSE(fraction.has_value());
    EXPECT_EQ(fraction.error(), "data did not match any variant of untagged enum RuleValue");
}

}  // namespace
}  // namespace zuno::domain
