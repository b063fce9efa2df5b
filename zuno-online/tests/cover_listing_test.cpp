// The cover archive's listing as the callers get it: which images are kept, what their ids and
// labels become, their order and their number, and which answers do not read at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/online/coverart/cover_art_requests.hpp"
#include "zuno/online/coverart/cover_listing.hpp"

namespace zuno::online {
namespace {

// The ids of the kept images, or {-1} for an unreadable listing.
std::vector<long long> kept_ids(const std::string& text) {
    auto images = read_cover_listing(text);
    if (!images) {
        // Any other error fails the running test here, but the function still returns its mark, so
        // the caller's own comparison is made as well.
        EXPECT_EQ(images.error(), OnlineError::unreadable()) << text;
        return {-1};
    }
    std::vector<long long> ids;
    for (const auto& image : *images) {
        // The cast wraps ids above the signed range. 18446744073709551615 would come out as -1,
        // the same value as the mark for an unreadable listing, so a test of that id has to look
        // at the image itself.
        ids.push_back(static_cast<long long>(image.id));
    }
    return ids;
}

// The elements are pasted in as raw JSON, so a caller can pass several with commas between them,
// or ones of a wrong type or shape.
std::string listing_of(const std::string& images) {
    return R"({"images":[)" + images + "]}";
}

// The id column is raw JSON, so its quotes count: 17 is a number and "17" a text. A refused id
// costs only its image. The listing around it must still read, which is why those rows expect {}
// and not {-1}.
TEST(CoverListing, AnImageNeedsAWholeIdAboveZeroAsANumberOrUpToEighteenDigits) {
    const struct {
        std::string id;
        std::vector<long long> expected;
        const char* reason;
    } cases[] = {
        {"17", {17}, "a number"},
        {R"("17")", {17}, "a text of digits"},
        {R"("0017")", {17}, "leading zeros are read away"},
        {R"("000000000000000017")", {17}, "eighteen digits"},
        {"18446744073709551615", {-2}, "the largest unsigned 64-bit value"},
        {R"("+17")", {}, "a sign"},
        {R"(" 17")", {}, "a leading blank"},
        {R"("17.0")", {}, "a text with a decimal point"},
        {"17.0", {}, "a number with a fraction"},
        {"1e1", {}, "a number in exponent form"},
        {"-1", {}, "a negative number"},
        {"0", {}, "the number 0"},
        {R"("0")", {}, "the text 0"},
        {R"("")", {}, "an empty text"},
        {R"("0000000000000000017")", {}, "nineteen digits"},
        {"18446744073709551616", {}, "past the unsigned 64-bit range"},
        {"true", {}, "a boolean"},
        {"null", {}, "null"},
        {"[17]", {}, "an array"},
    };
    for (const auto& c : cases) {
        auto images = read_cover_listing(listing_of(R"({"id":)" + c.id + "}"));
        ASSERT_TRUE(images) << c.reason;
        // {-2} is no id but a mark for the one row whose id does not survive the cast in kept_ids.
        // That row is compared unsigned, on the image itself, and skips the common check below.
        if (c.expected == std::vector<long long>{-2}) {
            ASSERT_EQ(images->size(), 1u) << c.reason;
            EXPECT_EQ(images->front().id, 18'446'744'073'709'551'615ull) << c.reason;
            continue;
        }
        EXPECT_EQ(kept_ids(listing_of(R"({"id":)" + c.id + "}")), c.expected) << c.reason;
    }
    EXPECT_EQ(kept_ids(listing_of(R"({"front":true})")), std::vector<long long>{}) << "no id";
}

// Faults come at two levels. One in the outer value, such as images given twice, loses the whole
// listing. One inside an image loses that image alone, and the good id 2 after it shows that
// reading goes on.
TEST(CoverListing, WireRulesSkipAnImageOrMakeTheListingUnreadable) {
    const struct {
        std::string text;
        std::vector<long long> expected;  // {-1}: unreadable
        const char* reason;
    } cases[] = {
        {"{}", {}, "no images key: an empty list, not nothing"},
        {R"({"images":[]})", {}, "an empty array"},
        {R"({"release":"x","other":1})", {}, "only keys not listed"},
        {"[]", {}, "the positional form without its field"},
        {R"([[{"id":3}]])", {3}, "the positional form of the listing"},
        {R"([[],1])", {-1}, "a positional listing with two fields"},
        {R"({"images":null})", {-1}, "images null"},
        {R"({"images":{}})", {-1}, "images of another type"},
        {R"({"images":[{"id":1}],"images":[{"id":2}]})", {-1}, "images twice"},
        {R"({"images":[]} x)", {-1}, "text after the value"},
        {R"({"images":[)", {-1}, "not JSON"},
        {R"("images")", {-1}, "neither an object nor an array"},
        {listing_of(R"({"id":1,"front":true,"front":true},{"id":2})"), {2}, "front twice"},
        {listing_of(R"({"id":1,"id":1},{"id":2})"), {2}, "id twice"},
        {listing_of(R"({"id":1,"front":"yes"},{"id":2})"), {2}, "front as a text"},
        {listing_of(R"({"id":1,"back":null},{"id":2})"), {2}, "back null"},
        {listing_of(R"({"id":1,"approved":1},{"id":2})"), {2}, "approved as a number"},
        {listing_of(R"({"id":1,"types":null},{"id":2})"), {2}, "types null"},
        {listing_of(R"({"id":1,"types":["Front",3]},{"id":2})"), {2}, "a type that is a number"},
        {listing_of(R"(5,"x",null,{"id":2})"), {2}, "elements that are no record"},
        {listing_of(R"([4,true,false,true,["Front"]],{"id":2})"), {4, 2}, "a positional image"},
        {listing_of(R"([4],[],[1,false,false,false,[],0])"), {4}, "1 to 5 positional fields"},
        {listing_of(R"([5,"no"])"), {}, "a positional flag of another type"},
        {listing_of(R"({"id":6,"comment":{"deep":[1]},"thumbnails":{}})"), {6}, "keys not listed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kept_ids(c.text), c.expected) << c.reason << ": " << c.text;
    }
}

// The order is by front, then approved, then back, and images equal in all three must not change
// places. The ids 5, 3, 4 are neither rising nor falling, so a sort that fell back on the id in
// either direction would show.
TEST(CoverListing, FrontThenApprovedThenBackWithEqualImagesInListingOrderAndTwelveAtMost) {
    const struct {
        std::string images;
        std::vector<long long> expected;
        const char* reason;
    } cases[] = {
        {R"({"id":1,"back":true},{"id":2,"front":true})",
         {2, 1},
         "a back cover listed first comes after the front"},
        {R"({"id":1,"front":true},{"id":2,"front":true,"approved":true})",
         {2, 1},
         "an approved front moves before one that is not"},
        {R"({"id":1},{"id":2,"back":true},{"id":3})",
         {2, 1, 3},
         "a back cover before the plain images"},
        {R"({"id":5,"front":true},{"id":3,"front":true},{"id":4,"front":true})",
         {5, 3, 4},
         "equal images keep their order"},
        {R"({"id":1,"approved":true},{"id":2,"front":true})", {2, 1}, "front before approved"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kept_ids(listing_of(c.images)), c.expected) << c.reason;
    }

    // Only the last of the fifteen is a front cover. Cutting to twelve before sorting would lose
    // it and leave 1 to 12. Sorting first puts 15 at the head, keeps 1 to 11 behind it and drops
    // 12, 13 and 14.
    std::string fifteen;
    for (int id = 1; id <= 15; ++id) {
        // One operand has to be a std::string, because two character pointers cannot be added.
        fifteen += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
                   (id == 15 ? R"(,"front":true})" : "}");
    }
    EXPECT_EQ(kept_ids(listing_of(fifteen)),
              (std::vector<long long>{15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))
        << "fifteen give twelve, cut after the sort";
}

TEST(CoverListing, TypeLabelsAreCleanedToThirtyTwoCharactersAndEmptyOnesDropped) {
    auto images = read_cover_listing(
        listing_of(R"({"id":1,"front":true,"back":false,"approved":true,"types":)"
                   R"(["", "  Front \t", "\u200B", ")" +
                   std::string("Medium-") + std::string(40, 'x') + R"("]})"));
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 1u);
    const CoverArtImage& image = images->front();
    // "Medium-" has 7 characters, so 25 of the 40 x's fit into the 32.
    EXPECT_EQ(image.types, (std::vector<std::string>{"Front", "Medium-" + std::string(25, 'x')}));
    EXPECT_TRUE(image.front);
    EXPECT_FALSE(image.back);
    EXPECT_TRUE(image.approved);
}

TEST(CoverListing, FileNamesAndKeysNameTheSize) {
    // The limits are bytes: 2,097,152 is 2 MiB for the small size, and 8,388,608 is 8 MiB, shared
    // by the other two.
    const struct {
        CoverSize size;
        const char* file;
        std::uint64_t limit;
    } cases[] = {
        {CoverSize::Small, "123-250.jpg", 2'097'152},
        {CoverSize::Medium, "123-500.jpg", 8'388'608},
        {CoverSize::Large, "123-1200.jpg", 8'388'608},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cover_image_file_name(123, c.size), c.file);
        EXPECT_EQ(cover_size_limit(c.size), c.limit) << c.file;
    }
    EXPECT_EQ(cover_listing_cache_key("abc"), "caa:release:abc");
    // The key function is given no size here, and its key ends in 250, the number in the small
    // image's file name.
    EXPECT_EQ(cover_image_cache_key("abc", 123), "caa:img:abc:123:250");
}

}  // namespace
}  // namespace zuno::online
