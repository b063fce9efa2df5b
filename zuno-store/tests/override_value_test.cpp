/*
 * Checks how override values are read from JSON, written to it and compared, and two small helpers
 * beside them. The field decides twice: it sets the kind of JSON that is accepted, and it sets the
 * rule by which two values count as the same. A value that does not fit its field gives nothing,
 * without conversion to the right kind.
 */
#include <gtest/gtest.h>

#include "zuno/store/override_value.hpp"

namespace zuno::store {
namespace {

using nlohmann::json;

// The JSON is kept as text and parsed in the loop, so the parser decides how a number is held:
// 2001 becomes an integer and 2001.0 a float.
struct ReadCase {
    const char* reason;
    OverrideField field;
    const char* json_text;
    std::optional<OverrideValue> expected;
};

TEST(OverrideValueRead, AcceptsOnlyTheFieldsKind) {
    // The parser holds integers that are not negative as unsigned, so 9223372036854775808 arrives
    // intact and its range has to be checked. A plain cast to a signed integer would turn it into
    // the lowest negative number, and 2^64 - 1 into -1.
    const ReadCase cases[] = {
        {"a text field takes a string", OverrideField::Title, R"("Intro")", OverrideText{"Intro"}},
        {"a text field refuses a number", OverrideField::Album, "5", std::nullopt},
        {"a list of strings", OverrideField::Artists, R"(["A","B"])", OverrideList{{"A", "B"}}},
        {"an empty list", OverrideField::Genres, "[]", OverrideList{}},
        {"a list holding a number", OverrideField::Artists, R"(["A",1])", std::nullopt},
        {"a single string is no list", OverrideField::Artists, R"("A")", std::nullopt},
        {"an integer year", OverrideField::Year, "2001", OverrideNumber{2001}},
        {"null is an absent number", OverrideField::Year, "null", OverrideNumber{}},
        {"a negative integer", OverrideField::TrackNo, "-5", OverrideNumber{-5}},
        {"a float is refused even when whole", OverrideField::Year, "2001.0", std::nullopt},
        {"an exponent is a float", OverrideField::DiscNo, "2e3", std::nullopt},
        {"the largest signed 64-bit integer", OverrideField::Year, "9223372036854775807",
         OverrideNumber{9223372036854775807}},
        {"one above it is refused", OverrideField::Year, "9223372036854775808", std::nullopt},
        {"2^64 - 1 is refused", OverrideField::Year, "18446744073709551615", std::nullopt},
        {"a boolean flag", OverrideField::Compilation, "true", OverrideFlag{true}},
        {"the text true is no flag", OverrideField::Compilation, R"("true")", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(override_value_from_json(c.field, json::parse(c.json_text)), c.expected)
            << c.reason;
    }
}

TEST(OverrideValueWrite, IsCompactJson) {
    EXPECT_EQ(override_value_json_text(OverrideList{{"A", "B"}}), R"(["A","B"])");
    // Null is also what the reader takes as an absent number, so clearing a number survives the
    // way out and back.
    EXPECT_EQ(override_value_json_text(OverrideNumber{}), "null");
    EXPECT_EQ(override_value_json_text(OverrideNumber{1999}), "1999");
    EXPECT_EQ(override_value_json_text(OverrideFlag{false}), "false");
    EXPECT_EQ(override_value_json_text(OverrideText{"say \"hi\""}), R"("say \"hi\"")");
    // By default the JSON library throws on bytes that are not UTF-8. Here the bad byte has to
    // become U+FFFD, the bytes EF BF BD, and the rest of the text stays.
    EXPECT_EQ(override_value_json_text(OverrideText{"bad \xFF byte"}), "\"bad \xEF\xBF\xBD byte\"");
}

struct SameCase {
    const char* reason;
    OverrideField field;
    OverrideValue a;
    OverrideValue b;
    bool same;
};

TEST(OverrideValueEquivalence, FollowsEachFieldsRule) {
    // Artists are compared in order after folding case and joining equal neighbours, so A, A, B
    // equals a, b. Genres are compared as sets: Rock, Jazz and jazz, rock, Jazz both come down to
    // jazz and rock.
    const SameCase cases[] = {
        {"titles differing in case are different", OverrideField::Title, OverrideText{"Intro"},
         OverrideText{"intro"}, false},
        {"albums differing in case are the same", OverrideField::Album, OverrideText{"Live"},
         OverrideText{"LIVE"}, true},
        {"album artists differing in an accented capital are the same", OverrideField::AlbumArtist,
         OverrideText{"ÉCHO"}, OverrideText{"écho"}, true},
        {"white space counts", OverrideField::Album, OverrideText{"Live "}, OverrideText{"Live"},
         false},
        {"artist order counts", OverrideField::Artists, OverrideList{{"A", "B"}},
         OverrideList{{"b", "a"}}, false},
        {"a repeated neighbour does not", OverrideField::Artists, OverrideList{{"A", "A", "B"}},
         OverrideList{{"a", "b"}}, true},
        {"genre order and repeats do not count", OverrideField::Genres,
         OverrideList{{"Rock", "Jazz"}}, OverrideList{{"jazz", "rock", "Jazz"}}, true},
        {"an absent number is not zero", OverrideField::Year, OverrideNumber{}, OverrideNumber{0},
         false},
        {"two absent numbers are the same", OverrideField::Year, OverrideNumber{}, OverrideNumber{},
         true},
        {"different variants never match", OverrideField::Title, OverrideText{"1"},
         OverrideNumber{1}, false},
        {"flags compare by value", OverrideField::Compilation, OverrideFlag{true},
         OverrideFlag{true}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(override_values_equivalent(c.a, c.b, c.field), c.same) << c.reason;
}

TEST(OverrideFields, RoundTripTheirColumnTexts) {
    // The cast needs the nine fields to be numbered from 0 to 8 without gaps; a field added after
    // them is tested only once this bound is raised.
    for (int i = 0; i < 9; ++i) {
        auto field = static_cast<OverrideField>(i);
        EXPECT_EQ(override_field_from_text(override_field_text(field)), field);
    }
    // The loop would pass with any names that agree in both directions, so one stored text is
    // pinned here.
    EXPECT_EQ(override_field_text(OverrideField::AlbumArtist), "album_artist");
    EXPECT_FALSE(override_field_from_text("rating"));
}

TEST(UniqueTrackIds, KeepsTheFirstOfEach) {
    std::vector<std::int64_t> ids{5, 3, 5, 7, 3};
    // The order of first appearance is kept; sorting would give 3, 5, 7.
    EXPECT_EQ(unique_track_ids(ids), (std::vector<std::int64_t>{5, 3, 7}));
}

}  // namespace
}  // namespace zuno::store
