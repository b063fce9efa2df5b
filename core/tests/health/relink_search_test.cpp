// The relink search over real temporary trees: which folder lies inside which root, what the walk
// visits and passes over, which names count as audio, the order of the cheap tests (counted
// through the key seam), and the item and key limits met with small trees.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "health/relink_files.hpp"
#include "zuno/core/health/relink_search.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::health {
namespace {

namespace stdfs = std::filesystem;
using librarysync::RootSyncConfig;
using testing::key_of;
using testing::write_seeded;

// Files written by song() have this length and search() passes it as the recorded size by default,
// so the size test lets them through and the outcome turns on place, name or content.
constexpr std::size_t kSongBytes = 3'000;

// "found <root id> <rel_path> at <path>", "notFound", "truncated", or "<code>: <message>".
std::string outcome_text(const std::expected<RelinkSearchOutcome, domain::AppError>& outcome) {
    if (!outcome) {
        return std::string(outcome.error().code()) + ": " + outcome.error().message();
    }
    if (const auto* found = std::get_if<RelinkFound>(&*outcome)) {
        return "found " + std::to_string(found->root_id) + " " + found->rel_path + " at " +
               found->path;
    }
    return std::holds_alternative<RelinkNotFound>(*outcome) ? "notFound" : "truncated";
}

class RelinkSearch : public ::testing::Test {
  protected:
    // The wanted key comes from a real file with seed 's'. A file from song() with its default
    // seed has the same bytes and so the same key, while another seed gives a file of equal size
    // that only the key can tell apart.
    RelinkSearch() : song_key(key_of(write_seeded(tmp / "key-source.bin", 's', kSongBytes))) {}

    // The search with the real key behind a counter; `keys` holds the count afterwards.
    std::string search(const stdfs::path& folder, const std::vector<RootSyncConfig>& roots,
                       std::uint64_t size = kSongBytes, RelinkLimits limits = {},
                       bool keys_fail = false) {
        // Reset here so that the count a test reads afterwards belongs to its latest search alone.
        keys = 0;
        RelinkSearchOptions options{
            limits, [&](const stdfs::path& file) -> fs::FsResult<std::string> {
                // Counted before the failure branch, so an attempt that ends in an error is a key
                // spent as well.
                ++keys;
                if (keys_fail) {
                    return std::unexpected(
                        fs::FileSafetyError::io(file, std::make_error_code(std::errc::io_error)));
                }
                return fs::compute_file_key(file);
            }};
        return outcome_text(relink_search(folder, roots, song_key, size, options));
    }
    stdfs::path song(const stdfs::path& relative, char seed = 's') {
        return write_seeded(tmp / relative, seed, kSongBytes);
    }
    stdfs::path dir(const stdfs::path& relative) {
        stdfs::create_directories(tmp / relative);
        return tmp / relative;
    }
    // create_symlink makes no parent folders, hence the line before it. The target is stored as
    // given, and a relative one would be resolved from the link's own folder, so callers pass a
    // path below tmp.
    void link(const stdfs::path& target, const stdfs::path& relative) {
        stdfs::create_directories((tmp / relative).parent_path());
        stdfs::create_symlink(target, tmp / relative);
    }
    // Builds only the configuration and creates nothing on disk: root("gone", 4) names a folder
    // that was never made.
    RootSyncConfig root(const stdfs::path& relative, std::int64_t id,
                        std::vector<std::string> excludes = {}) {
        return RootSyncConfig{tmp / relative, std::move(excludes), id};
    }
    // Joins the path as text and resolves no links, so an expected path can hold "root-link" where
    // the canonical one would say "lib".
    std::string at(const stdfs::path& relative) { return (tmp / relative).string(); }

