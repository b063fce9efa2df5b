// Golden wire forms: each row is a value, the exact compact JSON it is written as, and why.
// Every row is also read back, from the text and from the parsed value, to the same value.
#include <gtest/gtest.h>

#include <functional>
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

// Hides the value's type behind three functions, so that ids, enums, records and variants can
// share one list and one loop.
struct GoldenRow {
    std::string reason;
    std::string expected;
    // Writes the value held inside the function; the caller compares the result with expected.
    std::function<std::string()> write;
    // Returns true only if the text is read without error and gives an equal value, so a failed
    // read and a wrong value look the same to the caller.
    std::function<bool(const std::string&)> reads_back_from_text;
    // Takes the same text but parses it to a JSON value first, which exercises the other reading
    // entry point.
    std::function<bool(const std::string&)> reads_back_from_value;
};

// T is deduced from the value, and the same T is then used for reading. The type written in the
// table therefore decides which reader is tested.
template <class T>
GoldenRow row(std::string reason, T value, std::string expected) {
    // The two strings are moved in, while each function keeps its own copy of value. They have to
    // own it, since they run long after this call has returned and its parameters are gone.
    return GoldenRow{std::move(reason), std::move(expected),
                     [value] { return wire::write_json(value); },
                     [value](const std::string& text) {
                         // The result is tested before it is dereferenced; the order of the two
                         // conditions in the return matters.
                         auto back = wire::read_json_text<T>(text);
                         return back.has_value() && *back == value;
                     },
                     [value](const std::string& text) {
                         // json_from_text does the parsing here, so read_json works on a value
                         // that is already structured and not on characters.
                         auto back = wire::read_json<T>(json_from_text(text));
                         return back.has_value() && *back == value;
                     }};
}

// Leaving out the value gives a rule without an operand, as is_set uses it. Such a rule is still
// written with "value":null.
Rule make_rule(Field field, Op op, std::optional<RuleValue> value = std::nullopt) {
    return Rule{field, op, std::move(value)};
}

