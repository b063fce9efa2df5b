// Reading the page requests as command arguments arrive: a parsed object whose keys are visited
// in byte order, unknown keys skipped, each refusal with the reader's exact text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_from_text.hpp"
#include "zuno/domain/album_rows.hpp"
#include "zuno/domain/artist_rows.hpp"
#include "zuno/domain/track_page_args.hpp"

namespace zuno::domain {
namespace {

using nlohmann::json;

// The smallest filter that reads. Nullable members such as text, folder and the year bounds are
// left out on purpose, so that the cases can add them one at a time.
json valid_filter() {
    return json{
        {"liked", false}, {"lossless", false}, {"labelIds", json::array()}, {"missing", "hide"}};
}

json valid_track_page() {
    return json{{"filter", valid_filter()},
                {"sort", "artist"},
                {"dir", "asc"},
                {"offset", 0},
                {"limit", 50}};
}

// Unlike the track request, liked sits at the top level here and there is no nested filter.
json valid_album_page() {
    return json{{"sort", "artist"}, {"dir", "asc"}, {"offset", 0}, {"limit", 50}, {"liked", false}};
}

// Folds a read into one string, so that a single table can hold both successes and refusals, and a
// refusal has to match its text in full.
template <class T>
std::string outcome(const json& value) {
    auto read = wire::read_json<T>(value);
    return read ? "reads" : read.error();
}

struct Case {
    std::string reason;
    json value;
    std::string expected;  // "reads" or the refusal's text
};

// Takes the base by copy, so one valid request serves all the cases. A key that is not there yet
// is created, which is how the cases add unknown or nullable members.
json with(json base, const json::json_pointer& at, json value) {
    base[at] = std::move(value);
    return base;
}

// Erasing needs the enclosing object: "/filter/liked" is split into the parent "/filter" and the
// key "liked". For a top-level key such as "/liked" the parent is the whole request.
json without(json base, const json::json_pointer& at) {
    base[at.parent_pointer()].erase(at.back());
    return base;
}

TEST(CatalogueArgsRead, TrackPageArgs) {
    const json base = valid_track_page();
    // Most rows change one thing in a valid request. The integer rows sit just outside a range:
    // 256 and -1 for 0 to 255, and 9223372036854775808, which is 2^63, one more than a signed
    // 64-bit integer can hold. In the row with two faults "lossless" comes before "yearMin" in
    // byte order, so its error is the one reported, although yearMin was spoiled first. Arrays
    // that are too short and too long are refused with different texts.
    const std::vector<Case> cases = {
        {"the smallest request: nullable members left out", base, "reads"},
        {"a filter without liked names the key", without(base, "/filter/liked"_json_pointer),
         "missing field `liked`"},
        {"a request without labelIds fails", without(base, "/filter/labelIds"_json_pointer),
         "missing field `labelIds`"},
        {"sort strings match with case, and the error lists them all",
         with(base, "/sort"_json_pointer, "Artist"),
         "unknown variant `Artist`, expected one of `artist`, `album`, `title`, `year`, "
         "`duration`, `added`, `rating`, `relevance`"},
        {"two directions are joined by or", with(base, "/dir"_json_pointer, "ASC"),
         "unknown variant `ASC`, expected `asc` or `desc`"},
        {"ratingMin past the u8 range", with(base, "/filter/ratingMin"_json_pointer, 256),
         "invalid value: integer `256`, expected u8"},
        {"a negative ratingMin", with(base, "/filter/ratingMin"_json_pointer, -1),
         "invalid value: integer `-1`, expected u8"},
        {"a fraction for an integer", with(base, "/offset"_json_pointer, 1.5),
         "invalid type: floating point `1.5`, expected i64"},
        {"a year beyond 32 signed bits", with(base, "/filter/yearMin"_json_pointer, 3'000'000'000),
         "invalid value: integer `3000000000`, expected i32"},
        {"an offset above the signed 64-bit maximum",
         with(base, "/offset"_json_pointer, json(9'223'372'036'854'775'808ull)),
         "invalid value: integer `9223372036854775808`, expected i64"},
        {"a negative offset reads; the window check refuses it",
         with(base, "/offset"_json_pointer, -1), "reads"},
        {"an unknown key is skipped, whatever it holds",
         with(base, "/filter/extra"_json_pointer, json::array({1, "x"})), "reads"},
        {"a snake_case key is unknown, and the required camelCase one is missing",
         without(with(base, "/filter/label_ids"_json_pointer, json::array()),
                 "/filter/labelIds"_json_pointer),
         "missing field `labelIds`"},
        {"of two faulty keys the one first by bytes is reported",
         with(with(base, "/filter/yearMin"_json_pointer, "x"), "/filter/lossless"_json_pointer, 1),
         "invalid type: integer `1`, expected a boolean"},
        {"a folder in its array form",
         with(base, "/filter/folder"_json_pointer, json::array({"Rock", true})), "reads"},
        {"a folder without recursive", with(base, "/filter/folder"_json_pointer, {{"relPath", ""}}),
         "missing field `recursive`"},
        {"the request in its array form of five values",
         json::array({valid_filter(), "title", "desc", 10, 20}), "reads"},
        {"an array of four values", json::array({valid_filter(), "title", "desc", 10}),
         "invalid length 4, expected struct TrackPageArgs with 5 elements"},
        {"an array of six values", json::array({valid_filter(), "title", "desc", 10, 20, 30}),
         "invalid length 6, expected fewer elements in array"},
        {"a string for the whole request", json("x"),
         "invalid type: string \"x\", expected struct TrackPageArgs"},
    };
    for (const auto& c : cases) {
        // A failed row does not stop the loop, so one run shows all the mismatches, each with its
        // reason.
        EXPECT_EQ(outcome<TrackPageArgs>(c.value), c.expected) << c.reason;
    }

    // The table proves only that a request reads. From here on the values that were read are
    // checked too.
    auto no_text = wire::read_json<TrackPageArgs>(base);
    auto null_text =
        wire::read_json<TrackPageArgs>(with(base, "/filter/text"_json_pointer, nullptr));
    // Both reads must have succeeded before they are dereferenced below.
    ASSERT_TRUE(no_text && null_text);
    EXPECT_EQ(*no_text, *null_text) << "a null text and a missing one are both no text";
    EXPECT_FALSE(no_text->filter.text.has_value());

    // An array is read by position: filter, sort, dir, offset, limit. With offset 10 and limit 20
    // a swap of the two would be noticed.
    auto array_form =
        wire::read_json<TrackPageArgs>(json::array({valid_filter(), "title", "desc", 10, 20}));
    ASSERT_TRUE(array_form);
    EXPECT_EQ(array_form->sort, TrackSortDto::Title);
    EXPECT_EQ(array_form->limit, 20);
}

TEST(CatalogueArgsRead, AlbumPageArgsAreReadFromAnObjectOnly) {
    const json base = valid_album_page();
    // This request has no array form, so a six-value array is refused as a sequence before its
    // length or contents matter. The row with a bad sort and no liked shows the order of checks:
    // "liked" comes before "sort" in bytes, yet the sort error wins, because missing keys are
    // looked for only after all the present values have been read.
    const std::vector<Case> cases = {
        {"the smallest request", base, "reads"},
        {"the array form is refused like any other non-object",
         json::array({nullptr, "artist", "asc", 0, 50, false}),
         "invalid type: sequence, expected struct AlbumPageArgs"},
        {"liked is required although false is neutral", without(base, "/liked"_json_pointer),
         "missing field `liked`"},
        {"liked is no nullable boolean", with(base, "/liked"_json_pointer, nullptr),
         "invalid type: null, expected a boolean"},
        {"snake_case sort names are unknown", with(base, "/sort"_json_pointer, "liked_at"),
         "unknown variant `liked_at`, expected one of `artist`, `title`, `year`, `added`, "
         "`plays`, `likedAt`"},
        {"the two-word sort in camelCase", with(base, "/sort"_json_pointer, "likedAt"), "reads"},
        {"a bad sort is reported before the missing liked: values first, missing keys after",
         without(with(base, "/sort"_json_pointer, "Artist"), "/liked"_json_pointer),
         "unknown variant `Artist`, expected one of `artist`, `title`, `year`, `added`, "
         "`plays`, `likedAt`"},
        {"a fraction for limit", with(base, "/limit"_json_pointer, 2.5),
         "invalid type: floating point `2.5`, expected i64"},
        {"a string for offset", with(base, "/offset"_json_pointer, "0"),
         "invalid type: string \"0\", expected i64"},
        {"yearMin beyond 32 signed bits", with(base, "/yearMin"_json_pointer, 3'000'000'000),
         "invalid value: integer `3000000000`, expected i32"},
        {"a negative offset reads; the page check refuses it",
         with(base, "/offset"_json_pointer, -1), "reads"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome<AlbumPageArgs>(c.value), c.expected) << c.reason;
    }

    // A skipped key still gives a successful read, so success alone would not show whether 2000
    // had been taken as a year bound.
    auto snake = wire::read_json<AlbumPageArgs>(with(base, "/year_min"_json_pointer, 2000));
    ASSERT_TRUE(snake);
    EXPECT_FALSE(snake->year_min.has_value()) << "year_min is an unknown key, not a year bound";
    // Sets all four nullable members to null at once: text, genre and both year bounds.
    auto nulls = wire::read_json<AlbumPageArgs>(
        with(with(with(with(base, "/text"_json_pointer, nullptr), "/genre"_json_pointer, nullptr),
                  "/yearMin"_json_pointer, nullptr),
             "/yearMax"_json_pointer, nullptr));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, *wire::read_json<AlbumPageArgs>(base)) << "absent and null read alike";
    // The value is kept as sent, neither clamped to 0 nor refused at this stage.
    EXPECT_EQ(wire::read_json<AlbumPageArgs>(with(base, "/offset"_json_pointer, -1))->offset, -1);
}

TEST(CatalogueArgsRead, ArtistPageArgsAreReadFromAnObjectOnly) {
    // Borrows the album request and replaces only the sort, since "artist" is not one of this
    // request's sort names.
    json base = valid_album_page();
    base["sort"] = "name";
    // The last row gives yearMin a string, which an album request would refuse as no integer. Here
    // the key is unknown, so its value is passed over without a type check.
    const std::vector<Case> cases = {
        {"the smallest request", base, "reads"},
        {"the array form is refused", json::array({nullptr, "name", "asc", 0, 50, false}),
         "invalid type: sequence, expected struct ArtistPageArgs"},
        {"sort names match with case", with(base, "/sort"_json_pointer, "Name"),
         "unknown variant `Name`, expected one of `name`, `tracks`, `likedAt`"},
        {"the albums' sort keys are not the artists'", with(base, "/sort"_json_pointer, "artist"),
         "unknown variant `artist`, expected one of `name`, `tracks`, `likedAt`"},
        {"liked is required", without(base, "/liked"_json_pointer), "missing field `liked`"},
        {"year bounds are no member of this request: skipped",
         with(base, "/yearMin"_json_pointer, "not even a number"), "reads"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome<ArtistPageArgs>(c.value), c.expected) << c.reason;
    }
}

TEST(CatalogueArgsRead, ARepeatedKeyIsRefusedOnlyInText) {
    // The two limits differ, so the result shows which of them was used.
    const std::string text =
        R"({"sort":"artist","dir":"asc","offset":0,"limit":50,"limit":60,"liked":false})";
    // Reading straight from text meets both keys and can refuse the second. A parsed object has
    // already merged them, so the same fault cannot be seen there.
    auto from_text = wire::read_json_text<AlbumPageArgs>(text);
    // The error text may be read only when the read has failed, so this has to be asserted first.
    ASSERT_FALSE(from_text);
    EXPECT_EQ(from_text.error(), "duplicate field `limit`");
    // Parsed arguments hold each key once, the last one winning.
    auto parsed = wire::read_json<AlbumPageArgs>(json_from_text(text));
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->limit, 60);
}

}  // namespace
}  // namespace zuno::domain
