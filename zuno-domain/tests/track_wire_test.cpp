// The track record's wire form: seventeen keys in table order, core-only members never written,
// and the creation time as RFC 3339 text in UTC.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "zuno/domain/track.hpp"

namespace zuno::domain {
namespace {

// Sets the seventeen written members and the seven core-only ones, so that one value shows both
// that everything meant for the wire is written and that nothing else is.
Track full_track() {
    Track t;
    t.id = 42;
    t.path = "/music/a/01.flac";
    t.title = "Song";
    t.artist = "B, A";
    t.album = "Album";
    t.album_artist = "Band";
    t.composer = "Writer";
    t.genre = "Rock";
    t.year = 1999;
    t.track_num = 1;
    t.track_total = 12;
    t.disc_num = 1;
    t.disc_total = 2;
    t.comment = "note";
    // 215,000 ms is 3 min 35 s; the wire keeps the plain number of milliseconds.
    t.duration_ms = 215'000;
    t.cover_hash = "0123456789abcdef0123456789abcdef.jpg";
    // The last three digits, 120, are the milliseconds of the instant and come out as the fraction
    // .120 in the expected text.
    t.created_at = UtcDateTime::from_unix_ms(1'709'647'629'120);
    // Core-only members, filled so that writing them by mistake would show.
    t.lyrics = {LyricsCandidate{LyricsSource::Sidecar, "[00:01.00]la", 5}};
    t.lyrics_stamp = 77;
    t.mtime_ms = 123;
    t.size = 456;
    t.file_key = "key";
    t.missing_since = UtcDateTime::from_unix_ms(1000);
    t.extras->codec = "flac";
    t.extras->artists = {"B", "A"};
    return t;
}

// Compares each track with its exact JSON, then reads that JSON back. The two directions have
// different expectations, since the core-only members can't survive the trip.
TEST(TrackWire, GoldenForms) {
    // Only id, path and title get values, so this row shows how each absent or empty member is
    // written.
    Track bare;
    bare.id = 7;
    bare.path = "/m/x.mp3";
    bare.title = "T";
    bare.year = std::nullopt;

    // Starts as a copy of bare and changes three members, which keeps the row's differences down
    // to the path, the year and the creation time.
    Track cue = bare;
    // The string is joined from two parts because a hex escape takes in all hex digits that follow
    // it. Written as one literal, the c of cue would become part of the escape.
    cue.path = std::string("/m/album.flac\x1f") + "cue=3";
    cue.year = -40;
    // The same second as in full_track but with 000 milliseconds, so the text ends in 09Z where
    // the other ends in 09.120Z.
    cue.created_at = UtcDateTime::from_unix_ms(1'709'647'629'000);

    struct Row {
        std::string reason;
        Track track;
        std::string json;
    };
    const std::vector<Row> rows = {
        {"every member set: keys in declaration order, core-only members left out", full_track(),
         R"({"id":42,"path":"/music/a/01.flac","title":"Song","artist":"B, A","album":"Album",)"
         R"("albumArtist":"Band","composer":"Writer","genre":"Rock","year":1999,"trackNum":1,)"
         R"("trackTotal":12,"discNum":1,"discTotal":2,"comment":"note","durationMs":215000,)"
         R"("coverHash":"0123456789abcdef0123456789abcdef.jpg",)"
         R"("createdAt":"2024-03-05T14:07:09.120Z"})"},
        {"absent optionals are null, never left out; no album and no cover are empty strings", bare,
         R"({"id":7,"path":"/m/x.mp3","title":"T","artist":"","album":"","albumArtist":null,)"
         R"("composer":null,"genre":null,"year":null,"trackNum":null,"trackTotal":null,)"
         R"("discNum":null,"discTotal":null,"comment":null,"durationMs":0,"coverHash":"",)"
         R"("createdAt":null})"},
        {"a CUE path escapes U+001F in lowercase hex; negative years are plain numbers; whole "
         "seconds have no fraction",
         cue,
         R"({"id":7,"path":"/m/album.flac\u001fcue=3","title":"T","artist":"","album":"",)"
         R"("albumArtist":null,"composer":null,"genre":null,"year":-40,"trackNum":null,)"
         R"("trackTotal":null,"discNum":null,"discTotal":null,"comment":null,"durationMs":0,)"
         R"("coverHash":"","createdAt":"2024-03-05T14:07:09Z"})"},
    };
    for (const auto& row : rows) {
        // Compares the whole text, so a core-only key that slipped in would fail the row even if
        // all other keys were right.
        EXPECT_EQ(wire::write_json(row.track), row.json) << row.reason;

        // Reading gives back every written member; the core-only ones stay at their defaults.
        auto back = wire::read_json_text<Track>(row.json);
        // Ends the test on a failed read, because the comparison below dereferences the result.
        ASSERT_TRUE(back.has_value()) << row.reason << ": " << back.error();
        // Builds what a reader can know: the row's track with the seven core-only members cleared.
        // Only full_track had filled them, so for the other two rows the resets change nothing.
        Track expected = row.track;
        expected.lyrics.clear();
        expected.lyrics_stamp = 0;
        expected.mtime_ms = 0;
        expected.size = 0;
        expected.file_key.reset();
        expected.missing_since.reset();
        expected.extras = {};
        EXPECT_EQ(*back, expected) << row.reason;
    }
}

// Covers the reading side of the skipped members: JSON that does contain their keys is still
// accepted, and their values are dropped.
TEST(TrackWire, CoreOnlyKeysInTheJsonAreIgnored) {
    // All seventeen wire keys are present, followed by four core-only ones with values other than
    // the defaults. If one were read, for example size as 9, the checks below would catch it.
    auto back = wire::read_json_text<Track>(
        R"({"id":1,"path":"p","title":"t","artist":"","album":"","albumArtist":null,)"
        R"("composer":null,"genre":null,"year":null,"trackNum":null,"trackTotal":null,)"
        R"("discNum":null,"discTotal":null,"comment":null,"durationMs":3,"coverHash":"",)"
        R"("createdAt":null,"fileKey":"k","size":9,"lyricsStamp":4,"mtimeMs":5})");
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_FALSE(back->file_key.has_value());
    EXPECT_EQ(back->size, 0);
    EXPECT_EQ(back->lyrics_stamp, 0);
    EXPECT_EQ(back->mtime_ms, 0);
}

TEST(TrackWire, RegistryDescription) {
    wire::TypeRegistry registry;
    auto ref = wire::register_type<Track>(registry);
    EXPECT_EQ(wire::describe(ref), "zuno_lib::domain::Track");
    // The lookup uses the same full name that the reference is described by. A null result has to
    // stop the test here, since spec is dereferenced next.
    const auto* spec = registry.find("zuno_lib::domain::Track");
    ASSERT_NE(spec, nullptr);
    // Skipped members are listed as well, marked [skip] and in their place among the others, so
    // the description covers more than the JSON does. Some of them print no type, while file_key
    // and missing_since keep theirs. A change to a member's name, type, order or doc text means
    // changing this text too.
    EXPECT_EQ(wire::describe(*spec),
              R"(Track in zuno_lib::domain [rename_all.write=camelCase, rename_all.read=camelCase]
  record
    id (wire "id"): i64
    path (wire "path"): builtin::String
    title (wire "title"): builtin::String
    artist (wire "artist"): builtin::String
    album (wire "album"): builtin::String
    album_artist (wire "albumArtist"): optional builtin::String, nullable
    composer (wire "composer"): optional builtin::String, nullable
    genre (wire "genre"): optional builtin::String, nullable
    year (wire "year"): optional i32, nullable
    track_num (wire "trackNum"): optional i32, nullable
    track_total (wire "trackTotal"): optional i32, nullable
    disc_num (wire "discNum"): optional i32, nullable
    disc_total (wire "discTotal"): optional i32, nullable
    lyrics (wire "lyrics"): (no type) [skip]
      docs " The lyrics texts the scan found, one per source. Never sent to the webview."
    lyrics_stamp (wire "lyricsStamp"): (no type) [skip]
      docs " Fingerprint of the sidecar lyrics files seen beside the track (0: none)."
    comment (wire "comment"): optional builtin::String, nullable
    duration_ms (wire "durationMs"): i64
    cover_hash (wire "coverHash"): builtin::String
    created_at (wire "createdAt"): optional builtin::DateTime<Tz = builtin::Utc>, nullable
    mtime_ms (wire "mtimeMs"): (no type) [skip]
    size (wire "size"): (no type) [skip]
    file_key (wire "fileKey"): optional builtin::String, nullable [skip]
      docs " Content identity (`zuno_fs::file_key`); not sent to the webview."
    missing_since (wire "missingSince"): optional builtin::DateTime<Tz = builtin::Utc>, nullable [skip]
    extras (wire "extras"): (no type) [skip]
      docs " The richer tags and stream data of the last scan. Never sent to the webview."
)");
}

// Takes each instant through three conversions: milliseconds to text, back to milliseconds, and
// text to the same value.
TEST(UtcDateTime, FromUnixMillisecondsAndBack) {
    struct Row {
        std::int64_t ms;
        std::string text;
        std::string reason;
    };
    // For -1 ms the time is split into second -1 and 999 ms, not second 0 and -1 ms. That gives
    // 23:59:59.999 on the last day of 1969, and -1 * 1000 + 999 leads back to -1.
    const std::vector<Row> rows = {
        {0, "1970-01-01T00:00:00Z", "the epoch has no fraction"},
        {1500, "1970-01-01T00:00:01.500Z", "half a second: three digits"},
        {-1, "1969-12-31T23:59:59.999Z", "before the epoch the sub-second part stays positive"},
        {951'782'400'000, "2000-02-29T00:00:00Z", "a leap day"},
        {253'402'300'799'999, "9999-12-31T23:59:59.999Z", "the last representable millisecond"},
        {-62'167'219'200'000, "0000-01-01T00:00:00Z", "the first representable instant"},
    };
    for (const auto& row : rows) {
        auto value = UtcDateTime::from_unix_ms(row.ms);
        ASSERT_TRUE(value.has_value()) << row.reason;
        EXPECT_EQ(value->to_rfc3339(), row.text) << row.reason;
        EXPECT_EQ(value->unix_ms(), row.ms) << row.reason;
        // Parsing has to give an equal value, so the text form loses nothing at millisecond
        // precision.
        EXPECT_EQ(UtcDateTime::parse_rfc3339(row.text), value) << row.reason;
    }
    // One millisecond past the last accepted row: the result is empty because a year of five
    // digits doesn't fit the text form.
    EXPECT_FALSE(UtcDateTime::from_unix_ms(253'402'300'800'000).has_value()) << "year 10000";
    // The smallest 64-bit number lies far before year 0 and has to be refused, not wrapped round
    // to some valid date.
    EXPECT_FALSE(UtcDateTime::from_unix_ms(std::numeric_limits<std::int64_t>::min()));
    // The second argument is in nanoseconds. 1,000 ns is one microsecond and takes six fraction
    // digits, while 7 ns needs all nine.
    EXPECT_EQ(UtcDateTime::from_unix(0, 1'000)->to_rfc3339(), "1970-01-01T00:00:00.000001Z");
    EXPECT_EQ(UtcDateTime::from_unix(0, 7)->to_rfc3339(), "1970-01-01T00:00:00.000000007Z");
}

// The text as first written: the calendar date from the standard library's civil calendar and
// each field through fmt.
std::string rfc3339_by_fmt(const UtcDateTime& value) {
    using namespace std::chrono;
    const sys_seconds instant{seconds{value.unix_seconds()}};
    // Rounds down, not towards zero, which matters before 1970. Second -1 falls in day -1 with
    // 86,399 seconds gone, so it reads 23:59:59; rounding towards zero would give day 0 and a
    // negative time.
    const auto day = floor<days>(instant);
    const year_month_day date{day};
    const auto in_day = (instant - day).count();
    // in_day runs from 0 to 86,399. For 50,829 the hour is 50,829 / 3600 = 14, the minute 847 % 60
    // = 7 and the second 9, written as 14:07:09.
    std::string out =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(date.year()), unsigned(date.month()),
                    unsigned(date.day()), in_day / 3600, in_day / 60 % 60, in_day % 60);
    const auto nanos = value.subsec_nanos();
    // Picks the shortest of no, three, six or nine digits that loses nothing. Milliseconds have to
    // be tested before microseconds, because a multiple of 1,000,000 is also a multiple of 1,000.
    if (nanos == 0) {
    } else if (nanos % 1'000'000 == 0) {
        // The padding keeps the place value: 7,000,000 ns becomes .007, not .7.
        out += fmt::format(".{:03}", nanos / 1'000'000);
    } else if (nanos % 1'000 == 0) {
        out += fmt::format(".{:06}", nanos / 1'000);
    } else {
        out += fmt::format(".{:09}", nanos);
    }
    return out + 'Z';
}

// Instants over the whole range of years, each with the four kinds of fraction, written as the
// fmt formatting wrote them, alone and as the quoted wire text.
TEST(UtcDateTime, TextMatchesTheFieldByFieldFormatting) {
    constexpr std::int64_t kFirst = -62'167'219'200;  // 0000-01-01T00:00:00Z
    constexpr std::int64_t kLast = 253'402'300'799;   // 9999-12-31T23:59:59Z
    // Fixed instants at the places where a calendar calculation changes course: both ends of the
    // range, the seconds around the epoch, day boundaries, and the step from 28 to 29 February
    // 2000.
    std::vector<std::int64_t> seconds = {kFirst, kFirst + 1,  -86'401,     -86'400,   -1,   0, 1,
                                         86'399, 951'782'399, 951'782'400, kLast - 1, kLast};
    // The fixed seed makes the drawn instants repeat from run to run, so a failure can be
    // reproduced with the same standard library.
    std::mt19937_64 random(20'240'305);
    std::uniform_int_distribution<std::int64_t> any_second(kFirst, kLast);
    for (int i = 0; i < 2'000; ++i) {
        seconds.push_back(any_second(random));
    }
    // Holds the smallest and largest values of the fraction lengths as well as zero. 100 ns has to
    // keep its trailing zeros, as .000000100.
    const std::uint32_t fractions[] = {0,           7'000'000, 999'000'000, 1'000,
                                       123'456'000, 7,         999'999'999, 100};
    for (const auto s : seconds) {
        for (const auto nanos : fractions) {
            const auto value = UtcDateTime::from_unix(s, nanos);
            ASSERT_TRUE(value.has_value()) << s;
            // The reference text is built from the value's own seconds and nanoseconds, so this
            // compares formatting only; the conversions are covered by the millisecond test.
            const std::string expected = rfc3339_by_fmt(*value);
            // ASSERT ends the test at the first difference. With 2,012 instants and eight
            // fractions each, one mistake could otherwise be reported thousands of times.
            ASSERT_EQ(value->to_rfc3339(), expected) << s << " " << nanos;
            ASSERT_EQ(wire::write_json(*value), '"' + expected + '"') << s << " " << nanos;
        }
    }
}

TEST(UtcDateTime, ParsingRefusesMalformedTexts) {
    struct Row {
        std::string text;
        bool accepted;
        std::string reason;
    };
    // The refused texts each break one rule of the format or the calendar, so a parser that skips
    // a single check fails a row of its own.
    const std::vector<Row> rows = {
        {"2024-03-05T15:07:09+01:00", true, "an offset is turned into UTC"},
        {"2024-03-05T14:07:09.1Z", true, "a short fraction"},
        {"2024-03-05 14:07:09Z", false, "the separator must be T"},
        {"2024-02-30T00:00:00Z", false, "no such day"},
        {"2023-02-29T00:00:00Z", false, "not a leap year"},
        {"2024-03-05T24:00:00Z", false, "hour out of range"},
        {"2024-03-05T14:07:09", false, "no zone"},
        {"2024-03-05T14:07:09.Z", false, "a point without digits"},
        {"2024-03-05T14:07:09.1234567891Z", false, "more than nine fraction digits"},
        {"2024-03-05T14:07:09Zx", false, "trailing text"},
        {"", false, "empty"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UtcDateTime::parse_rfc3339(row.text).has_value(), row.accepted) << row.reason;
    }
    // The table shows just that an offset is accepted. This shows that it is subtracted: 15:07:09
    // at one hour ahead of UTC is the instant 14:07:09Z.
    EXPECT_EQ(UtcDateTime::parse_rfc3339("2024-03-05T15:07:09+01:00"),
              UtcDateTime::parse_rfc3339("2024-03-05T14:07:09Z"));
}

}  // namespace
}  // namespace zuno::domain
