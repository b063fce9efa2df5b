/*
 * Checks how paths are joined to a root folder and kept inside it, using real folders and symbolic
 * links on disk. The fixture builds one root whose links lead inside, outside, to a sibling and to
 * nothing. `join_checked_path` is tested as the strict join, which looks at the target too and
 * creates the root, while `join_app_path` looks only at the target's folder and creates nothing.
 * The remaining tests cover component comparison, root creation, folder creation and the parent of
 * a path.
 */
#include <gtest/gtest.h>

#include "fs_test_support.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::fs {
namespace {

using testing::TempFolder;
namespace stdfs = std::filesystem;

// A root with a link leading out of it, a dangling link and a sibling folder whose name merely
// starts with the root's.
class RootsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The root sits one level below the temporary folder, which leaves room for the folders
        // outside it that the links point to.
        root = temp / "zuno";
        stdfs::create_directories(root / "themes");
        stdfs::create_directories(temp / "zuno2");
        stdfs::create_directories(temp / "outside");
        stdfs::create_symlink(temp / "outside", root / "escape");
        // The target is deliberately not created, so following this link fails while the link
        // itself exists.
        stdfs::create_symlink(temp / "missing", root / "dangling");
        stdfs::create_symlink(root / "themes", root / "inner-link");
        // The resolved target ends in "zuno2" and so begins with the root's own text; a string
        // comparison would take it for a path inside the root.
        stdfs::create_symlink(temp / "zuno2", root / "sibling");
    }
    TempFolder temp;
    stdfs::path root;
};

TEST_F(RootsTest, LiesInsideComparesComponents) {
    EXPECT_TRUE(lies_inside("/data/zuno/a", "/data/zuno"));
    // Iterating a path with a trailing slash yields an extra empty component, which must not count
    // as a deeper folder.
    EXPECT_TRUE(lies_inside("/data/zuno", "/data/zuno/"));
    EXPECT_FALSE(lies_inside("/data/zuno2", "/data/zuno")) << "no text-prefix match";
    EXPECT_FALSE(lies_inside("/data", "/data/zuno"));
}

struct JoinCase {
    const char* relative;
    bool accepted;
    // Accepted rows fill this with {}, and the loop reads it only after a refusal.
    FileSafetyErrorKind kind;  // when refused
    const char* reason;
};

TEST_F(RootsTest, CheckedJoinTable) {
    const JoinCase cases[] = {
        {"themes/dark.toml", true, {}, "a new file in an existing folder"},
        {"new/deeper/file.json", true, {}, "missing folders resolve through their ancestors"},
        {"inner-link/x.toml", true, {}, "a link that stays inside the root"},
        {"escape/x.toml", false, FileSafetyErrorKind::EscapesRoot, "a link leading outside"},
        {"escape", false, FileSafetyErrorKind::EscapesRoot, "the link itself as the target"},
        {"sibling/x", false, FileSafetyErrorKind::EscapesRoot,
         "a folder whose name extends the root's"},
        {"dangling/x.toml", false, FileSafetyErrorKind::Symlink, "a dangling link on the way"},
        {"dangling", false, FileSafetyErrorKind::Symlink, "a dangling link as the target"},
        {"../zuno2/x", false, FileSafetyErrorKind::BadRelativePath, "'..' before any resolution"},
    };
    for (const auto& c : cases) {
        auto joined = join_checked_path(root, c.relative);
        // ASSERT rather than EXPECT, because the next lines read the value or the error according
        // to what the row promises.
        ASSERT_EQ(joined.has_value(), c.accepted) << c.relative << ": " << c.reason;
        if (joined) {
            // The result keeps the path as given instead of its resolved form: "inner-link/x.toml"
            // stays under inner-link and is not rewritten to themes.
            EXPECT_EQ(*joined, root / c.relative) << c.reason;
        } else {
            EXPECT_EQ(joined.error().kind(), c.kind) << c.relative << ": " << c.reason;
        }
    }
}

