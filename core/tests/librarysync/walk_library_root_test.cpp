// The listing phase of a full scan over temporary trees: what is collected, what is left out and
// why, the limits, the flags and the log lines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "librarysync/fixture_folder.hpp"
#include "librarysync/log_lines.hpp"
#include "zuno/core/librarysync/walk_library_root.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using fixtures::FixtureFolder;
using zuno::testing::ScopedRecordingSink;

// Reduces a walk to names relative to the root. Directory entries come in no fixed order, so a set
// is compared; it would also hide a file listed twice, which is why some tests check files.size()
// as well.
std::set<std::string> listed(const WalkOutcome& walk, const stdfs::path& root) {
    std::set<std::string> out;
    for (const auto& file : walk.files) {
        out.insert(file.path.lexically_relative(root).string());
    }
    return out;
}

using testing::count_log_lines;
using testing::count_log_lines_at;

// Fills in the arguments most tests leave alone: no excludes, default settings with the real
// folder opener, and a token that no source cancels.
WalkOutcome walk(const stdfs::path& root, std::vector<std::string> excludes = {},
                 const WalkSettings& settings = {}, const runtime::CancellationToken& cancel = {}) {
    return walk_library_root(RootSyncConfig{root, std::move(excludes), 1}, cancel, settings);
}

// All names are written into one tree and listed by a single walk, so each row is judged beside
// the others. CUE sheets and lyrics files are checked apart, because they go into their own
// collections and not into files.
TEST(WalkLibraryRoot, NamesTheListingTakesOrLeaves) {
    FixtureFolder tree;
    const auto& root = tree.root();
    struct Case {
        const char* path;
        bool listed;
        const char* reason;
    };
    const Case cases[] = {
        {".cache/a.mp3", false, "everything under a dot-folder is hidden"},
        {".hidden.mp3", false, "a dot-file is hidden"},
        {"Live/x.flac", false, "the exclude Live"},
        {"LIVE/sub/y.mp3", false, "the exclude matches ASCII letters in any case"},
        {"Live 2001/z.mp3", true, "a folder name that only starts like the exclude"},
        {"Other/Live/w.mp3", true, "an exclude is anchored at the root"},
        {"a.MP3", true, "extensions in any case"},
        {"b.Flac", true, "extensions in any case"},
        {"c.WV", true, "extensions in any case"},
        {"d.mp3.bak", false, "only the last extension counts"},
        {".mp3", false, "a name whose only dot is its first has no extension"},
        {"e.mp4", false, "not one of the audio extensions"},
    };
    for (const Case& c : cases) {
        tree.write(c.path, "x");
    }
    tree.write("f.CUE", "REM");
    tree.write("g.LRC", "[00:01.00]a");
    tree.write("h.Txt", "words");

    const WalkOutcome out = walk(root, {"Live"});
    const auto names = listed(out, root);
    for (const Case& c : cases) {
        EXPECT_EQ(names.count(c.path), c.listed ? 1u : 0u) << c.path << ": " << c.reason;
    }
    // ASSERT rather than EXPECT, since the next check indexes the first sheet.
    ASSERT_EQ(out.cue_sheets.size(), 1u) << "f.CUE is a sheet";
    EXPECT_EQ(out.cue_sheets[0].path, root / "f.CUE");
    EXPECT_EQ(out.sidecars.size(), 2u);
    // The index is keyed by the whole path in lower case, temporary folder included, so a lookup
    // must fold the full path the same way and not just the file name.
    EXPECT_EQ(out.sidecars.count(domain::text::lowercase_full((root / "g.LRC").string())), 1u)
        << "lower-cased full path";
    EXPECT_EQ(out.sidecars.count(domain::text::lowercase_full((root / "h.Txt").string())), 1u);
    EXPECT_FALSE(out.incomplete);
    EXPECT_FALSE(out.sidecars_truncated);
}

// The hidden-name rule may only look below the root; applied to the full path it would empty this
// library because of .collection.
TEST(WalkLibraryRoot, ARootInsideADotFolderIsWalked) {
    FixtureFolder tree;
    tree.write(".collection/Music/x.mp3", "x");
    const auto root = tree.root() / ".collection/Music";
    EXPECT_EQ(listed(walk(root), root), std::set<std::string>{"x.mp3"})
        << "names above the root do not count";
}