// Builds the complete table anew on each call, so the two tests that walk through it share no
// state.
std::vector<GoldenRow> golden_rows() {
    // Dereferenced without a check, which relies on the literal being a valid UUID. Whoever
    // changes it has to keep it well formed and in lowercase, because the row expects the same
    // text back.
    const EntryId entry = *EntryId::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    // The type around each value picks the form being tested. RuleValue spells out std::int64_t,
    // std::string or an array so that the intended alternative is held, and a Rule put inside a
    // Node gains the leading "type":"rule" that a bare Rule or a rule within a Group doesn't have.
    // In the AppErrorWire rows std::nullopt leaves the context key out, while an empty
    // nlohmann::json() is a context that is present and null.
    return {
        // ids
        row("a track id is a plain JSON number", TrackId{42}, "42"),
        row("negative ids keep their sign", TrackId{-7}, "-7"),
        row("an entry id is its UUID text, lowercase, no wrapper", entry,
            "\"0f8fad5b-d9cb-469f-a165-70867728950e\""),
        // playback choices
        row("status in lowercase", PlaybackStatus::Stopped, "\"stopped\""),
        row("status in lowercase", PlaybackStatus::Playing, "\"playing\""),
        row("status in lowercase", PlaybackStatus::Paused, "\"paused\""),
        row("repeat none is a string, never null", RepeatMode::None, "\"none\""),
        row("repeat all", RepeatMode::All, "\"all\""),
        row("repeat one", RepeatMode::One, "\"one\""),
        row("queue position next", QueuePosition::Next, "\"next\""),
        row("queue position end", QueuePosition::End, "\"end\""),
        row("shuffle standard", ShuffleMode::Standard, "\"standard\""),
        row("shuffle favorites", ShuffleMode::Favorites, "\"favorites\""),
        row("two-word variant in snake case", ShuffleMode::DustOff, "\"dust_off\""),
        row("two-word variant in snake case", ShuffleMode::TimeMachine, "\"time_machine\""),
        row("source kind album", PlaySourceKind::Album, "\"album\""),
        row("source kind artist", PlaySourceKind::Artist, "\"artist\""),
        row("source kind playlist", PlaySourceKind::Playlist, "\"playlist\""),
        row("source kind search", PlaySourceKind::Search, "\"search\""),
        row("source kind tracks", PlaySourceKind::Tracks, "\"tracks\""),
        row("source kind folder", PlaySourceKind::Folder, "\"folder\""),
        row("source kind genre", PlaySourceKind::Genre, "\"genre\""),
        row("source kind shuffle", PlaySourceKind::Shuffle, "\"shuffle\""),
        row("source kind external", PlaySourceKind::External, "\"external\""),
        row("source kind radio", PlaySourceKind::Radio, "\"radio\""),
        // playback records
        row("a source with an id, keys in table order",
            PlaySource{PlaySourceKind::Album, 12, "Blue"},
            R"({"kind":"album","id":12,"label":"Blue"})"),
        row("a source without an id writes id null", PlaySource{PlaySourceKind::Tracks, {}, ""},
            R"({"kind":"tracks","id":null,"label":""})"),
        row("a duration timer: tag first, camel-case field",
            SleepTimerSpec{SleepDuration{1'800'000}},
            R"({"kind":"duration","durationMs":1800000})"),
        row("end of track carries only the tag", SleepTimerSpec{SleepEndOfTrack{}},
            R"({"kind":"end_of_track"})"),
        row("end of queue carries only the tag", SleepTimerSpec{SleepEndOfQueue{}},
            R"({"kind":"end_of_queue"})"),
        row("running duration timer with time left",
            SleepTimerState{SleepTimerSpec{SleepDuration{60'000}}, 59'000, false},
            R"({"spec":{"kind":"duration","durationMs":60000},"remainingMs":59000,"fading":false})"),
        row("end-of-track timer has remainingMs null",
            SleepTimerState{SleepTimerSpec{SleepEndOfTrack{}}, {}, true},
            R"({"spec":{"kind":"end_of_track"},"remainingMs":null,"fading":true})"),
        row("no sleep timer: sleep is null", TimersState{true, {}},
            R"({"stopAfterCurrent":true,"sleep":null})"),
        row("a running sleep timer nests its state",
            TimersState{false, SleepTimerState{SleepTimerSpec{SleepEndOfQueue{}}, {}, false}},
            R"({"stopAfterCurrent":false,"sleep":{"spec":{"kind":"end_of_queue"},"remainingMs":null,"fading":false}})"),
        // severity and scan phases
        row("severity critical", Severity::Critical, "\"critical\""),
        row("severity high", Severity::High, "\"high\""),
        row("severity low is low", Severity::Low, "\"low\""),
        row("severity warning is warning, never warn", Severity::Warning, "\"warning\""),
        row("phase walking", ScanPhase::Walking, "\"walking\""),
        row("phase reading", ScanPhase::Reading, "\"reading\""),
        row("phase saving", ScanPhase::Saving, "\"saving\""),
        // smart rules
        row("match all", Match::All, "\"all\""),
        row("match any", Match::Any, "\"any\""),
        row("field in snake case", Field::AlbumArtist, "\"album_artist\""),
        row("field in snake case", Field::SampleRate, "\"sample_rate\""),
        row("field in snake case", Field::PlayCount, "\"play_count\""),
        row("field in snake case", Field::SkipCount, "\"skip_count\""),
        row("field in snake case", Field::LastPlayed, "\"last_played\""),
        row("one-word field", Field::Root, "\"root\""),
        row("op in snake case", Op::IsNot, "\"is_not\""),
        row("op in snake case", Op::NotContains, "\"not_contains\""),
        row("op in snake case", Op::StartsWith, "\"starts_with\""),
        row("op in snake case", Op::InLastDays, "\"in_last_days\""),
        row("op in snake case", Op::NotInLastDays, "\"not_in_last_days\""),
        row("op in snake case", Op::IsSet, "\"is_set\""),
        row("op in snake case", Op::NotSet, "\"not_set\""),
        row("one-word op", Op::Gte, "\"gte\""),
        row("a bool value is the JSON literal", RuleValue{true}, "true"),
        row("an int value is the JSON integer", RuleValue{std::int64_t{-5}}, "-5"),
        row("a text value is the JSON string", RuleValue{std::string("Björk")}, "\"Björk\""),
        row("a range is a two-element array", RuleValue{std::array<std::int64_t, 2>{1990, 1999}},
            "[1990,1999]"),
        row("a plain rule writes value null when absent", make_rule(Field::Genre, Op::IsSet),
            R"({"field":"genre","op":"is_set","value":null})"),
        row("a top-level rule: type first",
            Node{make_rule(Field::Title, Op::Contains, RuleValue{std::string("love")})},
            R"({"type":"rule","field":"title","op":"contains","value":"love"})"),
        row("a group: type first, its rules carry no type",
            Node{Group{Match::Any,
                       {make_rule(Field::Year, Op::Gte, RuleValue{std::int64_t{1990}})}}},
            R"({"type":"group","match":"any","rules":[{"field":"year","op":"gte","value":1990}]})"),
        row("an empty group", Node{Group{Match::All, {}}},
            R"({"type":"group","match":"all","rules":[]})"),
        row("sort by in snake case", SortBy::PlayCount, "\"play_count\""),
        row("sort by last played", SortBy::LastPlayed, "\"last_played\""),
        row("sort direction desc", SortDirection::Desc, "\"desc\""),
        row("default sort: limit null, live true", SortSpec{},
            R"({"by":"artist","dir":"asc","limit":null,"live":true})"),
        row("a snapshot with a limit", SortSpec{SortBy::Added, SortDirection::Desc, 25, false},
            R"({"by":"added","dir":"desc","limit":25,"live":false})"),
        row("a whole document, members in order",
            SmartRules{1,
                       Match::Any,
                       {Node{make_rule(Field::Liked, Op::Is, RuleValue{true})},
                        Node{Group{Match::All,
                                   {make_rule(Field::Rating, Op::Between,
                                              RuleValue{std::array<std::int64_t, 2>{6, 10}})}}}},
                       SortSpec{}},
            R"({"version":1,"match":"any","rules":[{"type":"rule","field":"liked","op":"is","value":true},{"type":"group","match":"all","rules":[{"field":"rating","op":"between","value":[6,10]}]}],"sort":{"by":"artist","dir":"asc","limit":null,"live":true}})"),
        row("an empty document", SmartRules{},
            R"({"version":1,"match":"all","rules":[],"sort":{"by":"artist","dir":"asc","limit":null,"live":true}})"),
        row("a preset: key then rules", Preset{"recently_added", SmartRules{}},
            R"({"key":"recently_added","rules":{"version":1,"match":"all","rules":[],"sort":{"by":"artist","dir":"asc","limit":null,"live":true}}})"),
        // settings groups
        row("settings group in lowercase", SettingsGroup::General, "\"general\""),
        row("settings group appearance", SettingsGroup::Appearance, "\"appearance\""),
        row("settings group advanced", SettingsGroup::Advanced, "\"advanced\""),
        // the wire error
        row("no context: exactly three members",
            AppErrorWire{"IPC_INVALID_ARGUMENT", "Invalid argument: position", Severity::Warning,
                         std::nullopt},
            R"({"code":"IPC_INVALID_ARGUMENT","message":"Invalid argument: position","severity":"warning"})"),
        row("a context comes second, in byte order of the keys",
            AppErrorWire{"SETTINGS_INVALID_VALUE", "invalid General setting `language`: x",
                         Severity::Warning,
                         nlohmann::json{{"group", "general"}, {"field", "language"}}},
            R"({"code":"SETTINGS_INVALID_VALUE","context":{"field":"language","group":"general"},"message":"invalid General setting `language`: x","severity":"warning"})"),
        row("a present null context is kept as null",
            AppErrorWire{"TRACK_NOT_FOUND", "Track not found", Severity::High, nlohmann::json()},
            R"({"code":"TRACK_NOT_FOUND","context":null,"message":"Track not found","severity":"high"})"),
    };
}

// Checks the writer alone. EXPECT lets the loop go on after a mismatch, so one run lists every row
// that differs, each with its reason.
TEST(WireGolden, EveryRowWritesItsExactText) {
    for (const auto& r : golden_rows()) {
        EXPECT_EQ(r.write(), r.expected) << r.reason;
    }
}

// Checks the two readers without using the writer.
TEST(WireGolden, EveryRowReadsBackFromTextAndFromParsedValue) {
    for (const auto& r : golden_rows()) {
        // The input is the table's expected text and not the output of write, so a mistake made
        // alike by writer and reader can't cancel itself out.
        EXPECT_TRUE(r.reads_back_from_text(r.expected)) << r.reason << ": " << r.expected;
        // The same row again through a parsed value, because success from text doesn't prove that
        // the other path handles nulls, tags and ranges equally.
        EXPECT_TRUE(r.reads_back_from_value(r.expected)) << r.reason << ": " << r.expected;
    }
}

TEST(WireGolden, EveryVariantOfTheLongChoicesIsWritten) {
    // Field and Op list 20 and 16 variants; each is written as its snake-case name.
    const char* fields[] = {"title",   "artist",      "album",    "album_artist", "genre",
                            "path",    "format",      "lossless", "year",         "duration",
                            "bitrate", "sample_rate", "rating",   "play_count",   "skip_count",
                            "added",   "last_played", "liked",    "label",        "root"};
    // The index doubles as the enum's numeric value, so the names have to stand in the order in
    // which Field declares its variants. Index 3, for example, is cast to Field::AlbumArtist and
    // has to give "album_artist". Moving or inserting a variant means changing the table in the
    // same place.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // The quotation marks are added here so that the table can hold bare names.
        EXPECT_EQ(wire::write_json(static_cast<Field>(i)), std::string("\"") + fields[i] + "\"");
    }
    const char* ops[] = {"is",          "is_not",  "contains",     "not_contains",
                         "starts_with", "gt",      "gte",          "lt",
                         "lte",         "between", "in_last_days", "not_in_last_days",
                         "before",      "after",   "is_set",       "not_set"};
    // The same pairing by position for Op: index 0 is "is" and index 10 has to be "in_last_days".
    // The loop ends with the table, so a variant added at the end of the enum is tested only once
    // its name is added.
    for (std::size_t i = 0; i < std::size(ops); ++i) {
        EXPECT_EQ(wire::write_json(static_cast<Op>(i)), std::string("\"") + ops[i] + "\"");
    }
    // A list of its own, since SortBy shares many names with Field but not their positions: "year"
    // is index 3 here and index 8 among the fields.
    const char* sorts[] = {"artist", "album",  "title",      "year",       "duration",
                           "added",  "rating", "play_count", "last_played"};
    // A wrong position shows up as two or more rows whose names are exchanged or shifted, not as a
    // failed cast.
    for (std::size_t i = 0; i < std::size(sorts); ++i) {
        EXPECT_EQ(wire::write_json(static_cast<SortBy>(i)), std::string("\"") + sorts[i] + "\"");
    }
    // The golden table has rows for just three of these groups; this list covers the ones between
    // them as well.
    const char* groups[] = {"general", "playback", "audio",  "library", "appearance",
                            "layout",  "lyrics",   "online", "advanced"};
    // Casts each position to SettingsGroup, so this list too has to follow the order of the enum.
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        EXPECT_EQ(wire::write_json(static_cast<SettingsGroup>(i)),
                  std::string("\"") + groups[i] + "\"");
    }
}

