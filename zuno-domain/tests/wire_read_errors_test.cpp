// Reading errors: each row is an input, the exact error when it is read as stored text and,
// where the two modes differ, when it is read as an already parsed value (keys in byte order,
// the last duplicate winning). An empty error means the input reads.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "json_from_text.hpp"
#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/events.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/settings/group.hpp"
#include "zuno/domain/severity.hpp"
#include "zuno/domain/smart_rules.hpp"

namespace zuno::domain {
namespace {

using Reader = std::function<std::string(const std::string&, bool as_text)>;

// Hides the type being read behind one function signature, so rows for different types can share a
// table. The value itself is dropped: a row can state that an input reads, not what it reads as.
template <class T>
Reader reader() {
    return [](const std::string& input, bool as_text) -> std::string {
        // The text route sees the raw characters, and with them key order and repeats. The other
        // route starts from a value json_from_text has already built, where both have been settled
        // before T is read.
        auto result =
            as_text ? wire::read_json_text<T>(input) : wire::read_json<T>(json_from_text(input));
        // Success is folded into an empty string, which works as long as a real error carries some
        // text.
        return result ? std::string() : result.error();
    };
}

// Rows are filled by position, so the order of these members is part of the table's format: a
// member inserted in the middle would shift the strings that follow it.
struct ErrorRow {
    std::string reason;
    Reader read;
    // Rows hold valid JSON, because the same string is also parsed whole for the second mode. Text
    // that is not one JSON value has its own test below.
    std::string input;
    std::string text_error;
    // Absent and empty mean different things. Absent falls back to text_error; an empty string
    // says the parsed value reads although the text does not. The repeated `kind` row uses this:
    // "duplicate field `kind`" for text, "" for the parsed value.
    std::optional<std::string> parsed_error = std::nullopt;  // when it differs from the text error
};

// Completes a rule document whose fault lies elsewhere. Without it, a missing `sort` would be a
// second fault in the row. The piece before it ends in a comma and the piece after it closes the
// object, giving for example {"version":-1,"match":"all","rules":[],"sort":{}}. The empty object
// is accepted because the members of a sort have defaults.
const std::string kSort = R"("sort":{})";

// Outside the rows on visiting order, an input carries one fault or several missing keys, so the
// expected text does not depend on which fault is met first. Where keys are missing, declaration
// order decides: {"rules":[],"sort":{}} lacks both `version` and `match`, and `version` is named.
std::vector<ErrorRow> error_rows() {
    // Three or more names are introduced by `one of` and separated by commas; exactly two are
    // joined by `or` without it, as in the SortDirection and Node rows.
    const std::string shuffle_names = "one of `standard`, `favorites`, `dust_off`, `time_machine`";
    // The integer rows sit on the edges: 4294967295 is 2^32 - 1 and reads as u32, 4294967296 does
    // not; 9223372036854775808 is 2^63, one past the largest i64. The two-fault rows follow from
    // key order: in the text `version` precedes `match`, but by bytes `match` sorts first, so the
    // parsed value reports `every`. Likewise `by` sorts before `zzz`. A `type` key is consumed as
    // the tag of a top-level node, while a rule inside a group is a plain Rule and has no place
    // for it.
    return {
        // unknown variants and letter case
        {"an unknown choice value", reader<ShuffleMode>(), R"("shuffled")",
         "unknown variant `shuffled`, expected " + shuffle_names},
        {"camel case is another spelling", reader<ShuffleMode>(), R"("dustOff")",
         "unknown variant `dustOff`, expected " + shuffle_names},
        {"a capital letter is refused", reader<Severity>(), R"("Critical")",
         "unknown variant `Critical`, expected one of `critical`, `high`, `low`, `warning`"},
        {"warn is not warning", reader<Severity>(), R"("warn")",
         "unknown variant `warn`, expected one of `critical`, `high`, `low`, `warning`"},
        {"a capitalised phase", reader<ScanPhase>(), R"("Walking")",
         "unknown variant `Walking`, expected one of `walking`, `reading`, `saving`"},
        {"two names are joined by or", reader<SortDirection>(), R"("ASC")",
         "unknown variant `ASC`, expected `asc` or `desc`"},
        {"a capitalised settings group", reader<SettingsGroup>(), R"("General")",
         "unknown variant `General`, expected one of `general`, `playback`, `audio`, `library`, "
         "`appearance`, `layout`, `lyrics`, `online`, `advanced`"},
        {"repeat none is a string, null is no mode", reader<RepeatMode>(), "null",
         "invalid type: null, expected string or map"},
        {"a choice as a one-key object with null reads", reader<Match>(), R"({"any":null})", ""},
        {"a one-key object must hold null", reader<Match>(), R"({"any":1})",
         "invalid type: integer `1`, expected unit"},
        {"an empty object is no choice", reader<Match>(), "{}",
         "invalid value: map, expected map with a single key"},
        {"a number is no choice", reader<Match>(), "3",
         "invalid type: integer `3`, expected string or map"},
        // missing keys: the first missing in declaration order
        {"an empty source misses kind first", reader<PlaySource>(), "{}", "missing field `kind`"},
        {"a missing label is an error, a missing id is not", reader<PlaySource>(),
         R"({"kind":"album"})", "missing field `label`"},
        {"a document without sort", reader<SmartRules>(),
         R"({"version":1,"match":"all","rules":[]})", "missing field `sort`"},
        {"the document's first missing key", reader<SmartRules>(), R"({"rules":[],"sort":{}})",
         "missing field `version`"},
        {"duration without durationMs", reader<SleepTimerSpec>(), R"({"kind":"duration"})",
         "missing field `durationMs`"},
        {"a spec without kind", reader<SleepTimerSpec>(), R"({"durationMs":60000})",
         "missing field `kind`"},
        {"a node without type", reader<Node>(), R"({"field":"title","op":"is","value":"x"})",
         "missing field `type`"},
        {"a wire error without severity", reader<AppErrorWire>(), R"({"code":"X","message":"m"})",
         "missing field `severity`"},
        // integers
        {"-1 for an unsigned 32-bit", reader<SmartRules>(),
         R"({"version":-1,"match":"all","rules":[],)" + kSort + "}",
         "invalid value: integer `-1`, expected u32"},
        {"2^32 for an unsigned 32-bit", reader<SortSpec>(), R"({"limit":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {"the largest unsigned 32-bit reads", reader<SortSpec>(), R"({"limit":4294967295})", ""},
        {"-1 for an unsigned 64-bit", reader<SleepTimerSpec>(),
         R"({"kind":"duration","durationMs":-1})", "invalid value: integer `-1`, expected u64"},
        {"a whole float for an integer is a float", reader<SmartRules>(),
         R"({"version":1.0,"match":"all","rules":[],)" + kSort + "}",
         "invalid type: floating point `1.0`, expected u32"},
        {"a fraction for an integer", reader<SortSpec>(), R"({"limit":1.5})",
         "invalid type: floating point `1.5`, expected u32"},
        {"a float for a track id", reader<TrackId>(), "5.0",
         "invalid type: floating point `5.0`, expected i64"},
        {"beyond the signed range", reader<TrackId>(), "9223372036854775808",
         "invalid value: integer `9223372036854775808`, expected i64"},
        {"a string for an integer", reader<PlaySource>(), R"({"kind":"album","id":"7","label":""})",
         "invalid type: string \"7\", expected i64"},
        // other kinds
        {"live must be a boolean, null included", reader<SortSpec>(), R"({"live":null})",
         "invalid type: null, expected a boolean"},
        {"a null limit is absent", reader<SortSpec>(), R"({"limit":null})", ""},
        {"rules must be a list", reader<SmartRules>(),
         R"({"version":1,"match":"all","rules":{},)" + kSort + "}",
         "invalid type: map, expected a sequence"},
        {"sort must be an object", reader<SmartRules>(),
         R"({"version":1,"match":"all","rules":[],"sort":3})",
         "invalid type: integer `3`, expected struct SortSpec"},
        {"a node must be an object", reader<Node>(), R"("rule")",
         "invalid type: string \"rule\", expected internally tagged enum Node"},
        {"a tag must be a string", reader<Node>(), R"({"type":1})",
         "invalid type: integer `1`, expected variant identifier"},
        {"an unknown tag", reader<Node>(), R"({"type":"Rule"})",
         "unknown variant `Rule`, expected `rule` or `group`"},
        {"an unknown sleep kind", reader<SleepTimerSpec>(), R"({"kind":"endOfTrack"})",
         "unknown variant `endOfTrack`, expected one of `duration`, `end_of_track`, "
         "`end_of_queue`"},
        {"a fraction fits no rule value", reader<RuleValue>(), "2.5",
         "data did not match any variant of untagged enum RuleValue"},
        {"an object fits no rule value", reader<RuleValue>(), "{}",
         "data did not match any variant of untagged enum RuleValue"},
        {"three integers are no range", reader<RuleValue>(), "[1,2,3]",
         "data did not match any variant of untagged enum RuleValue"},
        {"an integer beyond 64 bits signed is no rule value", reader<RuleValue>(),
         "18446744073709551615", "data did not match any variant of untagged enum RuleValue"},
        {"a bad value inside a rule", reader<Rule>(), R"({"field":"year","op":"is","value":5.0})",
         "data did not match any variant of untagged enum RuleValue"},
        {"a number is no entry id", reader<EntryId>(), "5",
         "invalid type: integer `5`, expected a formatted UUID string"},
        {"an object is no entry id", reader<EntryId>(), "{}",
         "invalid type: map, expected a formatted UUID string"},
        {"text that is no UUID", reader<EntryId>(), R"("0f8fad5b-d9cb-469f-a165")",
         "invalid value: string \"0f8fad5b-d9cb-469f-a165\", expected a formatted UUID string"},
        // unknown keys: refused by the rule document, skipped elsewhere
        {"an extra key in the document", reader<SmartRules>(),
         R"({"version":1,"match":"all","rules":[],"sort":{},"extra":0})",
         "unknown field `extra`, expected one of `version`, `match`, `rules`, `sort`"},
        {"a misspelt limit", reader<SortSpec>(), R"({"limt":5})",
         "unknown field `limt`, expected one of `by`, `dir`, `limit`, `live`"},
        {"an extra key in a top-level rule", reader<Node>(),
         R"({"type":"rule","field":"title","op":"is","value":"x","note":1})",
         "unknown field `note`, expected one of `field`, `op`, `value`"},
        {"a type key inside a group's rule", reader<Node>(),
         R"({"type":"group","match":"all","rules":[{"type":"rule","field":"title","op":"is","value":"x"}]})",
         "unknown field `type`, expected one of `field`, `op`, `value`"},
        {"an extra key in a group", reader<Node>(),
         R"({"type":"group","match":"all","rules":[],"x":1})",
         "unknown field `x`, expected `match` or `rules`"},
        {"other records skip unknown keys unexamined", reader<PlaySource>(),
         R"({"kind":"album","label":"x","extra":{"deep":[1]}})", ""},
        // duplicates: refused in stored text, last one wins in a parsed value
        {"a repeated key in stored text", reader<PlaySource>(),
         R"({"kind":"album","kind":"artist","label":""})", "duplicate field `kind`", ""},
        {"a repeated tag in stored text", reader<Node>(),
         R"({"type":"rule","type":"rule","field":"title","op":"is","value":"x"})",
         "duplicate field `type`", ""},
        {"a repeated key in a stored rule document", reader<SortSpec>(),
         R"({"live":true,"live":false})", "duplicate field `live`", ""},
        // visiting order: text order for stored text, byte order of keys for parsed values
        {"two faulty keys: text order vs byte order", reader<SmartRules>(),
         R"({"version":"1","match":"every","rules":[],"sort":{}})",
         "invalid type: string \"1\", expected u32",
         "unknown variant `every`, expected `all` or `any`"},
        {"an unknown key before a bad one", reader<SortSpec>(), R"({"zzz":1,"by":"nobody"})",
         "unknown field `zzz`, expected one of `by`, `dir`, `limit`, `live`",
         "unknown variant `nobody`, expected one of `artist`, `album`, `title`, `year`, "
         "`duration`, `added`, `rating`, `play_count`, `last_played`"},
        {"a bad tag is reported before bad members", reader<Node>(),
         R"({"field":"nope","type":"grp"})", "unknown variant `grp`, expected `rule` or `group`"},
        // the array form of records
        {"a record as an array of its values", reader<PlaySource>(), R"(["album",1,"x"])", ""},
        {"a short array for a record without defaults", reader<PlaySource>(), R"(["album"])",
         "invalid length 1, expected struct PlaySource with 3 elements"},
        {"a long array for a record", reader<PlaySource>(), R"(["album",1,"x",2])",
         "invalid length 4, expected fewer elements in array"},
        {"an empty array reads as the defaults", reader<SortSpec>(), "[]", ""},
    };
}

TEST(WireReadErrors, EachRowGivesItsExactError) {
    // The checks inside are EXPECT, so a failing row does not hide the results of the rows after
    // it.
    for (const auto& r : error_rows()) {
        EXPECT_EQ(r.read(r.input, true), r.text_error) << r.reason << " (stored text): " << r.input;
        // The fallback applies to an absent parsed_error and not to an empty one, so rows that
        // must read in this mode are really checked for success.
        EXPECT_EQ(r.read(r.input, false), r.parsed_error.value_or(r.text_error))
            << r.reason << " (parsed value): " << r.input;
    }
}

// Stored text holds one JSON value and nothing after it but white space. An empty error
// means the text reads.
TEST(WireReadErrors, TextThatIsNoSingleJsonValueIsASyntaxError) {
    using namespace std::string_literals;
    const struct {
        const char* reason;
        // Must be a std::string built from an `s` literal where a NUL occurs. Taken as a plain C
        // string, "\"low\"\0garbage" would end after its first five bytes, and the row would test
        // the well-formed text "low" instead.
        std::string text;
        // Positions count from 1. `"low"` fills bytes 1 to 5, so a NUL right after it is byte 6,
        // and byte 8 once a space and a newline come between. Input that ends too early is
        // reported one past its end: `{"a":` has five bytes and the error names byte 6. An
        // unexpected second string is reported at its closing quote, byte 12.
        std::string error;
    } rows[] = {
        {"a value cut short", R"({"a":)",
         "invalid JSON at byte 6: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"a word after the value", R"("low" x)",
         "invalid JSON at byte 7: '\"low\" x'; expected end of input"},
        {"a second value", R"("low" "high")",
         "invalid JSON at byte 12: syntax error while parsing value - unexpected string literal; "
         "expected end of input"},
        {"a NUL then garbage", "\"low\"\0garbage"s,
         "invalid JSON at byte 6: unexpected NUL byte after the value"},
        {"a lone NUL at the end", "\"low\"\0"s,
         "invalid JSON at byte 6: unexpected NUL byte after the value"},
        {"white space then a NUL", "\"low\" \n\0"s,
         "invalid JSON at byte 8: unexpected NUL byte after the value"},
        {"a NUL inside a string", "\"lo\0w\""s, "invalid JSON at byte 4: '\"lo<U+0000>'"},
        {"a NUL before the value", "\0\"low\""s,
         "invalid JSON at byte 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"trailing white space", "\"low\" \t\r\n ", ""},
        {"leading white space", " \n\"low\"", ""},
    };
    for (const auto& r : rows) {
        // Severity is the target because `low` is one of its names: the two white space rows then
        // read to the end, and a failure in the other rows comes from the syntax and not from the
        // type.
        auto result = wire::read_json_text<Severity>(r.text);
        EXPECT_EQ(result ? std::string() : result.error(), r.error) << r.reason;
    }
}

// The table can tell that such an input reads; this test also checks which of the two values
// survived.
TEST(WireReadErrors, DuplicateInParsedValueKeepsTheLast) {
    auto source = wire::read_json<PlaySource>(
        json_from_text(R"({"kind":"album","kind":"artist","label":""})"));
    // Stops the test here on failure, since the next line dereferences the result.
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->kind, PlaySourceKind::Artist);
}

TEST(WireReadErrors, EntryIdReadsEveryStandardForm) {
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The five spellings are the canonical one, upper case, 32 digits without hyphens, the form in
    // braces and the URN form.
    for (const std::string& form :
         std::vector<std::string>{canonical, std::string("0F8FAD5B-D9CB-469F-A165-70867728950E"),
                                  std::string("0f8fad5bd9cb469fa16570867728950e"),
                                  "{" + canonical + "}", "urn:uuid:" + canonical}) {
        // Quoting by hand is enough to make a JSON string, because none of the forms contains a
        // character that JSON would escape.
        auto id = wire::read_json_text<EntryId>("\"" + form + "\"");
        // The streamed message is evaluated when the assertion fails, so error() is not asked of a
        // result that holds a value.
        ASSERT_TRUE(id.has_value()) << form << ": " << id.error();
        // Whatever spelling came in, the id prints in lower case with hyphens, so a spelling is
        // not preserved by reading and writing.
        EXPECT_EQ(id->to_string(), canonical) << form;
    }
    // In order: empty, a digit too many, a brace left open, `g` as a digit, and a hyphen one place
    // too late. The last still has 36 characters and 32 hex digits, so counting them is not enough
    // to refuse it; the hyphen positions matter too.
    for (const std::string& bad : std::vector<std::string>{
             "", canonical + "0", "{" + canonical, "0f8fad5b-d9cb-469f-a165-70867728950g",
             "0f8fad5bd-9cb-469f-a165-70867728950e"}) {
        // Calls the parser directly, without JSON around it, and checks the refusal but not its
        // wording.
        EXPECT_FALSE(EntryId::parse(bad).has_value()) << bad;
    }
}

TEST(WireReadErrors, FreshEntryIdsAreRandomVersionFour) {
    EntryId a = EntryId::generate();
    EntryId b = EntryId::generate();
    EXPECT_NE(a, b);
    std::string text = a.to_string();
    // Guards the two index reads below: a shorter string would be read out of bounds.
    ASSERT_EQ(text.size(), 36u);
    // Groups of 8 and 4 digits with their hyphens take indexes 0 to 13, so index 14 opens the
    // third group, which holds the version digit.
    EXPECT_EQ(text[14], '4');
    // Index 19 opens the fourth group. Its top two bits are fixed to binary 10, which leaves the
    // digits 8, 9, a and b; the letters are looked up in lower case, as to_string prints them.
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    // Goes through JSON text and back: write_json adds the quotes that the text reader needs.
    EXPECT_EQ(wire::read_json_text<EntryId>(wire::write_json(a)).value(), a);
}

// Both bounds are inclusive: 60,000 ms is one minute, and 43,200,000 ms is 12 * 60 * 60 * 1000,
// twelve hours.
TEST(WireReadErrors, SleepTimerBounds) {
    struct Case {
        SleepTimerSpec spec;
        bool accepted;
        const char* reason;
    };
    // Values one millisecond outside each bound pin the comparison down: 59,999 and 43,200,001 are
    // refused while their neighbours pass. The two end-of kinds carry no length, so there is
    // nothing to measure and they are accepted.
    const Case cases[] = {
        {SleepDuration{60'000}, true, "the lower bound is included"},
        {SleepDuration{43'200'000}, true, "the upper bound is included"},
        {SleepDuration{59'999}, false, "just under a minute"},
        {SleepDuration{43'200'001}, false, "just over twelve hours"},
        {SleepDuration{0}, false, "zero"},
        {SleepEndOfTrack{}, true, "not a duration"},
        {SleepEndOfQueue{}, true, "not a duration"},
    };
    for (const auto& c : cases) {
        // The range check takes a finished spec, so these rows do not depend on how a spec is read
        // from JSON.
        EXPECT_EQ(sleep_timer_in_range(c.spec), c.accepted) << c.reason;
    }
}

}  // namespace
}  // namespace zuno::domain
