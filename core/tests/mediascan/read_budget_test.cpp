// The read budget and the tag reader's stream over it, on a source of endless bytes: reads
// are counted to the byte and then refused, seeks cost nothing, and one large read is
// answered whole (TagLib reads a whole ID3v2 tag or FLAC block in one call).
#include <gtest/gtest.h>

#include <vector>

#include "lib/taglib/budget_stream.hpp"
#include "zuno/fs/read_budget.hpp"

namespace zuno::core::taglib {
namespace {

// Answers every read whole with zero bytes and counts what it served.
class EndlessSource final : public fs::ReadSource {
  public:
    std::uint64_t served = 0;
    std::expected<std::size_t, std::error_code> read_at(std::uint64_t,
                                                        std::span<std::byte> out) override {
        served += out.size();
        return out.size();
    }
};

constexpr std::uint64_t kGiB = 1'073'741'824;

TEST(ReadBudgetTest, RunsOutAtExactlyTheBudgetAndSeeksAreFree) {
    EndlessSource source;
    fs::ReadBudget budget(source, fs::kTagReadBudgetBytes);
    std::vector<std::byte> chunk(10'000'000);
    std::uint64_t total = 0;
    std::uint64_t offset = 0;
    for (;;) {
        auto read = budget.read_at(offset, chunk);
        if (!read) {
            EXPECT_EQ(read.error(), fs::read_budget_exhausted());
            EXPECT_EQ(read.error().message(), "tag read budget exhausted");
            break;
        }
        total += *read;
        offset += 3 * kGiB;  // far apart: only the bytes read count
    }
    EXPECT_EQ(total, fs::kTagReadBudgetBytes);
    EXPECT_EQ(source.served, fs::kTagReadBudgetBytes);
    EXPECT_EQ(budget.read_at(0, {}).value(), 0u) << "an empty read answers 0, even when spent";
}

TEST(ReadBudgetTest, StreamAnswersALargeReadWholeAndKeepsTheBudgetError) {
    EndlessSource source;
    fs::ReadBudget budget(source, 40 * 1'048'576);
    BudgetStream stream(budget, 4 * kGiB, "endless");
    stream.seek(2 * kGiB, TagLib::IOStream::Beginning);
    EXPECT_EQ(stream.readBlock(30 * 1'048'576).size(), 30u * 1'048'576);
    EXPECT_EQ(stream.tell(), static_cast<long>(2 * kGiB + 30 * 1'048'576));
    EXPECT_FALSE(stream.error().has_value());

    // Small reads go through the 8 KiB buffer: ten reads of 4 bytes cost one buffer.
    const std::uint64_t before = source.served;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(stream.readBlock(4).size(), 4u);
    }
    EXPECT_EQ(source.served - before, kStreamBufferBytes);

    // The rest of the budget, then a short answer and the kept error.
    const auto rest = static_cast<unsigned long>(budget.left());
    stream.seek(0, TagLib::IOStream::Beginning);
    EXPECT_EQ(stream.readBlock(rest + 100).size(), rest);
    EXPECT_TRUE(stream.readBlock(100).isEmpty());
    ASSERT_TRUE(stream.error().has_value());
    EXPECT_EQ(*stream.error(), fs::read_budget_exhausted());
}

TEST(ReadBudgetTest, StreamStopsAtTheEndOfTheFile) {
    EndlessSource source;
    fs::ReadBudget budget(source, fs::kTagReadBudgetBytes);
    BudgetStream stream(budget, 20'000, "short");
    stream.seek(-5, TagLib::IOStream::End);
    EXPECT_EQ(stream.readBlock(100).size(), 5u);
    EXPECT_TRUE(stream.readBlock(100).isEmpty());
    EXPECT_FALSE(stream.error().has_value()) << "the end of the file is no error";
}

}  // namespace
}  // namespace zuno::core::taglib
