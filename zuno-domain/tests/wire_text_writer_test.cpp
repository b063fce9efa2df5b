// The direct text writer (`write_json`) against the JSON value it replaces: for every value,
// `write_json(v)` must be byte for byte `dump_compact(to_json(v))`. Strings and doubles are also
// checked one by one against the JSON library's own dump, over tables and seeded random inputs.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/home_sections.hpp"
#include "zuno/domain/search_results.hpp"
#include "zuno/domain/track_details.hpp"
#include "zuno/domain/track_page.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {
namespace {

// Test-only types covering every form and marker a declaration can use.
enum class TextProbeShade { Light, DeepDark, Empty };

// Serves as a nested record and as an alternative in all three unions below.
struct TextProbeInner {
    std::string label;
    // Three states differ in the output: a number, a key left out when absent, and null when the
    // value is present but NaN.
    std::optional<double> weight;
    // The defaulted comparison of TextProbeRecord needs this one, since it compares members of
    // this type.
    bool operator==(const TextProbeInner&) const = default;
};

// Default construction gives the sparse case: zeros, empty lists, absent optionals and successful
// results. Tests then set what they need.
struct TextProbeRecord {
    // std::int8_t is normally a character type, so code that picks an output by overload could
    // emit a character; the written form has to be the number, such as -128.
    std::int8_t small = 0;
    std::uint64_t big = 0;
    // A JSON value stores a double, and 0.1F widened to double is about 0.10000000149011612. A
    // writer that formatted the float by itself could print 0.1 and differ.
    float ratio = 0;
    double precise = 0;
    std::string text;
    std::optional<std::string> maybe;      // written null when absent
    std::optional<std::int32_t> left_out;  // key left out when absent
    std::optional<nlohmann::json> any;     // key left out when absent; present null kept
    std::vector<std::string> tags;         // key left out when empty
    std::string hidden;                    // never written
    std::vector<std::vector<TextProbeInner>> nested;
    std::array<std::int32_t, 2> pair{};
    // The map orders its keys, and they are free text, so keys need escaping just as values do.
    std::map<std::string, TextProbeShade> shades;
    TextProbeShade shade = TextProbeShade::Light;
    // No marker for absence, in contrast to `left_out`, so an absent record is written as null.
    std::optional<TextProbeInner> inner;
    std::expected<std::int32_t, std::string> outcome = 0;
    // The success carries no value, and the error is a record with its own sorted write order.
    std::expected<void, AppErrorWire> done;
    bool operator==(const TextProbeRecord&) const = default;
};

// Written in byte order of its keys, one renamed.
struct TextProbeSorted {
    // For {3, 1, "m"} the members come out as alpha, b, zeta: {"alpha":1,"b":"m","zeta":3}.
    std::int32_t zeta = 0;
    std::int32_t alpha = 0;
    std::string middle;
    bool operator==(const TextProbeSorted&) const = default;
};

// Two fields given the same wire name: the JSON object keeps the later value in the earlier
// place.
struct TextProbeRepeated {
    // With {1, "b", 2} the result is {"n":2,"between":"b"}: `first` fixes the place of the key and
    // `second` supplies its value. A writer that streams members as it meets them has to know
    // about the later one before it writes the first.
    std::int32_t first = 0;
    std::string between;
    std::int32_t second = 0;
    bool operator==(const TextProbeRepeated&) const = default;
};

// A member named like the union's tag.
struct TextProbeTagClash {
    // Inside the internally tagged union this key meets the tag of the same name. The test fixes
    // no winner of its own; it requires the writer to settle the clash as to_json does.
    std::string kind;
    std::int32_t size = 0;
    bool operator==(const TextProbeTagClash&) const = default;
};

struct TextProbeEmpty {
    bool operator==(const TextProbeEmpty&) const = default;
};

// Deriving from std::variant makes a distinct type, which can have its own declaration, and the
// inherited constructors let an alternative convert straight into it.
struct TextProbeInternal : std::variant<TextProbeInner, TextProbeEmpty, TextProbeTagClash> {
    using variant::variant;
};
// A bare integer is possible here because the content sits under a key of its own; an internal tag
// needs an object to be written into.
struct TextProbeAdjacent : std::variant<TextProbeInner, TextProbeEmpty, std::int64_t> {
    using variant::variant;
};
// Nothing in the output names the alternative, so each is written by its content alone.
struct TextProbeUntagged : std::variant<std::string, TextProbeInner, TextProbeEmpty> {
    using variant::variant;
};

// One number in C++, a list of two on the wire, so the written form cannot be taken from the
// member directly.
struct TextProbeWrapped {
    std::int64_t value = 0;
};

}  // namespace
}  // namespace zuno::domain

