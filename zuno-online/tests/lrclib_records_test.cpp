// The lyrics service's records: what a lookup and a search answer may hold, how a record is
// cleaned, and the lookup fields, request and cache key of a track.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "lrclib/lrclib_wire_document.hpp"
#include "zuno/online/lrclib/lrclib_records.hpp"
#include "zuno/online/lrclib/lrclib_requests.hpp"

namespace zuno::online {
namespace {

// The record of a lookup answer, or its id -1 for an unreadable answer.
std::int64_t id_of_answer(const std::string& body) {
    auto record = lrclib_get(body);
    if (!record) {
        // The mark -1 cannot be mistaken for a record's id, as a record needs a positive one. The
        // body is printed because the same helper serves every row of a table.
        EXPECT_EQ(record.error(), OnlineError::unreadable()) << body;
        return -1;
    }
    return record->id;
}

TEST(LrclibRecord, OnlyAPositiveWholeIdThatFitsSixtyFourBitsMakesARecord) {
    // A wrong type and a missing id end alike here, with no record. Unlisted keys may hold
    // anything, but a key given twice spoils the object even when it is one the record does not
    // use.
    const struct {
        std::string body;
        std::int64_t id;  // -1: unreadable
        bool usable;
        const char* reason;
    } cases[] = {
        {R"({"trackName":"x"})", -1, false, "no id"},
        {R"({"id":null})", -1, false, "a null id is absent"},
        {R"({"id":0})", -1, false, "id 0"},
        {R"({"id":-3})", -1, false, "a negative id"},
        {R"({"id":"5"})", -1, false, "a string is the wrong type"},
        {R"({"id":5.0})", -1, false, "a fraction is not an integer, even a whole one"},
        {R"({"id":9223372036854775808})", -1, false, "one past the signed 64-bit range"},
        {R"({"id":9223372036854775807})", 9'223'372'036'854'775'807, true, "the largest id"},
        {R"({"id":1})", 1, true, "the smallest id"},
        {" \n\t{\"id\":7}\r\n ", 7, true, "white space around the object"},
        {R"({"id":7} x)", -1, false, "something after the object"},
        {R"([{"id":7}])", -1, false, "an array where one object is expected"},
        {R"({"id":7,"id":8})", -1, false, "the id twice"},
        {R"({"id":7,"other":1,"other":2})", -1, false, "any key twice"},
        {R"({"id":7,"extra":{"deep":[1,2,{"x":null}]}})", 7, true, "other keys are skipped"},
        {R"({"id":7,"instrumental":1})", -1, false, "instrumental as a number"},
        {R"({"id":7,"instrumental":"true"})", -1, false, "instrumental as a string"},
        {R"({"id":7,"duration":"215"})", -1, false, "a duration as a string"},
        {R"({"id":7,"plainLyrics":5})", -1, false, "a text as a number"},
        {"not json", -1, false, "not JSON at all"},
        {"", -1, false, "an empty body"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(id_of_answer(c.body), c.id) << c.reason;
        // The yes-or-no check gets the same body as the full reader and must never differ from it:
        // usable is true in exactly the rows that give a record.
        EXPECT_EQ(is_usable_lrclib_answer(c.body), c.usable) << c.reason;
    }
}

// The document reader, where it gives records, gives the event reader's; what it refuses the
// event reader decides.
TEST(LrclibRecord, BothReadersGiveTheSameRecords) {
    // The bodies gather the places where two JSON readers tend to part: a negative zero, integers
    // at and past the 64-bit limits, a repeated key, nulls, a byte order mark, ill-formed UTF-8
    // and an empty text.
    const std::string bodies[] = {
        R"({"id":1,"trackName":"T","artistName":"A","albumName":"Al","duration":215.5,)"
        R"("instrumental":true,"plainLyrics":"p","syncedLyrics":"[00:01.00]s","x":[1,{"y":2}]})",
        R"({"id":-0,"duration":-0})",
        R"({"id":9223372036854775807,"duration":18446744073709551615})",
        R"({"id":9223372036854775808})",
        R"({"id":1,"duration":100000000000000000000000})",
        R"({"id":1,"id":1})",
        R"({"id":null,"trackName":null,"instrumental":null})",
        R"({"id":"1"})",
        R"({"trackName":"\u00e9\ud83d\ude00 \"q\""})",
        "\xEF\xBB\xBF{\"id\":1}",
        "{\"id\":1,\"trackName\":\"\xC3\"}",
        R"([{"id":1}])",
        "",
    };
    for (const auto& body : bodies) {
        // The reference result. A body that does not parse and a tree that read_wire refuses both
        // become nullopt, so the comparisons below need not tell the two apart.
        const auto by_events = [&]() -> std::optional<lrclib::Wire> {
            auto parsed = domain::wire::parse_text(
                body, domain::wire::TextReadOptions{.max_depth = domain::wire::kAnswerDepthLimit});
            return parsed ? lrclib::read_wire(*parsed) : std::nullopt;
        }();
        // An empty result from the document reader is no failure, as it leaves the body to the
        // events. A record from it must equal the reference, so reading a body that the events
        // refuse fails the test.
        if (const auto by_document = lrclib::read_record_by_document(body)) {
            EXPECT_EQ(by_document, by_events) << body;
        }
        // A wire that reads is not yet a record: lrclib_record_from_wire can still refuse it.
        // lrclib_get must succeed exactly when both steps do. The && also keeps an empty by_events
        // from being dereferenced.
        EXPECT_EQ(lrclib_get(body).has_value(),
                  by_events && lrclib_record_from_wire(*by_events).has_value())
            << body;
    }
    const std::string lists[] = {"[]", R"([{"id":1},{"id":2,"x":[]}])", R"([{"id":1},3])",
                                 R"([{"id":1,"id":2}])"};
    for (const auto& body : lists) {
        auto parsed = domain::wire::parse_text(body);
        // All four lists must parse as trees, even the one with a repeated id and the one holding
        // a bare 3. Refusing those is therefore the work of the record step and not of the parser.
        ASSERT_TRUE(parsed) << body;
        if (const auto by_document = lrclib::read_list_by_document(body)) {
            // The sizes must match before the loop, which indexes the parsed array by the document
            // reader's count.
            ASSERT_EQ(by_document->size(), parsed->as_array().size()) << body;
            for (std::size_t i = 0; i < by_document->size(); ++i) {
                EXPECT_EQ((*by_document)[i], lrclib::read_wire(parsed->as_array()[i])) << body;
            }
        }
    }
}

// The test for a length above zero comes before the rounding: 0.4 is above zero, is kept and
// rounds to 0, while a plain 0 is absent. A length out of range costs only the length, and the
// record itself must still read.
TEST(LrclibRecord, ALengthIsKeptInWholeSecondsOnlyInsideADay) {
    const struct {
        std::string duration;
        std::optional<std::uint32_t> secs;
        const char* reason;
    } cases[] = {
        {"215.5", 216u, "a half rounds away from zero"},
        {"213.6", 214u, "to the nearest second"},
        {"213.4", 213u, "down as well"},
        {"0.4", 0u, "below half a second is 0, still present"},
        {"86399", 86'399u, "the last second of a day"},
        {"0", std::nullopt, "zero is no length"},
        {"-1", std::nullopt, "a negative length"},
        {"86400", std::nullopt, "a whole day or more"},
        {"1e300", std::nullopt, "a huge number"},
        {"null", std::nullopt, "null is absent"},
    };
    for (const auto& c : cases) {
        auto record = lrclib_get(R"({"id":1,"duration":)" + c.duration + "}");
        ASSERT_TRUE(record) << c.reason;
        EXPECT_EQ(record->duration_secs, c.secs) << c.reason;
    }
}

TEST(LrclibRecord, NamesAreCleanedAndLyricsCutWithAnEmptyTextAbsent) {
    // Longer than the 400,000 characters that are kept, so the cut really takes place.
    const std::string long_lyrics(500'000, 'a');
    const nlohmann::json wire = {{"id", 3},
                                 {"trackName", "  Some\t Song\u200B "},
                                 {"artistName", std::string(300, 'b')},
                                 {"albumName", nullptr},
                                 {"instrumental", true},
                                 {"plainLyrics", long_lyrics},
                                 {"syncedLyrics", " \n\t \r\n "}};
    auto record = lrclib_get(wire.dump());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->title, "Some Song") << "white space runs are one space, invisibles go";
    EXPECT_EQ(record->artist, std::string(200, 'b')) << "a name is cut to 200 characters";
    EXPECT_EQ(record->album, "") << "an absent name is empty";
    EXPECT_TRUE(record->instrumental);
    // A failed assertion ends the test here, before the next line dereferences the optional.
    ASSERT_TRUE(record->plain_lyrics);
    EXPECT_EQ(record->plain_lyrics->size(), 400'000u) << "lyrics are cut to 400,000 characters";
    // Lyrics can be absent, so a blank text must become nullopt and not an empty string. Names
    // have no such state: a null album above and a missing title below both give "".
    EXPECT_EQ(record->synced_lyrics, std::nullopt) << "a text of white space only is absent";

    // In this raw string \r\n is a JSON escape, so the reader sees a carriage return and a line
    // feed only after decoding, and the pair must become a single \n.
    auto bare = lrclib_get(R"({"id":3,"instrumental":false,"plainLyrics":"a\r\nb"})");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->instrumental);
    EXPECT_EQ(bare->plain_lyrics, "a\nb") << "line breaks are normalised";
    EXPECT_EQ(bare->title, "");
}

TEST(LrclibRecord, ADuplicateLyricsTextMakesTheAnswerUnreadable) {
    EXPECT_FALSE(lrclib_get(R"({"id":1,"plainLyrics":"a","plainLyrics":"b"})"));
    EXPECT_FALSE(is_usable_lrclib_answer(R"({"id":1,"plainLyrics":"a","plainLyrics":"b"})"));
    // The first record is faultless, yet it is lost with the second: a repeated key anywhere in
    // the array refuses the whole answer.
    auto search =
        lrclib_search_answer(R"([{"id":1},{"id":2,"plainLyrics":"a","plainLyrics":"b"}])");
    ASSERT_FALSE(search);
    EXPECT_EQ(search.error(), OnlineError::unreadable()) << "no partial list survives";
}

TEST(LrclibRecord, NestedBracketsToTheAnswerLimitAreUnreadableNotACrash) {
    // The texts are sized by the search limit to give the deepest nesting an answer of that size
    // can hold. A reader that recursed once for each bracket without a depth limit could exhaust
    // the stack.
    const std::size_t half = kLrclibSearchMaxBytes / 2;
    // The object around the brackets takes 13 characters and 32 are set aside for it, so the body
    // stays within the limit. The brackets balance, which leaves the depth as the only ground for
    // refusal, even under a key the record ignores.
    const std::string in_ignored_key =
        R"({"id":1,"x":)" + std::string(half - 16, '[') + std::string(half - 16, ']') + "}";
    EXPECT_FALSE(lrclib_get(in_ignored_key));
    EXPECT_FALSE(is_usable_lrclib_answer(in_ignored_key));
    const std::string in_array = std::string(half, '[') + std::string(half, ']');
    EXPECT_FALSE(lrclib_search_answer(in_array));
    // This one is eight levels deep: the outer object, four arrays, an object and two more arrays.
    EXPECT_TRUE(lrclib_get(R"({"id":1,"x":[[[[{"y":[[]]}]]]]})")) << "modest nesting is read";
}

TEST(LrclibSearchAnswer, OnlyAnArrayOfReadableRecordsKeepingTwentyWithPositiveIds) {
    nlohmann::json thirty = nlohmann::json::array();
    // Four records without a positive id come first, so a reader that counted them towards the
    // twenty would keep only sixteen of the good ones.
    thirty.push_back({{"id", 0}});
    thirty.push_back({{"id", -2}});
    thirty.push_back({{"id", nullptr}});
    thirty.push_back({{"trackName", "no id"}});
    for (int i = 1; i <= 30; ++i) {
        thirty.push_back({{"id", 100 + i}, {"trackName", "t" + std::to_string(i)}});
    }
    auto kept = lrclib_search_answer(thirty.dump());
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 20u);
    for (std::size_t i = 0; i < kept->size(); ++i) {
        // Ids 101 to 120 in this order show that the four dropped records took no place and that
        // the cut falls on the end of the list.
        EXPECT_EQ((*kept)[i].id, static_cast<std::int64_t>(101 + i)) << "the service's order";
    }

    const struct {
        std::string body;
        bool readable;
        std::size_t records;
        // An absent, null, zero or negative id drops its record in silence and leaves the answer
        // readable. An id of the wrong type, such as "2", refuses the whole answer, so the two
        // cases must not be merged.
        const char* reason;
    } cases[] = {
        {"[]", true, 0, "an empty array"},
        {" [ {\"id\":0} ] ", true, 0, "only records without a positive id"},
        {R"({"id":1})", false, 0, "an object where an array is expected"},
        {R"([{"id":1},"x"])", false, 0, "an element that is no object"},
        {R"([{"id":1},{"id":"2"}])", false, 0, "one ill-typed record spoils the answer"},
        {R"([{"id":1,"instrumental":1}])", false, 0, "instrumental as 1"},
        {R"([{"id":1}] [])", false, 0, "something after the array"},
    };
    for (const auto& c : cases) {
        auto answer = lrclib_search_answer(c.body);
        ASSERT_EQ(answer.has_value(), c.readable) << c.reason;
        if (answer) {
            EXPECT_EQ(answer->size(), c.records) << c.reason;
        }
    }
}

TEST(LrclibSearchAnswer, RecordsBeyondTheTwentiethAreStillReadButNotKept) {
    nlohmann::json answer = nlohmann::json::array();
    for (int i = 1; i <= 21; ++i) {
        answer.push_back({{"id", i}});
    }
    // The ill-typed record is the 22nd, after enough good ones to fill the result. A reader that
    // stopped at twenty would never meet it and would accept the answer.
    answer.push_back({{"id", "bad"}});
    EXPECT_FALSE(lrclib_search_answer(answer.dump()))
        << "the whole array must read as records, even past the twentieth";
}

// Sets the artist, album artist, title, album and length, and leaves the track's other fields at
// their defaults.
domain::Track track_of(std::string artist, std::optional<std::string> album_artist,
                       std::string title, std::string album, std::int64_t duration_ms) {
    domain::Track track;
    track.artist = std::move(artist);
    track.album_artist = std::move(album_artist);
    track.title = std::move(title);
    track.album = std::move(album);
    track.duration_ms = duration_ms;
    return track;
}

TEST(LrclibRequestFields, TheTrackGivesItsLookupFields) {
    // Rounding is to the nearest second, and a result of 0 means no length: 499 ms gives 0 and so
    // none. This differs from a record's own duration, where 0.4 s is kept as 0. The largest
    // 32-bit value is 4,294,967,295, so 499 ms more still rounds down to it and 500 ms more goes
    // past it. For the last row, adding 500 before dividing would overflow.
    const struct {
        domain::Track track;
        LrclibQuery expected;
        const char* reason;
    } cases[] = {
        {track_of("  ", "Some Band", "T", "", 1'500),
         {"Some Band", "T", std::nullopt, 2u},
         "a blank artist gives the album artist; 1,500 ms is 2 s"},
        {track_of(" A ", "B", "T", "Al", 499),
         {" A ", "T", "Al", std::nullopt},
         "the artist is taken untrimmed; below 500 ms there is no length"},
        {track_of("", std::nullopt, "T", " \t", 0),
         {"", "T", std::nullopt, std::nullopt},
         "no artist at all; a blank album is absent"},
        {track_of("A", std::nullopt, "T", "", -5'000),
         {"A", "T", std::nullopt, std::nullopt},
         "a negative length"},
        {track_of("A", std::nullopt, "T", "", 4'294'967'295'499),
         {"A", "T", std::nullopt, 4'294'967'295u},
         "the largest length in seconds"},
        {track_of("A", std::nullopt, "T", "", 4'294'967'295'500),
         {"A", "T", std::nullopt, std::nullopt},
         "beyond 32 bits there is no length"},
        {track_of("A", std::nullopt, "T", "", std::numeric_limits<std::int64_t>::max()),
         {"A", "T", std::nullopt, std::nullopt},
         "the largest milliseconds do not overflow"},
    };
    for (const auto& c : cases) {
        const auto query = lrclib_request_fields(c.track);
        EXPECT_EQ(query.artist, c.expected.artist) << c.reason;
        EXPECT_EQ(query.title, c.expected.title) << c.reason;
        EXPECT_EQ(query.album, c.expected.album) << c.reason;
        EXPECT_EQ(query.duration_secs, c.expected.duration_secs) << c.reason;
    }
}

TEST(LrclibRequests, TheLookupSendsItsPairsInOrderAndKeysTheCacheByLowerCase) {
    // The client can stay null because the test builds requests and sends none.
    const LrclibClient lrclib{.base = "https://lrclib.net", .client = nullptr};
    const struct {
        LrclibQuery query;
        // A space is sent as + and the & inside a value as %26, since a bare & would start a new
        // pair. The address keeps the capital Ü as %C3%9C, while the key holds the lower-case ü,
        // the bytes C3 BC.
        std::string url;
        // The key's parts are separated by the byte 1F. The literals are split after some of these
        // because a hex escape takes in every hex digit that follows: \x1F directly before "al" or
        // "216" would be read as one longer escape.
        std::string key;
        const char* reason;
    } cases[] = {
        {{"Some Band", "Ünder Song", "Al & Co", 216u},
         "https://lrclib.net/api/get?artist_name=Some+Band&track_name=%C3%9Cnder+Song&album_name="
         "Al+%26+Co&duration=216",
         "lrclib:get:some band\x1F\xC3\xBCnder song\x1F"
         "al & co\x1F"
         "216",
         "every pair; the key lower-cases the texts, not the address"},
        {{"A", "T", std::nullopt, std::nullopt},
         "https://lrclib.net/api/get?artist_name=A&track_name=T",
         "lrclib:get:a\x1Ft\x1F\x1F"
         "0",
         "no album and no length: an empty album and 0 in the key"},
    };
    for (const auto& c : cases) {
        auto request = lrclib_get_request(lrclib, c.query);
        ASSERT_TRUE(request) << c.reason;
        EXPECT_EQ(request->url, c.url) << c.reason;
        EXPECT_EQ(request->max_bytes, kLrclibGetMaxBytes) << c.reason;
        EXPECT_EQ(request->accept, "application/json") << c.reason;
        EXPECT_EQ(lrclib_get_cache_key(c.query), c.key) << c.reason;
    }
    auto by_id = lrclib_id_request(lrclib, 12'345);
    ASSERT_TRUE(by_id);
    EXPECT_EQ(by_id->url, "https://lrclib.net/api/get/12345");
    // The id key has a prefix of its own, so an answer fetched by id and one fetched by names
    // cannot share a cache entry.
    EXPECT_EQ(lrclib_id_cache_key(12'345), "lrclib:id:12345");
}

}  // namespace
}  // namespace zuno::online
