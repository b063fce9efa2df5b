// The two recording answers read strictly: what a lookup refuses whole, what a search passes
// over one recording at a time, and the conversion of what is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mb_answer_texts.hpp"
#include "zuno/online/musicbrainz/recording_answers.hpp"

namespace zuno::online {
namespace {

namespace t = mb_texts;

// A search of the bad recording and a good one after it: how many recordings come out.
std::size_t usable_in_search_with(const std::string& recording) {
    // The good recording stands second, so 2 means the tested one was usable and 1 means it was
    // passed over without costing its neighbour.
    auto read = read_search_answer(t::search({recording, t::recording()}));
    // Not ASSERT, which needs a function returning void. An unreadable body is reported here and
    // gives 0, which matches neither of the counts the callers expect.
    EXPECT_TRUE(read.has_value());
    return read ? read->size() : 0;
}

TEST(MbRecordingAnswers, ReadsTheLookupFixtureWhole) {
    // fixture() gives an empty string when the file can't be opened, so running from the wrong
    // folder shows up as a failure at the next line.
    const auto read = read_recording_answer(t::fixture("lookup_two_credits.json"));
    ASSERT_TRUE(read.has_value());
    MbRecording expected;
    expected.id = "5b11f4ce-a62d-471e-81fc-a69a8278c7da";
    expected.title = "Song of the Night";
    expected.credits = {{"Alpha", "a74b1b7f-71a5-4011-9441-d0b5e4122711"},
                        {"Beta", std::nullopt},  // the artist's own name; its id has no shape
                        {"Gamma", std::nullopt}};
    expected.artist = "Alpha & Beta feat.Gamma";
    expected.length_ms = 240500;  // a half rounds away from zero
    // Members left out of an initialiser must compare equal to their defaults, so the second
    // release also checks that nothing was invented for it. The medium's count of 10 and the
    // release's of 12 differ on purpose: reading one into the other's place breaks the comparison.
    expected.releases = {
        {.id = "0d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e",
         .title = "The Album",
         .status = "Official",
         .track_number = "A3",
         .medium_track_count = 10,
         .track_count = 12,
         .year = 2019},
        {.id = "1e2f3a4b-5c6d-4e7f-8a9b-0c1d2e3f4a5b"},  // the id that is no id is passed over
    };
    EXPECT_EQ(*read, expected);
    EXPECT_TRUE(is_usable_recording_answer(t::fixture("lookup_two_credits.json")));
}

TEST(MbRecordingAnswers, ASearchPassesOverEachBadRecordingAlone) {
    const auto body = t::fixture("search_mixed.json");
    // Readable refers to the answer as a whole: it holds although several of the recordings inside
    // are unusable.
    ASSERT_TRUE(is_readable_search_answer(body));
    const auto read = read_search_answer(body);
    ASSERT_TRUE(read.has_value());
    // null, 12 and a string are no recordings; a title of 5 and a count of -0 cost only theirs.
    ASSERT_EQ(read->size(), 2u);
    // The survivors keep the order of the answer, so they are addressed by position. The size was
    // asserted first because indexing past the end of a vector is undefined.
    EXPECT_EQ((*read)[0].title, "First, the later title");
    EXPECT_EQ((*read)[1].id, "55555555-5555-4555-8555-555555555555");
    ASSERT_EQ((*read)[1].releases.size(), 1u);
    EXPECT_EQ((*read)[1].releases[0].status, "Official");
    EXPECT_EQ((*read)[1].releases[0].track_number, "1");
    EXPECT_EQ((*read)[1].length_ms, 180000u);
}

// A count is a whole number written without sign, fraction or exponent, up to 2^32 - 1.
TEST(MbRecordingAnswers, CountsAreReadOnlyAsPlainWholeNumbers) {
    struct Case {
        const char* written;
        std::optional<std::uint32_t> read;  // nullopt with `ok`: read as absent
        bool ok;
    };
    // The accepted rows pin three outcomes that are easily merged: a present 0, the largest 32-bit
    // value, and null read as absent. 4294967296 is one past the largest and would become 0 if it
    // were narrowed without a range check.
    const Case cases[] = {
        {"0", 0u, true},                    // a present count of 0, not absent
        {"4294967295", 4294967295u, true},  // the largest
        {"null", std::nullopt, true},       // absent
        {"-0", std::nullopt, false},        // written with a minus sign
        {"-1", std::nullopt, false},
        {"12.0", std::nullopt, false},  // a fraction, even of zero
        {"1e1", std::nullopt, false},   // an exponent
        {"4294967296", std::nullopt, false},
        {"\"12\"", std::nullopt, false},  // digits in a string
        {"true", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The same member text goes into a release and into a medium, for instance
        // "track-count":12.0, because both places must follow the same rule for counts.
        const std::string count = std::string("\"track-count\":") + c.written;
        const std::string in_release = t::recording_with_release(count);
        // The track list is present but empty, so only the count can decide whether this recording
        // reads.
        const std::string in_medium =
            t::recording_with_release("\"media\":[{" + count + ",\"track\":[]}]");
        const auto release_read = read_recording_answer(in_release);
        const auto medium_read = read_recording_answer(in_medium);
        // These stop the test on a mismatch, because the branches below use the value or the error
        // according to c.ok.
        ASSERT_EQ(release_read.has_value(), c.ok);
        ASSERT_EQ(medium_read.has_value(), c.ok);
        if (c.ok) {
            // For "null" c.read is nullopt, so the field must be absent; for "0" it must hold 0.
            // Comparing the optionals themselves keeps the two apart.
            EXPECT_EQ(release_read->releases.at(0).track_count, c.read);
            EXPECT_EQ(medium_read->releases.at(0).medium_track_count, c.read);
        } else {
            EXPECT_EQ(release_read.error(), OnlineError::unreadable());
            // The usability check refuses a bad count even though the id is fine, so it looks at
            // more than the id. A recording with merely a missing title does pass it, as
            // IdentifiersAndTitles shows.
            EXPECT_FALSE(is_usable_recording_answer(in_release));
        }
        // In a search the bad recording alone goes.
        EXPECT_EQ(usable_in_search_with(in_release), c.ok ? 2u : 1u);
        EXPECT_EQ(usable_in_search_with(in_medium), c.ok ? 2u : 1u);
    }
}

// A listed key met twice: the lookup refuses it; in a search the later value is the one read,
// even when the earlier one would not have read.
TEST(MbRecordingAnswers, ARepeatedKeyIsRefusedInALookupAndTheLaterWinsInASearch) {
    // One recording is given to both readers: the lookup must refuse it, and the search must give
    // back `later` from the place that `in_release` selects.
    struct Case {
        const char* why;
        std::string recording;
        std::string later;  // what the search reads, as the recording's title or release status
        bool in_release;
    };
    // In the medium and track rows the status is written once and serves only as a sign that the
    // release survived. Which of the repeated values was taken there is checked after the loop.
    const Case cases[] = {
        {"title twice", t::recording("\"title\":\"Later\""), "Later", false},
        {"an earlier title of the wrong kind",
         "{\"id\":\"" + std::string(t::kRecordingId) +
             "\",\"title\":5,\"title\":\"Later\",\"artist-credit\":[{\"name\":\"A\"}]}",
         "Later", false},
        {"status twice in a release",
         t::recording_with_release("\"status\":\"Bootleg\",\"status\":\"Official\""), "Official",
         true},
        {"a count twice in a medium",
         t::recording_with_release("\"status\":\"Official\",\"media\":[{\"track-count\":1,"
                                   "\"track-count\":2}]"),
         "Official", true},
        {"a number twice in a track",
         t::recording_with_release("\"status\":\"Official\",\"media\":[{\"track\":[{\"number\":"
                                   "\"1\",\"number\":\"2\"}]}]"),
         "Official", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(read_recording_answer(c.recording).error(), OnlineError::unreadable());
        const auto searched = read_search_answer(t::search({c.recording}));
        ASSERT_TRUE(searched.has_value());
        // Guards front(), which is undefined on an empty vector.
        ASSERT_EQ(searched->size(), 1u);
        const auto& got = searched->front();
        // value_or turns an absent status into an empty string, which can't equal the expected
        // "Official", so a lost status fails here instead of throwing.
        EXPECT_EQ(c.in_release ? got.releases.at(0).status.value_or("") : got.title, c.later);
    }
    // The later of two medium counts and two track numbers.
    const auto later = read_search_answer(t::search({t::recording_with_release(
        "\"media\":[{\"track-count\":1,\"track-count\":2,\"track\":[{\"number\":\"1\","
        "\"number\":\"2\"}]}]")}));
    ASSERT_TRUE(later.has_value());
    // Taking the earlier values would give 1 and "1"; the differing pairs make the choice visible.
    EXPECT_EQ(later->at(0).releases.at(0).medium_track_count, 2u);
    EXPECT_EQ(later->at(0).releases.at(0).track_number, "2");
    // A key the reader skips may come twice anywhere.
    EXPECT_TRUE(read_recording_answer(t::recording("\"score\":1,\"score\":2")).has_value());
}

TEST(MbRecordingAnswers, TheShapeOfASearchAnswer) {
    // An optional holding 0 and nullopt mean different things here: 0 is a readable answer without
    // usable recordings, nullopt an answer refused as a whole.
    struct Case {
        const char* why;
        std::string body;
        std::optional<std::size_t> recordings;  // nullopt: the answer is unreadable
    };
    // Two more than the ten a search gives back, all of them usable, so the expected 10 can only
    // come from the limit.
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(t::recording());
    // The eleventh is well-formed JSON but has a title of the wrong kind and no id. It stands
    // after ten usable recordings, so it must neither lower the count nor spoil the answer.
    std::vector<std::string> ten_then_bad = std::vector<std::string>(10, t::recording());
    ten_then_bad.push_back("{\"title\":[]}");
    // A missing recordings key counts as an empty list, while null or an object in its place is
    // refused. The positional array holds values in the order id, title, credits: it must not be
    // taken for a recording by matching its elements to members.
    const Case cases[] = {
        {"no recordings key", "{\"count\":0}", 0},
        {"an empty list", "{\"recordings\":[]}", 0},
        {"recordings null", "{\"recordings\":null}", std::nullopt},
        {"recordings an object", "{\"recordings\":{}}", std::nullopt},
        {"recordings twice", "{\"recordings\":[],\"recordings\":[]}", std::nullopt},
        {"a letter after the closing brace", "{\"recordings\":[]}x", std::nullopt},
        {"white space around", " \t\r\n{\"recordings\":[]}\n\t ", 0},
        {"a byte-order mark", "\xEF\xBB\xBF{\"recordings\":[]}", std::nullopt},
        {"a top-level array", "[[]]", std::nullopt},
        {"two values", "{} {}", std::nullopt},
        {"an unfinished text", "{\"recordings\":[", std::nullopt},
        {"twelve usable recordings", t::search(twelve), 10},
        {"a malformed eleventh after ten", t::search(ten_then_bad), 10},
        {"null, a number and a string among them",
         t::search({"null", t::recording(), "7", "\"x\"", t::recording()}), 2},
        {"a recording as a positional array",
         t::search({"[\"" + std::string(t::kRecordingId) + "\",\"Song\",null]"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto read = read_search_answer(c.body);
        // Both functions must agree on whether the body is readable, also when no recording in it
        // is usable. If they drifted apart, a body could pass the check and then fail to read.
        EXPECT_EQ(is_readable_search_answer(c.body), c.recordings.has_value());
        if (c.recordings) {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->size(), *c.recordings);
        } else {
            EXPECT_EQ(read.error(), OnlineError::unreadable());
        }
    }
}

TEST(MbRecordingAnswers, TheShapeOfARecording) {
    // `readable` is what a lookup answers; the search result is derived from it, since a refused
    // recording costs a search just that recording.
    struct Case {
        const char* why;
        std::string recording;
        bool readable;
    };
    // Forty opening brackets and forty closing ones make arrays nested 40 deep. The recording
    // around them adds a level, and a search adds two more for its object and its list, so 43
    // levels must still read.
    const std::string deep_value = std::string(40, '[') + std::string(40, ']');
    // Seventy levels exceed the bound by themselves, whatever is wrapped around them.
    const std::string too_deep_value = std::string(70, '[') + std::string(70, ']');
    // Null is not treated alike everywhere: a track's number may be null and is then absent, but a
    // null in place of a list (media, track, releases, artist-credit) or of a medium is refused.
    // Unknown keys may hold a value of any kind within the nesting bound.
    const Case cases[] = {
        {"media null", t::recording_with_release("\"media\":null"), false},
        {"media empty", t::recording_with_release("\"media\":[]"), true},
        {"a medium that is null", t::recording_with_release("\"media\":[null]"), false},
        {"track null", t::recording_with_release("\"media\":[{\"track\":null}]"), false},
        {"a track that is a string", t::recording_with_release("\"media\":[{\"track\":[\"1\"]}]"),
         false},
        {"number as the JSON number 5",
         t::recording_with_release("\"media\":[{\"track\":[{\"number\":5}]}]"), false},
        {"number null", t::recording_with_release("\"media\":[{\"track\":[{\"number\":null}]}]"),
         true},
        {"releases null", t::recording("\"releases\":null"), false},
        {"artist-credit null",
         "{\"id\":\"" + std::string(t::kRecordingId) + "\",\"title\":\"S\",\"artist-credit\":null}",
         false},
        {"a credit's artist a string",
         "{\"id\":\"" + std::string(t::kRecordingId) +
             "\",\"title\":\"S\",\"artist-credit\":[{\"name\":\"A\",\"artist\":\"x\"}]}",
         false},
        {"length as a string", t::recording("\"length\":\"240\""), false},
        {"a key in other letter case with a deep value",
         t::recording("\"Title\":{\"a\":[1,{\"b\":[null,true]}],\"c\":" + deep_value + "}"), true},
        {"an unknown key nested to 40 levels", t::recording("\"tags\":" + deep_value), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(read_recording_answer(c.recording).has_value(), c.readable);
        // The same recording inside a search: the refusal must stay with it and leave the good one
        // after it, giving 1 instead of 2.
        EXPECT_EQ(usable_in_search_with(c.recording), c.readable ? 2u : 1u);
    }
    // Nesting past the reader's bound makes the whole text unreadable, in a search too: the
    // body is read whole before any recording is.
    const std::string too_deep = t::recording("\"tags\":" + too_deep_value);
    EXPECT_EQ(read_recording_answer(too_deep).error(), OnlineError::unreadable());
    // The second recording is good and still doesn't come out, unlike with the other refused
    // shapes in this test.
    EXPECT_EQ(read_search_answer(t::search({too_deep, t::recording()})).error(),
              OnlineError::unreadable());
    // Keys match by exact letter case. Had "Title" been taken for "title", it would count as a
    // repeated key and the lookup would refuse the recording.
    const auto keyed = read_recording_answer(t::recording("\"Title\":\"Other\""));
    ASSERT_TRUE(keyed.has_value());
    EXPECT_EQ(keyed->title, "Song");
}

TEST(MbRecordingAnswers, ANestingAMillionLevelsDeepIsUnreadableNotACrash) {
    // A reader that recursed once per bracket without a bound would exhaust the stack here, and
    // the whole test program would end rather than one check fail.
    const std::string deep =
        "{\"recordings\":" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
    EXPECT_EQ(read_search_answer(deep).error(), OnlineError::unreadable());
    // Having no id, this text is refused as a lookup in any case; what matters here is that the
    // call returns at all.
    EXPECT_EQ(read_recording_answer(deep).error(), OnlineError::unreadable());
}

TEST(MbRecordingAnswers, IdentifiersAndTitles) {
    // A present `id` is the form expected after reading; nullopt means the recording must not be
    // usable.
    struct Case {
        const char* why;
        std::string members;  // the recording's whole members
        std::optional<std::string> id;
    };
    // Supplies a good title and a good credit, so the id alone decides the outcome.
    const auto with_id = [](std::string_view id) {
        return "\"id\":\"" + std::string(id) +
               "\",\"title\":\"Song\",\"artist-credit\":[{\"name\":\"A\"}]";
    };
    const Case cases[] = {
        {"capitals are lowered", with_id("5B11F4CE-A62D-471E-81FC-A69A8278C7DA"),
         std::string(t::kRecordingId)},
        {"a leading space", with_id(" 5b11f4ce-a62d-471e-81fc-a69a8278c7da"), std::nullopt},
        {"35 characters", with_id("5b11f4ce-a62d-471e-81fc-a69a8278c7d"), std::nullopt},
        {"a hyphen elsewhere", with_id("5b11f4c-ea62d-471e-81fc-a69a8278c7da"), std::nullopt},
        {"braces", with_id("{5b11f4ce-a62d-471e-81fc-a69a8278c7}"), std::nullopt},
        {"no id", "\"title\":\"Song\",\"artist-credit\":[{\"name\":\"A\"}]", std::nullopt},
        {"no title",
         "\"id\":\"" + std::string(t::kRecordingId) + "\",\"artist-credit\":[{\"name\":\"A\"}]",
         std::nullopt},
        {"a title of white space and control characters",
         "\"id\":\"" + std::string(t::kRecordingId) +
             "\",\"title\":\" \\u0001\\t\\u009f \",\"artist-credit\":[{\"name\":\"A\"}]",
         std::nullopt},
        {"no usable credit",
         "\"id\":\"" + std::string(t::kRecordingId) +
             "\",\"title\":\"Song\",\"artist-credit\":[{\"name\":\"\"},{\"joinphrase\":\" & \"}]",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string body = "{" + c.members + "}";
        const auto read = read_recording_answer(body);
        ASSERT_EQ(read.has_value(), c.id.has_value());
        if (c.id) {
            EXPECT_EQ(read->id, *c.id);
        }
        // In a search an unusable id, title or credit list has the same effect as a member of the
        // wrong kind: that recording alone is dropped.
        EXPECT_EQ(usable_in_search_with(body), c.id ? 2u : 1u);
    }
    // An answer whose id is well formed passes the cache's check even when nothing else is
    // usable; reading it still fails.
    const std::string untitled = "{\"id\":\"" + std::string(t::kRecordingId) + "\"}";
    EXPECT_TRUE(is_usable_recording_answer(untitled));
    EXPECT_EQ(read_recording_answer(untitled).error(), OnlineError::unreadable());
    // The reverse of the case above: a title without an id does not pass the check.
    EXPECT_FALSE(is_usable_recording_answer("{\"title\":\"Song\"}"));
}

TEST(MbRecordingAnswers, TheArtistCredit) {
    // Puts the entries into a recording whose id and title are good, so only the credits can make
    // the reading fail.
    const auto credits_of = [](std::string_view entries) {
        const std::string body = "{\"id\":\"" + std::string(t::kRecordingId) +
                                 "\",\"title\":\"Song\",\"artist-credit\":[" +
                                 std::string(entries) + "]}";
        return read_recording_answer(body);
    };
    // Nine entries, the first without a usable name: entries two to eight remain; the ninth
    // is never looked at.
    std::string nine = "{\"name\":\" \",\"joinphrase\":\"-LOST-\"}";
    // Appends N2 to N9, which makes nine entries with the blank one. The limit of eight counts
    // entries as written, not usable ones, so seven credits are left rather than eight.
    for (int i = 2; i <= 9; ++i)
        nine += ",{\"name\":\"N" + std::to_string(i) + "\",\"joinphrase\":\"/\"}";
    const auto nine_read = credits_of(nine);
    ASSERT_TRUE(nine_read.has_value());
    ASSERT_EQ(nine_read->credits.size(), 7u);
    EXPECT_EQ(nine_read->credits.front().name, "N2");
    EXPECT_EQ(nine_read->credits.back().name, "N8");
    // The blank entry's -LOST- is gone with it, while N8 keeps its own slash although N9 after it
    // was cut off.
    EXPECT_EQ(nine_read->artist, "N2/N3/N4/N5/N6/N7/N8/");

    struct Case {
        const char* why;
        const char* entries;
        const char* artist;
        std::size_t credits;
    };
    const Case cases[] = {
        {"the artist's own name when the entry has none", R"({"artist":{"name":"Alpha"}})", "Alpha",
         1},
        {"an empty credited name has no fall-back",
         R"({"name":"","artist":{"name":"Alpha"}},{"name":"B"})", "B", 1},
        {"a tab in the join phrase is dropped",
         R"({"name":"A","joinphrase":" feat.\t"},{"name":"B"})", "A feat.B", 2},
        {"a join phrase keeps its first 20 characters",
         R"({"name":"A","joinphrase":"abcdefghijklmnopqrstuvwxy"},{"name":"B"})",
         "AabcdefghijklmnopqrstB", 2},
        {"a passed-over entry's join phrase goes with it",
         R"({"name":"A","joinphrase":" & "},{"name":"\u0001","joinphrase":" x "},{"name":"B"})",
         "A & B", 2},
        {"a join phrase on the last entry is cleaned at the end",
         R"({"name":"A","joinphrase":" & "})", "A &", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto read = credits_of(c.entries);
        ASSERT_TRUE(read.has_value());
        // The joined text and the number of credits are checked separately, since a passed-over
        // entry has to vanish from both.
        EXPECT_EQ(read->artist, c.artist);
        EXPECT_EQ(read->credits.size(), c.credits);
    }
    // An artist id of the wrong shape keeps the credit, without an id.
    const auto odd_id = credits_of(R"({"name":"A","artist":{"id":"12345"}})");
    ASSERT_TRUE(odd_id.has_value());
    ASSERT_EQ(odd_id->credits.size(), 1u);
    EXPECT_EQ(odd_id->credits[0].artist_id, std::nullopt);
    const auto good_id =
        credits_of(R"({"name":"A","artist":{"id":"A74B1B7F-71A5-4011-9441-D0B5E4122711"}})");
    ASSERT_TRUE(good_id.has_value());
    // The id was written in capitals and comes out in small letters, as a recording's own id does.
    EXPECT_EQ(good_id->credits[0].artist_id, std::string(t::kArtistId));
}

TEST(MbRecordingAnswers, ReleasesDatesAndLengths) {
    // Of 50 usable releases the first 40 remain; one without a usable id does not count.
    std::string releases = R"({"title":"no id"},{"id":"bad"})";
    // The fifty releases share one id and differ only in title, so the 40 that remain also show
    // that releases with equal ids are not merged.
    for (int i = 0; i < 50; ++i)
        releases += "," + t::release("\"title\":\"R" + std::to_string(i) + "\"");
    const auto many = read_recording_answer(t::recording("\"releases\":[" + releases + "]"));
    ASSERT_TRUE(many.has_value());
    ASSERT_EQ(many->releases.size(), 40u);
    EXPECT_EQ(many->releases.front().title, "R0");
    // R39 is the 42nd entry of the list: the two entries without a usable id ahead of R0 use up
    // none of the 40 places.
    EXPECT_EQ(many->releases.back().title, "R39");

    struct DateCase {
        const char* date;
        std::optional<std::uint16_t> year;
    };
    // The year is taken from the first four characters and kept from 1000 to 2999. "0999" has four
    // digits but lies below the range, and "19" and "999" are too short.
    const DateCase dates[] = {
        {"2019", 2019},        {"2019-05-01", 2019},      {"1000", 1000},
        {"2999-12", 2999},     {"3000", std::nullopt},    {"0999", std::nullopt},
        {"999", std::nullopt}, {"c. 1990", std::nullopt}, {"19", std::nullopt}};
    for (const auto& d : dates) {
        SCOPED_TRACE(d.date);
        const auto read = read_recording_answer(
            t::recording_with_release(std::string("\"date\":\"") + d.date + "\""));
        // A date without a usable year must cost only the year, never the release or the
        // recording.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->releases.at(0).year, d.year);
    }

    struct LengthCase {
        const char* length;
        std::optional<std::uint32_t> ms;
    };
    // A length is read more loosely than a count: fractions and exponents are accepted, and a
    // number out of range, even -0, is read as absent instead of refusing the recording.
    // 86399999.6 lies below 86400000 and rounds up to it, while 86400000 itself is already out.
    // 1e300 has to be ruled out before conversion, because converting a floating value that
    // doesn't fit an integer type is undefined in C++.
    const LengthCase lengths[] = {
        {"240", 240u},
        {"240.4", 240u},
        {"2.4e2", 240u},
        {"240.5", 241u},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"-0", std::nullopt},
        {"null", std::nullopt},
        {"86400000", std::nullopt},
        {"86399999.6", 86400000u},  // bounded before rounding
        {"1e300", std::nullopt},
    };
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.length);
        const auto read =
            read_recording_answer(t::recording(std::string("\"length\":") + l.length));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->length_ms, l.ms);
    }

    // Media: an empty list leaves no first medium; an empty track list leaves no number.
    const auto no_media =
        read_recording_answer(t::recording_with_release("\"track-count\":7,\"media\":[]"));
    ASSERT_TRUE(no_media.has_value());
    // The release's own count of 7 must not stand in for the missing medium's.
    EXPECT_EQ(no_media->releases.at(0).medium_track_count, std::nullopt);
    EXPECT_EQ(no_media->releases.at(0).track_number, std::nullopt);
    EXPECT_EQ(no_media->releases.at(0).track_count, 7u);
    const auto no_tracks = read_recording_answer(t::recording_with_release(
        "\"media\":[{\"track-count\":3,\"track\":[]},{\"track\":[{\"number\":\"2\"}]}]"));
    ASSERT_TRUE(no_tracks.has_value());
    EXPECT_EQ(no_tracks->releases.at(0).medium_track_count, 3u);
    // Only the first medium is consulted: the number "2" in the second one must not fill the gap
    // left by the empty track list.
    EXPECT_EQ(no_tracks->releases.at(0).track_number, std::nullopt);
    // An empty release is a release with nothing known; a blank title stays an empty title.
    const auto bare = read_recording_answer(t::recording_with_release("\"title\":\" \""));
    ASSERT_TRUE(bare.has_value());
    // Comparing with a release that holds nothing but the id checks at once that the blank title
    // became empty and that no other member was set.
    EXPECT_EQ(bare->releases.at(0), (MbRelease{.id = std::string(t::kReleaseId)}));
}

}  // namespace
}  // namespace zuno::online