namespace zuno::domain::wire {

// The Declare specialisations belong to the wire namespace, so the test namespace is closed before
// them and reopened afterwards. Here `DeepDark` turns into `deep_dark` by the naming rule, and the
// quotes in the last name check that choice values are escaped like any other string.
template <>
struct Declare<TextProbeShade> {
    static const auto& get() {
        // A function-local static is built at the first call and shared from then on, so the
        // returned reference stays valid for the rest of the run. The other declarations below
        // follow the same pattern.
        static const auto d =
            choice<TextProbeShade>("TextProbeShade", "tests")
                .rename_all(Rename::SnakeCase)
                .variants({variant(TextProbeShade::Light, "Light"),
                           variant(TextProbeShade::DeepDark, "DeepDark"),
                           variant(TextProbeShade::Empty, "Empty").wire_name("Empty \"quoted\"")});
        return d;
    }
};

template <>
struct Declare<TextProbeInner> {
    static const auto& get() {
        static const auto d =
            record<TextProbeInner>("TextProbeInner", "tests")
                .fields(field(&TextProbeInner::label, "label"),
                        field(&TextProbeInner::weight, "weight").omit_if_absent());
        return d;
    }
};

template <>
struct Declare<TextProbeRecord> {
    static const auto& get() {
        using R = TextProbeRecord;
        // One record carries the markers side by side, so that the commas between members are also
        // tested when some of them drop out. The wire name of `done` contains a non-ASCII letter,
        // quotes and a line break: copied unescaped, it would break the output.
        static const auto d =
            record<R>("TextProbeRecord", "tests")
                .rename_all(Rename::CamelCase)
                .fields(field(&R::small, "small"), field(&R::big, "big"), field(&R::ratio, "ratio"),
                        field(&R::precise, "precise"), field(&R::text, "text"),
                        field(&R::maybe, "maybe"), field(&R::left_out, "left_out").omit_if_absent(),
                        field(&R::any, "any").omit_if_absent(),
                        field(&R::tags, "tags").omit_if_empty(), field(&R::hidden, "hidden").skip(),
                        field(&R::nested, "nested"), field(&R::pair, "pair"),
                        field(&R::shades, "shades"), field(&R::shade, "shade"),
                        field(&R::inner, "inner"), field(&R::outcome, "outcome"),
                        field(&R::done, "done").wire_name("über \"done\"\n"));
        return d;
    }
};

template <>
struct Declare<TextProbeSorted> {
    static const auto& get() {
        // Declared as zeta, alpha, middle and written sorted, so declaration order would give
        // different bytes.
        static const auto d = record<TextProbeSorted>("TextProbeSorted", "tests")
                                  .write_sorted()
                                  .fields(field(&TextProbeSorted::zeta, "zeta"),
                                          field(&TextProbeSorted::alpha, "alpha"),
                                          field(&TextProbeSorted::middle, "middle").wire_name("b"));
        return d;
    }
};

template <>
struct Declare<TextProbeRepeated> {
    static const auto& get() {
        // The same wire name is given twice on purpose, with another member between the two so
        // that place and value can be told apart.
        static const auto d =
            record<TextProbeRepeated>("TextProbeRepeated", "tests")
                .fields(field(&TextProbeRepeated::first, "first").wire_name("n"),
                        field(&TextProbeRepeated::between, "between"),
                        field(&TextProbeRepeated::second, "second").wire_name("n"));
        return d;
    }
};

template <>
struct Declare<TextProbeTagClash> {
    static const auto& get() {
        static const auto d = record<TextProbeTagClash>("TextProbeTagClash", "tests")
                                  .fields(field(&TextProbeTagClash::kind, "kind"),
                                          field(&TextProbeTagClash::size, "size"));
        return d;
    }
};

template <>
struct Declare<TextProbeInternal> {
    static const auto& get() {
        // The tag name equals a member name of the `Clash` alternative, which is what sets up the
        // collision.
        static const auto d = tagged<TextProbeInternal>("TextProbeInternal", "tests")
                                  .rename_all(Rename::SnakeCase)
                                  .internal_tag("kind")
                                  .alternatives(newtype_alt<TextProbeInner>("Inner"),
                                                unit_alt<TextProbeEmpty>("Empty"),
                                                newtype_alt<TextProbeTagClash>("Clash"));
        return d;
    }
};

template <>
struct Declare<TextProbeAdjacent> {
    static const auto& get() {
        // The tag goes under `t` and the content under `c`. The alternatives follow the order in
        // the variant: inner record, unit, integer.
        static const auto d = tagged<TextProbeAdjacent>("TextProbeAdjacent", "tests")
                                  .adjacent_tag("t", "c")
                                  .alternatives(newtype_alt<TextProbeInner>("Inner"),
                                                unit_alt<TextProbeEmpty>("Empty"),
                                                newtype_alt<std::int64_t>("Number"));
        return d;
    }
};

template <>
struct Declare<TextProbeUntagged> {
    static const auto& get() {
        static const auto d = tagged<TextProbeUntagged>("TextProbeUntagged", "tests")
                                  .untagged()
                                  .alternatives(newtype_alt<std::string>("Text"),
                                                newtype_alt<TextProbeInner>("Inner"),
                                                unit_alt<TextProbeEmpty>("Empty"));
        return d;
    }
};

template <>
struct Declare<TextProbeWrapped> {
    static const auto& get() {
        // Takes two functions, one from the C++ type to its wire form and one back.
        static const auto d =
            transparent<TextProbeWrapped, std::vector<std::int64_t>>("TextProbeWrapped", "tests")
                .convert(
                    [](const TextProbeWrapped& w) {
                        // The braces hold two elements, not a size and a fill value: a value of 5
                        // gives [5,-5].
                        return std::vector{w.value, -w.value};
                    },
                    [](const std::vector<std::int64_t>&) -> std::optional<TextProbeWrapped> {
                        // Refuses whatever it is given, so this type can be written but not read;
                        // the tests here do no more than write it.
                        return std::nullopt;
                    });
        return d;
    }
};

template <>
struct Declare<TextProbeEmpty> {
    static const auto& get() {
        static const auto d = unit<TextProbeEmpty>("TextProbeEmpty", "tests");
        return d;
    }
};

}  // namespace zuno::domain::wire