TEST(WalkLibraryRoot, ListsDownToDepth32AndSaysNothingOfDeeperFiles) {
    ScopedRecordingSink sink;
    FixtureFolder tree;
    std::string deep;
    // Makes the 31 folders d0 to d30. A file directly inside d30 is at depth 32, while d31 is
    // itself at depth 32 and its file at 33.
    for (int i = 0; i < 31; ++i) {
        deep += "d" + std::to_string(i) + "/";
    }
    tree.write(deep + "at32.mp3", "x");
    tree.write(deep + "d31/at33.mp3", "x");
    const WalkOutcome out = walk(tree.root());
    const auto names = listed(out, tree.root());
    EXPECT_EQ(names.count(deep + "at32.mp3"), 1u) << "a file inside 31 folders is at depth 32";
    EXPECT_EQ(names.count(deep + "d31/at33.mp3"), 0u) << "depth 33 is not listed";
    // Reaching the depth limit is neither an error nor a truncation, so the flag stays clear and
    // no warning is logged.
    EXPECT_FALSE(out.incomplete);
    EXPECT_EQ(count_log_lines_at(*sink, domain::log::Level::Warn), 0u);
}

// Following any of the links would list song.mp3 again under another name, and Loop leads back to
// the root, so following it would re-enter the tree.
TEST(WalkLibraryRoot, LinksAndSpecialFilesAddNothing) {
    FixtureFolder tree;
    const auto& root = tree.root();
    tree.write("Real/song.mp3", "x");
    stdfs::create_directory_symlink(root / "Real", root / "Linked");
    stdfs::create_directory_symlink(root, root / "Loop");
    stdfs::create_symlink(root / "Real/song.mp3", root / "file-link.mp3");
    // The FIFO has an audio extension, so only its file type can keep it out. If it could not be
    // made, the check below would prove nothing, hence ASSERT.
    ASSERT_EQ(::mkfifo((root / "x.mp3").c_str(), 0644), 0);

    const WalkOutcome out = walk(root);
    EXPECT_EQ(listed(out, root), std::set<std::string>{"Real/song.mp3"})
        << "a folder link, a loop and a file link are not followed; a FIFO is not a plain file";
    EXPECT_FALSE(out.incomplete);
}

TEST(WalkLibraryRoot, ANameThatCannotBeStoredIsSkippedWithOneLine) {
    ScopedRecordingSink sink;
    FixtureFolder tree;
    const auto& root = tree.root();
    tree.write("before.mp3", "x");
    // A hex escape in a string literal takes in every hex digit that follows it. The letters u and
    // n after the escapes here end them; a name going on with a to f or a digit would change the
    // byte.
    tree.write("with\x1Funit.mp3", "x");
    tree.write("bad\xFFname.mp3", "x");
    tree.write("after.mp3", "x");
    // The bad byte is in the folder's name while the three file names are fine, so a line per file
    // would show up as a count above 1 for the file message.
    for (const char* name : {"one.mp3", "two.flac", "three.ogg"}) {
        tree.write(stdfs::path("Folder\xFE") / name, "x");
    }

    const WalkOutcome out = walk(root);
    EXPECT_EQ(listed(out, root), (std::set<std::string>{"after.mp3", "before.mp3"}));
    EXPECT_EQ(count_log_lines(*sink,
                              "Skipping a file whose path holds a control character Zuno reserves"),
              1u);
    EXPECT_EQ(count_log_lines(*sink, "Skipping a file whose path is not valid UTF-8"), 1u);
    EXPECT_EQ(count_log_lines(*sink, "Skipping a folder whose path is not valid UTF-8"), 1u)
        << "one line for the folder, none for the three files in it";
    EXPECT_FALSE(out.incomplete) << "a skipped name never blocks the cleanup";
    for (const auto& r : sink->records()) {
        if (r.message == "Skipping a file whose path is not valid UTF-8") {
            // Relies on the path being the record's first field and held as a string; at() and
            // std::get throw otherwise. The three bytes EF BF BD are U+FFFD in UTF-8, put in place
            // of the single byte FF.
            EXPECT_EQ(std::get<std::string>(r.fields.at(0).value),
                      (root / "bad\xEF\xBF\xBDname.mp3").string())
                << "the path field is the lossy text";
        }
    }
}

