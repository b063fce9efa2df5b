// A heap-kept member behaves as the plain member it replaces: empty reads as a default value,
// copies are independent, and equality compares values, however they were made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/domain/heap_value.hpp"
#include "zuno/domain/track.hpp"

namespace zuno::domain {
namespace {

// The defaulted equality compares both members, which is what the HeapValue comparisons below rest
// on.
struct Parts {
    std::string name;
    std::vector<int> numbers;
    bool operator==(const Parts&) const = default;
};

TEST(HeapValue, ReadsWritesCopiesAndComparesAsAPlainValue) {
    // Const, so only the read access is used; the default value has to be readable without
    // anything having been written.
    const HeapValue<Parts> empty;
    EXPECT_EQ(*empty, Parts{}) << "an empty one reads as the default value";
    EXPECT_TRUE(empty->numbers.empty());

    HeapValue<Parts> written;
    written->name = "a";
    written->numbers.push_back(1);
    EXPECT_EQ(*written, (Parts{"a", {1}}));

    HeapValue<Parts> copy = written;
    copy->numbers.push_back(2);
    // The copy was changed first. If the two shared storage, the 2 would show up here as well.
    EXPECT_EQ(written->numbers, std::vector<int>{1}) << "a copy owns its own value";
    EXPECT_EQ(copy->numbers, (std::vector<int>{1, 2}));

    HeapValue<Parts> assigned;
    assigned = written;
    EXPECT_EQ(assigned, written);
    assigned = HeapValue<Parts>{};
    EXPECT_EQ(*assigned, Parts{}) << "assigning an empty one empties it";

    struct Case {
        HeapValue<Parts> a;
        HeapValue<Parts> b;
        bool equal;
        const char* reason;
    };
    // Separates "holds nothing" from "holds a default value". The two are stored differently but
    // must compare equal, or a mere non-const access would change the outcome of a comparison.
    HeapValue<Parts> touched;
    static_cast<void>(*touched);  // made by a write access, left at its default
    const Case cases[] = {
        {{}, {}, true, "two empty ones"},
        {{}, touched, true, "empty against a made default value"},
        {{}, Parts{"x", {}}, false, "empty against a value"},
        {Parts{"x", {3}}, Parts{"x", {3}}, true, "equal values"},
        {Parts{"x", {3}}, Parts{"x", {4}}, false, "values that differ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.reason;
}

TEST(HeapValue, TrackRecordsWithAndWithoutExtrasCompareByValue) {
    Track read_back;
    Track scanned;
    EXPECT_EQ(read_back, scanned);
    // A write through extras creates them in this record only, so it now differs from the one left
    // without. The copy below must carry the codec along.
    scanned.extras->codec = "flac";
    EXPECT_NE(read_back, scanned);
    Track copy = scanned;
    EXPECT_EQ(copy, scanned);
    EXPECT_EQ(copy.extras->codec, "flac");
    // Would fail if the extras were placed directly inside Track, as a class is at least as large
    // as its members.
    EXPECT_LT(sizeof(Track), sizeof(TrackExtras)) << "the extras stay out of the record";
}

}  // namespace
}  // namespace zuno::domain