namespace zuno::domain {
namespace {

std::string dumped(const std::string& text) {
    return nlohmann::ordered_json(text).dump(-1, ' ', false,
                                             nlohmann::ordered_json::error_handler_t::replace);
}

// Same settings for a number. The library dumps infinity and NaN as null, since JSON has no form
// for them.
std::string dumped(double value) {
    return nlohmann::ordered_json(value).dump(-1, ' ', false,
                                              nlohmann::ordered_json::error_handler_t::replace);
}

// Both sides are computed, so no expected text has to be kept here: a deliberate change of form
// passes once both routes make it.
template <class T>
void expect_same_bytes(const T& value, const std::string& reason) {
    EXPECT_EQ(wire::write_json(value), wire::dump_compact(wire::to_json(value))) << reason;
}

// Avoids two traps of string literals: a hex escape swallows the hex digits after it, so "\x82"
// followed by "ab" cannot be written in one piece, and a NUL would end a C string early.
std::string bytes_of(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) {
        out += static_cast<char>(b);
    }
    return out;
}

TEST(WireTextWriter, StringsAreEscapedAsTheDumpEscapesThem) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // The invalid rows matter most, because two writers can disagree on how many replacement
    // characters a broken run gets and where normal text resumes. The sequences are chosen by
    // value: c0 af and e0 80 af are longer spellings of `/`, ed a0 80 would be U+D800, and f4 90
    // 80 80 would be U+110000, one past the last code point.
    const std::vector<Case> cases = {
        {"", "empty"},
        {"plain ASCII text with spaces", "nothing to escape"},
        {"\"quoted\" and back\\slash", "the two characters JSON always escapes"},
        {"\b\f\n\r\t", "control characters with short escapes"},
        {bytes_of({0x00, 0x01, 0x1f, 0x0b}), "other control characters as \\u00xx, lower case"},
        {"\x7f", "DEL is copied"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf", "2, 3 and 4-byte UTF-8 copied"},
        {"/", "a solidus is not escaped"},
        {bytes_of({0x80}), "a lone continuation byte"},
        {bytes_of({0x61, 0xe2, 0x82}), "a sequence cut at the end"},
        {bytes_of({0xe2, 0x82, 0x61, 0x62}), "a cut sequence followed by ASCII"},
        {bytes_of({0xc0, 0xaf}), "an overlong form"},
        {bytes_of({0xe0, 0x80, 0xaf}), "an overlong three-byte form"},
        {bytes_of({0xed, 0xa0, 0x80}), "a UTF-16 surrogate"},
        {bytes_of({0xf4, 0x90, 0x80, 0x80}), "above U+10FFFF"},
        {bytes_of({0xf5, 0xff, 0xfe}), "bytes never valid in UTF-8"},
        {bytes_of({0x22, 0xff, 0x0a, 0xc3, 0xa9, 0xc3}), "escapes, invalid and valid mixed"},
        {bytes_of({0xf0, 0x9f, 0x98}) + "\n", "a cut four-byte sequence before a newline"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wire::quoted_json_string(c.text), dumped(c.text)) << c.reason;
    }
    for (int b = 0; b < 0x20; ++b) {
        // The count-and-character constructor keeps a NUL as a string of length one.
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(wire::quoted_json_string(one), dumped(one)) << "control byte " << b;
    }
}

TEST(WireTextWriter, RandomByteStringsMatchTheDump) {
    // Bytes drawn mostly from the interesting ranges: controls, quotes, lead and continuation
    // bytes, so that valid and invalid sequences both occur often.
    const std::vector<int> pool = {0x00, 0x09, 0x0a, 0x1f, 0x20, 0x22, 0x41, 0x5c, 0x7f,
                                   0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc2, 0xdf,
                                   0xe0, 0xe1, 0xed, 0xef, 0xf0, 0xf3, 0xf4, 0xf5, 0xff};
    // A fixed seed repeats the sequence on each run, so a failing case number can be found again.
    // The distributions are implementation-defined, so another standard library may produce other
    // strings from it.
    std::mt19937 random(20261216);
    // Both ends are included: empty strings occur, and twelve bytes leave room for several
    // multi-byte sequences in a row.
    std::uniform_int_distribution<std::size_t> length(0, 12);
    // The upper end is included as well, hence the minus one; without it the index could run past
    // the pool.
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int i = 0; i < 20'000; ++i) {
        std::string text;
        const std::size_t n = length(random);
        for (std::size_t k = 0; k < n; ++k) {
            text += static_cast<char>(pool[pick(random)]);
        }
        // ASSERT ends the loop at the first mismatch instead of printing thousands of them.
        ASSERT_EQ(wire::quoted_json_string(text), dumped(text)) << "case " << i;
    }
}