    // Must stay declared before song_key: members are initialised in declaration order, and the
    // key's initialiser writes key-source.bin into this folder. That file lies directly in tmp,
    // while the tests search only subfolders, so it is never a match by accident.
    zuno::testing::TempFolder tmp{"zuno-relink-search"};
    std::string song_key;
    std::size_t keys = 0;
};

struct SearchRow {
    const char* reason;
    stdfs::path folder;
    std::vector<RootSyncConfig> roots;
    std::string expected;
};

// Where roots overlap, the order of the list decides, not the depth. For lib/Artist/Album, listing
// lib/Artist (7) first gives root 7 and "Album/song.flac"; listing lib (1) first gives root 1 and
// "Artist/Album/song.flac".
TEST_F(RelinkSearch, TheFolderMustLieInsideARootJudgedOnCanonicalPaths) {
    song("lib/Artist/Album/song.flac");
    dir("outside");
    // Holds the wanted content too, so the refusal of this folder comes from its place and not
    // from a lack of matches.
    song("outside/song.flac");
    // The two links test opposite sides: "into-root" is a chosen folder that resolves into lib,
    // "root-link" is a root whose stored path is itself a link. In the second case the found path
    // is the stored root plus rel_path, so the link's name survives in it.
    link(tmp / "lib/Artist", "into-root");
    link(tmp / "lib", "root-link");
    const std::vector<SearchRow> rows = {
        {"a folder equal to the root is searched whole; rel_path starts below it",
         tmp / "lib",
         {root("lib", 1)},
         "found 1 Artist/Album/song.flac at " + at("lib/Artist/Album/song.flac")},
        {"a folder below the root keeps the root's relative path",
         tmp / "lib/Artist/Album",
         {root("lib", 1)},
         "found 1 Artist/Album/song.flac at " + at("lib/Artist/Album/song.flac")},
        {"a missing folder cannot be opened",
         tmp / "lib/Nowhere",
         {root("lib", 1)},
         "HEALTH_RELINK_FAILED: Could not open the chosen folder"},
        {"a folder outside every root",
         tmp / "outside",
         {root("lib", 1)},
         "HEALTH_FOLDER_OUTSIDE_LIBRARY: The folder is not inside a library folder"},
        {"no roots at all",
         tmp / "lib",
         {},
         "HEALTH_FOLDER_OUTSIDE_LIBRARY: The folder is not inside a library folder"},
        {"the only containing root cannot be resolved (offline): passed over",
         tmp / "lib",
         {root("gone", 4), root("outside", 5)},
         "HEALTH_FOLDER_OUTSIDE_LIBRARY: The folder is not inside a library folder"},
        {"a sibling whose name starts like the root is not inside it",
         tmp / "lib",
         {root("li", 6)},
         "HEALTH_FOLDER_OUTSIDE_LIBRARY: The folder is not inside a library folder"},
        {"two nested roots: the inner one given first is the root of the search",
         tmp / "lib/Artist/Album",
         {root("lib/Artist", 7), root("lib", 1)},
         "found 7 Album/song.flac at " + at("lib/Artist/Album/song.flac")},
        {"two nested roots: the outer one given first",
         tmp / "lib/Artist/Album",
         {root("lib", 1), root("lib/Artist", 7)},
         "found 1 Artist/Album/song.flac at " + at("lib/Artist/Album/song.flac")},
        {"a folder reached through a link into a root is inside it",
         tmp / "into-root",
         {root("lib", 1)},
         "found 1 Artist/Album/song.flac at " + at("lib/Artist/Album/song.flac")},
        {"a root stored as a link: judged on its target, the path keeps the stored form",
         tmp / "lib/Artist",
         {root("root-link", 3)},
         "found 3 Artist/Album/song.flac at " + at("root-link/Artist/Album/song.flac")},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(search(row.folder, row.roots), row.expected) << row.reason;
    }
}

TEST_F(RelinkSearch, TheWalkPassesOverWhatTheLibraryWouldNotHold) {
    // A file 32 names below the root is the deepest the library walk takes.
    stdfs::path deep = "lib/deep";
    // Adds d1 to d30. With "deep" that makes 31 folder names below lib, so ok.flac is the 32nd
    // component and d31/too-deep.flac the 33rd.
    for (int i = 1; i < 31; ++i) {
        deep /= "d" + std::to_string(i);
    }
    song(deep / "ok.flac");  // 32 components below lib
    // The seed 'x' gives this file a key of its own, so neither deep file can be mistaken for the
    // other whichever key is searched for.
    song(deep / "d31/too-deep.flac", 'x');
    // The rows only build paths and text; the files they speak of are written below, before the
    // loop searches. Each case has its own root, so a match in one cannot leak into another.
    const std::vector<SearchRow> rows = {
        {"a hidden file", tmp / "a", {root("a", 1)}, "notFound"},
        {"anything inside a hidden folder", tmp / "b", {root("b", 1)}, "notFound"},
        {"a chosen hidden folder below the root is walked, but its files are hidden there",
         tmp / "c/.stash",
         {root("c", 1)},
         "notFound"},
        {"a file under an excluded folder, named in other letter case",
         tmp / "e",
         {root("e", 1, {"skip/"})},
         "notFound"},
        {"a link to a folder holding the file is not entered",
         tmp / "f",
         {root("f", 1)},
         "notFound"},
        {"a link to the file itself is not a file", tmp / "g", {root("g", 1)}, "notFound"},
        {"32 components below the root is a candidate",
         tmp / "lib",
         {root("lib", 2)},
         "found 2 " + (deep / "ok.flac").lexically_relative("lib").string() + " at " +
             at(deep / "ok.flac")},
        {"a chosen path that names the file is the walk's only item",
         tmp / "h/one.flac",
         {root("h", 1)},
         "found 1 one.flac at " + at("h/one.flac")},
    };
    song("a/.song.flac");
    song("b/.hidden/song.flac");
    song("c/.stash/song.flac");
    song("e/Skip/song.flac");
    song("f-target/song.flac");
    // f-target lies beside the root f, not in it, so the link is the only way from f to the song.
    link(tmp / "f-target", "f/linked");
    dir("g");
    link(tmp / "f-target/song.flac", "g/song.flac");
    song("h/one.flac");
    for (const auto& row : rows) {
        EXPECT_EQ(search(row.folder, row.roots), row.expected) << row.reason;
        // These files hold the wanted content, so "notFound" alone could not show when they were
        // dropped. A count of zero shows that they were passed over before any content was read.
        if (row.expected == "notFound") {
            EXPECT_EQ(keys, 0u) << row.reason << ": nothing passed over is keyed";
        }
    }

    // 33 names below the root: never walked from the root (level 33), and passed over from a
    // folder one level down, where the walk reaches it at level 32.
    const auto too_deep_key = key_of(tmp / deep / "d31/too-deep.flac");
    for (const stdfs::path& folder : {tmp / "lib", tmp / "lib/deep"}) {
        keys = 0;
        std::size_t counted = 0;
        // Calls relink_search directly because search() is tied to song_key, and this case needs
        // the key of the file that lies too deep.
        RelinkSearchOptions options{{}, [&](const stdfs::path& file) {
                                        ++counted;
                                        return fs::compute_file_key(file);
                                    }};
        const std::vector<RootSyncConfig> roots{root("lib", 2)};
        EXPECT_EQ(outcome_text(relink_search(folder, roots, too_deep_key, kSongBytes, options)),
                  "notFound")
            << folder;
        // ok.flac passes the name and size tests and costs the one key, which does not match. If
        // too-deep.flac were keyed as well, the count would be 2 and the search would find it.
        EXPECT_EQ(counted, 1u) << folder << ": only the file 32 names down is keyed";
    }
}

// Every file here has the wanted size and content, so the name alone decides the outcome.
TEST_F(RelinkSearch, OnlyAudioNamesCount) {
    struct Row {
        const char* reason;
        const char* name;
        bool found;
    };
    const Row rows[] = {
        {"an extension in capitals", "SONG.MP3", true},
        {"a further extension after the audio one", "a.flac.bak", false},
        {"no extension", "noext", false},
        {"only a dot and an extension", ".flac", false},
        {"a name that only ends in the letters", "songflac", false},
    };
    int n = 0;
    for (const auto& row : rows) {
        // A folder for each row, n1 to n5, keeps a file of one row from answering the search of
        // another.
        const stdfs::path folder = "n" + std::to_string(++n);
        song(folder / row.name);
        EXPECT_EQ(search(tmp / folder, {root(folder, 1)}),
                  row.found ? "found 1 " + std::string(row.name) + " at " + at(folder / row.name)
                            : "notFound")
            << row.reason;
        EXPECT_EQ(keys, row.found ? 1u : 0u) << row.reason;
    }
}

TEST_F(RelinkSearch, CheapTestsComeFirstAndTheFirstMatchWins) {
    song("wrong-size/song.flac");
    song("other-content/song.flac", 'o');
    song("two/a.flac");
    song("two/b.flac");
    struct Row {
        const char* reason;
        const char* folder;
        // The size recorded for the lost track, not that of the file on disk: the first row asks
        // for 3001 bytes while the file has 3000.
        std::uint64_t size;
        std::string expected;
        std::size_t keys;
    };
    std::string first_copy;
    // Directory order is unspecified, so the expected winner is read from a listing instead of
    // assuming a.flac. The folder must stay unchanged between this listing and the search, or the
    // two orders may differ.
    for (const auto& entry : stdfs::directory_iterator(tmp / "two")) {
        if (first_copy.empty()) {
            first_copy = entry.path().filename().string();
        }
    }
    const Row rows[] = {
        {"the right content recorded with another size is never keyed", "wrong-size",
         kSongBytes + 1, "notFound", 0},
        {"the right size with other content costs one key", "other-content", kSongBytes, "notFound",
         1},
        {"of two copies the one listed first is found, and the search stops there", "two",
         kSongBytes, "found 1 " + first_copy + " at " + at(stdfs::path("two") / first_copy), 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(search(tmp / row.folder, {root(row.folder, 1)}, row.size), row.expected)
            << row.reason;
        EXPECT_EQ(keys, row.keys) << row.reason;
    }
}

TEST_F(RelinkSearch, TheLimitsEndTheSearchAsTruncated) {
    // Items: the folder, "sub", "sub/x.txt", "link" and "a.flac"; hidden entries are not items.
    dir("items/sub");
    write_seeded(tmp / "items/sub/x.txt", 'q', 10);
    // Counts as an item itself but is not entered; following it would list x.txt a second time and
    // pass the limit of 5.
    link(tmp / "items/sub", "items/link");
    // Would be a match if the walk entered the hidden folder, and would push the item count past 5
    // if hidden entries were counted.
    song("items/.hidden/song.flac");
    // An audio name, but 10 bytes long, so it fails the size test and costs no key. That leaves
    // the item limit as the only one these rows can reach.
    write_seeded(tmp / "items/a.flac", 'q', 10);
    // Three candidates of the song's size, none of them the song.
    song("keys/one.flac", '1');
    song("keys/two/two.flac", '2');
    song("keys/three.flac", '3');
    struct Row {
        const char* reason;
        const char* folder;
        RelinkLimits limits;
        bool keys_fail;
        std::string expected;
        std::size_t keys;
    };
    // The first number in the limits is for items, the second for keys. With three candidates, a
    // key limit of 3 lets all be tested and ends as "notFound"; with 2, the third candidate ends
    // the search as "truncated". The "keys" tree has five items, far below 100.
    const Row rows[] = {
        {"exactly the item limit without a match", "items", {5, 10, 32}, false, "notFound", 0},
        {"one item more than the limit", "items", {4, 10, 32}, false, "truncated", 0},
        {"exactly the key limit without a match", "keys", {100, 3, 32}, false, "notFound", 3},
        {"a candidate that would need one key more", "keys", {100, 2, 32}, false, "truncated", 2},
        {"failed keys count toward the limit", "keys", {100, 2, 32}, true, "truncated", 2},
        {"failed keys within the limit end as not found",
         "keys",
         {100, 3, 32},
         true,
         "notFound",
         3},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(
            search(tmp / row.folder, {root(row.folder, 1)}, kSongBytes, row.limits, row.keys_fail),
            row.expected)
            << row.reason;
        // With a limit of 2 the count stays at 2: the search stops before asking for the key that
        // would exceed it.
        EXPECT_EQ(keys, row.keys) << row.reason;
    }
}

}  // namespace
}  // namespace zuno::core::health
