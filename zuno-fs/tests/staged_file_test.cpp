/*
 * Checks the life of a `StagedFile`: staging puts the bytes in a temporary file beside the target,
 * and a commit moves them into place. Until then the target keeps its old content or stays
 * missing. Dropping the object or failing the commit must leave the target as it was and remove
 * the temporary file. The tests observe this from outside, by reading targets and listing
 * temporary names in the folder.
 */
#include <gtest/gtest.h>

#include <optional>

#include "fs_test_support.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::fs {
namespace {

using testing::TempFolder;
using testing::temporary_names;
namespace stdfs = std::filesystem;

TEST(StagedFile, TargetsChangeOnlyAtTheirCommitsInTheOrderGiven) {
    TempFolder temp;
    const auto root = temp / "local";
    const auto folder = root / "covers" / "ab";
    // One target exists beforehand and the other does not, so both replacing and creating are
    // covered.
    testing::write_file(folder / "meta", "old details");
    const auto picture = testing::patterned_bytes(300'000);

    auto image = StagedFile::stage(root, "covers/ab/src.jpg", picture);
    ASSERT_TRUE(image.has_value()) << image.error().display();
    auto details = StagedFile::stage(root, "covers/ab/meta", "new details");
    ASSERT_TRUE(details.has_value()) << details.error().display();
    EXPECT_FALSE(stdfs::exists(folder / "src.jpg")) << "nothing is in place before a commit";
    EXPECT_EQ(testing::read_file(folder / "meta"), "old details");
    EXPECT_EQ(temporary_names(folder).size(), 2u) << "each waits beside its target";

    // Waits on the second file although the first is committed next; the wait alone must not place
    // it, as the check on "meta" below confirms.
    details->wait_written();
    auto placed = image->commit();
    ASSERT_TRUE(placed.has_value()) << placed.error().display();
    EXPECT_EQ(*placed, folder / "src.jpg");
    EXPECT_EQ(testing::read_file(folder / "src.jpg"), picture);
    EXPECT_EQ(testing::read_file(folder / "meta"), "old details") << "its own commit is to come";

    ASSERT_TRUE(details->commit().has_value());
    EXPECT_EQ(testing::read_file(folder / "meta"), "new details");
    EXPECT_TRUE(temporary_names(folder).empty());
    // Just "src.jpg" and "meta" remain, so no leftover under another name goes unnoticed.
    EXPECT_EQ(testing::folder_names(folder).size(), 2u);
}

TEST(StagedFile, DroppedOrFailedLeavesTheTargetAndNoTemporaryFile) {
    TempFolder temp;
    const auto root = temp / "local";
    testing::write_file(root / "kept.json", "previous");
    // The file inside keeps "busy" from being empty, which makes it a target that a rename cannot
    // replace.
    testing::write_file(root / "busy" / "inside", "keep");

    {
        auto dropped = StagedFile::stage(root, "kept.json", "never placed");
        ASSERT_TRUE(dropped.has_value());
        // Ownership passes to `moved`. The count of one below shows that the move neither removes
        // nor doubles the temporary file; both objects end with this block.
        std::optional<StagedFile> moved(std::move(*dropped));
        ASSERT_EQ(temporary_names(root).size(), 1u);
    }
    EXPECT_EQ(testing::read_file(root / "kept.json"), "previous");
    EXPECT_TRUE(temporary_names(root).empty()) << "the drop removed it";

    // A non-empty folder stands at the target: the rename fails.
    auto blocked = StagedFile::stage(root, "busy", "x");
    ASSERT_TRUE(blocked.has_value());
    // The failure appears only here: staging under the name of an existing folder succeeds.
    auto failed = blocked->commit();
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind(), FileSafetyErrorKind::Io);
    EXPECT_EQ(failed.error().path(), root / "busy");
    EXPECT_EQ(testing::read_file(root / "busy" / "inside"), "keep");
    EXPECT_TRUE(temporary_names(root).empty()) << "a failed commit removes it";
    EXPECT_FALSE(blocked->commit().has_value()) << "a second commit has nothing to place";
}

TEST(StagedFile, RefusesNamesAndLinksThatLeaveTheRoot) {
    TempFolder temp;
    const auto root = temp / "zuno";
    stdfs::create_directories(root);
    stdfs::create_directories(temp / "outside");
    stdfs::create_symlink(temp / "outside", root / "escape");

    const struct {
        const char* name;
        FileSafetyErrorKind kind;
    } cases[] = {
        {"../x.json", FileSafetyErrorKind::BadRelativePath},
        {"escape/x.json", FileSafetyErrorKind::EscapesRoot},
    };
    // One name is refused by its text alone, the other only once its link is resolved.
    for (const auto& c : cases) {
        auto staged = StagedFile::stage(root, c.name, "{}");
        ASSERT_FALSE(staged.has_value()) << c.name;
        EXPECT_EQ(staged.error().kind(), c.kind) << c.name;
    }
    // A refusal must come before any write, so nothing may have reached the folder behind the
    // link.
    EXPECT_TRUE(stdfs::is_empty(temp / "outside"));
}

}  // namespace
}  // namespace zuno::fs