TEST(WireTextWriter, DoublesMatchTheDump) {
    const std::vector<double> cases = {0.0,
                                       -0.0,
                                       1.0,
                                       -1.5,
                                       0.1,
                                       1.0 / 3.0,
                                       123456789.0,
                                       1e15,
                                       1e16,
                                       1e17,
                                       1e21,
                                       1e22,
                                       1e100,
                                       1e-4,
                                       1e-5,
                                       1e-7,
                                       123e-20,
                                       std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::min(),
                                       std::numeric_limits<double>::denorm_min(),
                                       std::numeric_limits<double>::epsilon(),
                                       9007199254740993.0,
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN()};
    // The table mixes values that print in plain digits with ones that need an exponent, both
    // zeros, and the limits of the type. 9007199254740993 is 2^53 + 1, which a double cannot hold,
    // so the value tested is really 9007199254740992.
    for (double d : cases) {
        // A new string for each value, because append_json_double adds to what is already there.
        std::string text;
        wire::append_json_double(text, d);
        EXPECT_EQ(text, dumped(d)) << d;
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 20'000; ++i) {
        // Takes 64 random bits as a double, which spreads the values over the whole range of
        // exponents. One pattern in 2048 has all exponent bits set, so about ten of the 20,000 are
        // NaN or infinite and must match as null.
        const double d = std::bit_cast<double>(random());
        std::string text;
        wire::append_json_double(text, d);
        // Prints the bits because a streamed double is rounded to six digits and would not
        // identify the value.
        ASSERT_EQ(text, dumped(d)) << "bits " << std::bit_cast<std::uint64_t>(d);
    }
}