// Goes through to_wire, where the golden rows build AppErrorWire directly. This covers the step
// from the internal error to the wire record, the context above all.
TEST(WireGolden, AppErrorBecomesItsWireShape) {
    // The constructor takes code, severity and message, while the wire puts the message before the
    // severity. No context is set, so the key has to be missing altogether.
    AppError plain("TRACK_NOT_FOUND", Severity::High, "Track not found");
    EXPECT_EQ(wire::write_json(to_wire(plain)),
              R"({"code":"TRACK_NOT_FOUND","message":"Track not found","severity":"high"})");
    // Passing a null JSON value still counts as setting a context, which is different from never
    // calling with_context.
    auto with_null =
        AppError("QUEUE_EMPTY", Severity::Low, "Queue is empty").with_context(nlohmann::json());
    // The null has to survive to_wire and appear as "context":null between code and message.
    // Treating a null context as absent would drop the key and fail here.
    EXPECT_EQ(
        wire::write_json(to_wire(with_null)),
        R"({"code":"QUEUE_EMPTY","context":null,"message":"Queue is empty","severity":"low"})");
}

// Each input leaves out something the writer may put in, so readers stay tolerant of shorter JSON
// than the writer produces.
TEST(WireGolden, ReadingFillsWhatTheWriterAlwaysWrites) {
    // Missing "or null" members read as absent; missing sort members take their defaults.
    auto timers = wire::read_json_text<TimersState>(R"({"stopAfterCurrent":false})");
    // Stops with the reader's message before the result is dereferenced; the same guard comes
    // before each check in this test.
    ASSERT_TRUE(timers.has_value()) << timers.error();
    // The missing sleep key reads as no timer, and false is the default of the other member, so
    // the result equals a default TimersState.
    EXPECT_EQ(*timers, TimersState{});
    // The id is left out, not null. Both forms have to give a source without an id, and the golden
    // table covers the null one.
    auto source = wire::read_json_text<PlaySource>(R"({"kind":"radio","label":"Mix"})");
    ASSERT_TRUE(source.has_value()) << source.error();
    // The extra parentheses are needed because EXPECT_EQ is a macro: without them the commas
    // between the braces would split the value into several arguments.
    EXPECT_EQ(*source, (PlaySource{PlaySourceKind::Radio, std::nullopt, "Mix"}));
    // The kind tag alone decides which alternative is built, and this one has no further members
    // to read.
    auto spec = wire::read_json_text<SleepTimerSpec>(R"({"kind":"end_of_track"})");
    ASSERT_TRUE(spec.has_value()) << spec.error();
    EXPECT_TRUE(std::holds_alternative<SleepEndOfTrack>(*spec));
    // An empty object is enough for a sort. It has to equal the default SortSpec, which the golden
    // table writes as by artist, ascending, limit null and live true.
    auto sort = wire::read_json_text<SortSpec>("{}");
    ASSERT_TRUE(sort.has_value()) << sort.error();
    EXPECT_EQ(*sort, SortSpec{});
    // A rule without its value key is accepted, and the reader leaves the value absent. The op
    // here is not_set, which is read without an operand.
    auto r = wire::read_json_text<Rule>(R"({"field":"genre","op":"not_set"})");
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_FALSE(r->value.has_value());
    // Without the key, the context reads as absent. That is not the same as a null context, which
    // the golden row for a present null reads back as a set value, so the reader has to tell a
    // missing key from a null one.
    auto wire_error = wire::read_json_text<AppErrorWire>(
        R"({"code":"QUEUE_EMPTY","message":"m","severity":"low"})");
    ASSERT_TRUE(wire_error.has_value()) << wire_error.error();
    EXPECT_FALSE(wire_error->context.has_value());
}

// Checks the text inside one label member, first with characters that need escaping and then with
// a byte that isn't valid text.
TEST(WireGolden, TextIsEscapedOnlyWhereJsonNeedsIt) {
    // Quotation mark, backslash and control characters are escaped; other text is kept as is;
    // bytes that are not UTF-8 are replaced instead of failing the write.
    PlaySource s{PlaySourceKind::Folder, std::nullopt, "a\"b\\c\n\x01/é"};
    EXPECT_EQ(wire::write_json(s),
              "{\"kind\":\"folder\",\"id\":null,\"label\":\"a\\\"b\\\\c\\n\\u0001/é\"}");
    // The byte 0xFF never occurs in UTF-8, so this label can't be written unchanged into a JSON
    // text.
    PlaySource bad{PlaySourceKind::Folder, std::nullopt, std::string("x\xff")};
    // The single bad byte becomes the three bytes EF BF BD, the UTF-8 form of the replacement
    // character U+FFFD, and the x before it is kept. Reading the text back gives that character
    // and not the original byte, so such a value can't be a golden row.
    EXPECT_EQ(wire::write_json(bad),
              "{\"kind\":\"folder\",\"id\":null,\"label\":\"x\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace zuno::domain