TEST(WalkLibraryRoot, TimesSizesAndLimits) {
    ScopedRecordingSink sink;
    FixtureFolder tree;
    const auto& root = tree.root();
    const auto old = tree.write("old.mp3", "12345");
    // One day before 1970 for both access and modification time; the listing reports such a
    // negative time as 0.
    const struct timeval times[2] = {{-86'400, 0}, {-86'400, 0}};
    ASSERT_EQ(::utimes(old.c_str(), times), 0);
    const auto recent = tree.write("recent.mp3", "x");
    // The odd 123 ms at the end show that the time keeps its milliseconds and is not rounded to
    // whole seconds.
    FixtureFolder::set_mtime_ms(recent, 1'700'000'000'123);

    WalkOutcome out = walk(root);
    ASSERT_EQ(out.files.size(), 2u);
    for (const auto& f : out.files) {
        if (f.path == old) {
            EXPECT_EQ(f.mtime_ms, 0) << "a time before 1970";
            EXPECT_EQ(f.size_bytes, 5);
        } else {
            EXPECT_EQ(f.mtime_ms, 1'700'000'000'123);
        }
    }

    FixtureFolder many;
    // One file more than max_files below. The limit must keep exactly 1,000, raise the incomplete
    // flag and log once, however many files are left over.
    for (int i = 0; i < 1'001; ++i) {
        many.write("f" + std::to_string(i) + ".mp3", "");
    }
    for (int i = 0; i < 3; ++i) {
        many.write("l" + std::to_string(i) + ".lrc", "");
    }
    WalkSettings limited;
    limited.limits.max_files = 1'000;
    limited.limits.max_sidecars = 2;
    out = walk(many.root(), {}, limited);
    EXPECT_EQ(out.files.size(), 1'000u);
    EXPECT_TRUE(out.incomplete) << "the file limit";
    EXPECT_EQ(count_log_lines(*sink, "Too many files in one library root; the rest is not scanned"),
              1u);

    // A tree with lyrics files only, so the file limit cannot come into play and the sidecar limit
    // of 2 is seen alone. The same settings serve both walks.
    FixtureFolder lyrics;
    for (int i = 0; i < 3; ++i) {
        lyrics.write("l" + std::to_string(i) + ".lrc", "");
    }
    out = walk(lyrics.root(), {}, limited);
    EXPECT_EQ(out.sidecars.size(), 2u);
    EXPECT_TRUE(out.sidecars_truncated);
    EXPECT_FALSE(out.incomplete) << "a full sidecar index does not make the listing incomplete";
}

// Cancels from inside the opener, which makes the moment exact without a second thread. Whether A
// or B is opened first does not matter: one file is collected in either case.
TEST(WalkLibraryRoot, CancellationKeepsWhatWasCollected) {
    FixtureFolder tree;
    tree.write("A/1.mp3", "x");
    tree.write("B/2.mp3", "x");
    runtime::CancellationSource source;
    WalkSettings settings;
    std::vector<stdfs::path> opened;
    // The second folder opened cancels the walk: what the first gave stays.
    settings.open_directory = [&](const stdfs::path& folder, bool follow) {
        opened.push_back(folder);
        // The root is the first folder opened, so the third is the second of A and B.
        if (opened.size() == 3) {
            source.cancel();
        }
        // The folder is still opened normally, so the missing file is due to the cancellation
        // alone and not to an error.
        return open_directory(folder, follow);
    };
    const WalkOutcome out = walk(tree.root(), {}, settings, source.token());
    EXPECT_EQ(out.files.size(), 1u);
    EXPECT_FALSE(out.incomplete) << "a cancelled listing is not an incomplete one";
}

// Covers the two places where opening can fail: the root, which leaves everything empty, and a
// folder below it, which loses only its own content. Both set incomplete, since files not seen may
// still exist.
TEST(WalkLibraryRoot, TraversalErrorsMakeTheListingIncomplete) {
    ScopedRecordingSink sink;
    FixtureFolder tree;
    WalkOutcome out = walk(tree.root() / "gone");
    EXPECT_TRUE(out.files.empty());
    EXPECT_TRUE(out.cue_sheets.empty());
    EXPECT_TRUE(out.sidecars.empty());
    EXPECT_TRUE(out.incomplete) << "a missing root";
    EXPECT_EQ(count_log_lines(*sink, "Scan traversal error, aborting cleanup pass"), 1u);

    // The file is really there and readable, so its absence from the list can only come from the
    // refused open.
    tree.write("Locked/hidden.mp3", "x");
    tree.write("Open/seen.mp3", "x");
    tree.write("top.mp3", "x");
    WalkSettings settings;
    // Tests run as root, which reads a folder of mode 000: the opener refuses instead.
    settings.open_directory = [&](const stdfs::path& folder,
                                  bool follow) -> std::expected<DirHandle, std::error_code> {
        if (folder.filename() == "Locked") {
            return std::unexpected(std::make_error_code(std::errc::permission_denied));
        }
        return open_directory(folder, follow);
    };
    out = walk(tree.root(), {}, settings);
    EXPECT_EQ(listed(out, tree.root()), (std::set<std::string>{"Open/seen.mp3", "top.mp3"}))
        << "the walk goes on past the folder it could not open";
    EXPECT_TRUE(out.incomplete);
    // The sink spans both walks, so the count is one line for the missing root plus one for
    // Locked.
    EXPECT_EQ(count_log_lines(*sink, "Scan traversal error, aborting cleanup pass"), 2u);
}

}  // namespace
}  // namespace zuno::core::librarysync