TEST(WireTextWriter, EveryFormOfDeclarationWritesTheSameBytes) {
    // Sets each member away from its default, so each marker is seen with something to write.
    TextProbeRecord full;
    full.small = std::numeric_limits<std::int8_t>::min();
    full.big = std::numeric_limits<std::uint64_t>::max();
    full.ratio = 0.1F;
    full.precise = -2.5e-8;
    full.text = "tab\there \"q\" \xe2\x98\x83 \x01 bad\xff";
    // Present but empty: this must come out as "" and not as the null of an absent value.
    full.maybe = "";
    full.left_out = -7;
    full.any = nlohmann::json::parse(R"({"z":[1,2.5,null,"\u00e9"],"a":{"b":true}})");
    full.tags = {"a", "", "\n"};
    full.hidden = "never written";
    // The first inner list is empty and the second mixes a present with an absent weight.
    full.nested = {{}, {TextProbeInner{"x", 1.0}, TextProbeInner{"y", std::nullopt}}};
    full.pair = {std::numeric_limits<std::int32_t>::min(), 0};
    // Given out of order; the map hands out `a` first, then the key that contains a quote.
    full.shades = {{"b\"", TextProbeShade::DeepDark}, {"a", TextProbeShade::Empty}};
    full.shade = TextProbeShade::DeepDark;
    // The weight is present, so its key stays and the NaN becomes null; an absent weight would
    // drop the key.
    full.inner = TextProbeInner{"in", std::numeric_limits<double>::quiet_NaN()};
    full.outcome = std::unexpected(std::string("failed \\ badly"));
    // The message ends in the first byte of a two-byte character, which checks replacement inside
    // an error record.
    full.done = std::unexpected(AppErrorWire{"CODE", "m\xc3", Severity::Warning, nullptr});

    TextProbeRecord sparse;  // absent optionals, empty lists, a void success
    TextProbeRecord present_null = sparse;
    // An optional that holds a JSON null, not an empty optional: the key is written with null,
    // whereas in `sparse` it is left out.
    present_null.any = nlohmann::json(nullptr);
    // The enum has int as its underlying type, so 9 is a legal value even though no enumerator has
    // it.
    present_null.shade = static_cast<TextProbeShade>(9);  // a value past the list: null

    expect_same_bytes(full, "every marker with present values");
    expect_same_bytes(sparse, "every marker with absent and empty values");
    expect_same_bytes(present_null, "a present null kept; an unlisted choice value");
    // A full record next to a sparse one checks the separators between items and between members
    // that drop out.
    expect_same_bytes(std::vector<TextProbeRecord>{full, sparse}, "a list of records");
    expect_same_bytes(TextProbeSorted{3, 1, "m"}, "members in byte order of their keys");
    expect_same_bytes(TextProbeRepeated{1, "b", 2}, "a repeated key keeps its first place");
    expect_same_bytes(TextProbeWrapped{5}, "a transparent type");
    expect_same_bytes(TextProbeEmpty{}, "a unit type");
    expect_same_bytes(std::optional<TextProbeEmpty>{}, "an absent unit");

    const std::vector<TextProbeInternal> internal = {TextProbeInner{"i", 2.0}, TextProbeEmpty{},
                                                     TextProbeTagClash{"mine", 4}};
    // The integer is spelled with its exact type to select the std::int64_t alternative.
    const std::vector<TextProbeAdjacent> adjacent = {TextProbeInner{"a", std::nullopt},
                                                     TextProbeEmpty{}, std::int64_t{-1}};
    const std::vector<TextProbeUntagged> untagged = {std::string("u\x7f"), TextProbeInner{"v", 0.5},
                                                     TextProbeEmpty{}};
    for (const auto& v : internal) {
        expect_same_bytes(v, "internally tagged, a member named like the tag included");
    }
    for (const auto& v : adjacent) {
        expect_same_bytes(v, "adjacently tagged");
    }
    for (const auto& v : untagged) {
        expect_same_bytes(v, "untagged");
    }
}