TEST_F(RootsTest, ErrorsNameTheRightPath) {
    auto escaped = join_checked_path(root, "escape/a/b");
    ASSERT_FALSE(escaped.has_value());
    EXPECT_EQ(escaped.error().path(), root / "escape/a/b") << "EscapesRoot names the path given";

    // Same shape as the path above, but the reported path stops at the link: "dangling", without
    // "a/b".
    auto dangling = join_checked_path(root, "dangling/a/b");
    ASSERT_FALSE(dangling.has_value());
    EXPECT_EQ(dangling.error().path(), root / "dangling") << "Symlink names the link reached";
}

TEST_F(RootsTest, BackslashesJoinAsSeparators) {
    auto joined = join_checked_path(root, "themes\\dark.toml");
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, root / "themes" / "dark.toml");
}

TEST_F(RootsTest, JoinAppPathResolvesOnlyTheParent) {
    // The target itself may be a dangling link (an old file to delete): only its folder counts.
    auto joined = join_app_path(root, "dangling");
    // The strict join refuses this same name with a Symlink error in the table above.
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(*joined, root / "dangling");
    auto escaped = join_app_path(root, "escape/old.log");
    ASSERT_FALSE(escaped.has_value());
    EXPECT_EQ(escaped.error().kind(), FileSafetyErrorKind::EscapesRoot);
}

TEST_F(RootsTest, JoinAppPathUnderMissingRootCreatesNothing) {
    const auto missing = temp / "not-yet" / "zuno";
    auto joined = join_app_path(missing, "logs/zuno.log");
    ASSERT_TRUE(joined.has_value()) << joined.error().display();
    EXPECT_EQ(*joined, missing / "logs" / "zuno.log");
    // Checks the topmost missing folder, so a partly created chain would be noticed as well.
    EXPECT_FALSE(stdfs::exists(temp / "not-yet"));
}

// The counterpart of the test above: here two missing levels, "fresh" and "zuno", must exist after
// the join.
TEST_F(RootsTest, JoinCheckedPathCreatesTheRoot) {
    const auto missing = temp / "fresh" / "zuno";
    auto joined = join_checked_path(missing, "a.json");
    ASSERT_TRUE(joined.has_value());
    EXPECT_TRUE(stdfs::is_directory(missing));
}

TEST_F(RootsTest, CanonicalRootCreationFailureIsIo) {
    // A regular file stands where a parent folder is needed, so creating the root below it has to
    // fail.
    testing::write_file(temp / "file", "x");
    auto root_under_file = canonical_root(temp / "file" / "zuno", true);
    ASSERT_FALSE(root_under_file.has_value());
    EXPECT_EQ(root_under_file.error().kind(), FileSafetyErrorKind::Io);
    // The error must also carry the underlying cause, not just its kind.
    EXPECT_TRUE(root_under_file.error().source());
}

TEST_F(RootsTest, EnsureFolderInsideRoot) {
    // Neither "a" nor "b" exists yet, so both levels have to be created by one call.
    ASSERT_TRUE(ensure_folder_inside_root(root, root / "a" / "b").has_value());
    EXPECT_TRUE(stdfs::is_directory(root / "a" / "b"));
    auto outside = ensure_folder_inside_root(root, root / "escape" / "c");
    ASSERT_FALSE(outside.has_value());
    EXPECT_EQ(outside.error().kind(), FileSafetyErrorKind::EscapesRoot);
}

TEST(ParentFolder, RootAloneHasNoParent) {
    EXPECT_EQ(parent_folder_of("/a/b.json").value(), stdfs::path("/a"));
    // In std::filesystem the parent of "/" is "/" again, so the function has to recognise a bare
    // root instead of handing it back as its own parent.
    auto none = parent_folder_of("/");
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().kind(), FileSafetyErrorKind::EscapesRoot);
    EXPECT_FALSE(parent_folder_of("").has_value());
}

}  // namespace
}  // namespace zuno::fs