// Rows differ in their id alone. The values cover the edges of a catalogue row: broken UTF-8 in
// the artist, an empty album next to an absent album artist, a zero track number that is still
// present, and the largest and smallest 64-bit integers.
TrackRowDto odd_track_row(std::int64_t id) {
    TrackRowDto row;
    row.id = id;
    row.title = "Caf\xc3\xa9 \"Live\"\t\xf0\x9f\x8e\xb8";
    row.artist = "\xff\xfe broken";
    row.album = "";
    row.album_artist = std::nullopt;
    row.genre = "Rock\\Pop";
    row.year = -1;
    row.track_num = 0;
    row.duration_ms = std::numeric_limits<std::int64_t>::max();
    row.cover_hash = "0123456789abcdef0123456789abcdef";
    row.codec = std::nullopt;
    row.lossless = true;
    row.rating = 10;
    row.added_at = std::numeric_limits<std::int64_t>::min();
    return row;
}

TEST(WireTextWriter, CatalogueTypesWriteTheSameBytes) {
    TrackPageDto page;
    // A default row between two filled ones puts absent values in the middle of the list.
    page.rows = {odd_track_row(1), TrackRowDto{}, odd_track_row(-3)};
    page.total = 3;
    expect_same_bytes(page, "a track page with odd texts and absent values");
    expect_same_bytes(TrackPageDto{}, "an empty page");

    AlbumRowDto album{7, "A\nB", "C", 8, "", 1999, 12, 3'600'000};
    ArtistRowDto artist{9, "\x1f", "", 1, 2, 3, 4};
    PlaylistDto playlist;
    playlist.name = "Mine";
    playlist.description = "d\xc0";
    playlist.cover_hashes = {"a", "b"};
    HomeSectionsDto home;
    // One list holds an album, an artist and a playlist, so items of different shape follow each
    // other.
    home.continue_listening = {album, artist, playlist};
    home.favorites = {album};
    expect_same_bytes(home, "Home with all three flat contexts");

    SearchResults search;
    search.query = "q\"";
    search.albums = {AlbumSummary{"x", "y", "", 1}};
    expect_same_bytes(search, "search without a best match");
    // Copies the first album, so `albums` has to be filled before this line. The same search is
    // compared before and after, which shows the effect of this one member.
    search.best_match =
        BestMatch{SearchResultType::Album, std::nullopt, search.albums[0], std::nullopt};
    expect_same_bytes(search, "search with a best match");

    TrackDetailsDto details;
    // The infinite tempo must come out as null and not as a word that JSON lacks.
    details.bpm = std::numeric_limits<double>::infinity();
    details.technical.replay_gain.track_gain_db = -6.02;
    // This is 32767 / 32768, which a double holds exactly, so all fifteen decimals belong in the
    // output.
    details.technical.replay_gain.album_peak = 0.999969482421875;
    details.lyrics_sources = {"embedded", "lrc"};
    expect_same_bytes(details, "the inspector, doubles and a non-finite one");

    // The context lists `b` before `a`, and the JSON type sorts them, so `a` with its control
    // character is written first.
    expect_same_bytes(HomeSectionsResult(std::unexpected(AppErrorWire{
                          "X", "y", Severity::High, nlohmann::json{{"b", 1}, {"a", "\x01"}}})),
                      "an error result with a context, keys sorted");
}

}  // namespace
}  // namespace zuno::domain
