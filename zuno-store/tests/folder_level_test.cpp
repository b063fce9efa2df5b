// The folder level against the folder view's literal three-stage statement, which groups in
// SQLite: for every prefix of a library with awkward stored paths ("\" separators, doubled and
// leading separators, case, non-ASCII names, ill-formed UTF-8, missing and offline tracks, a
// second root), both give the same rows. The store reads each track's rest of path and groups
// in code, and below the top reads two ranges of the paths in order, which is what makes a large
// root fast; this is the proof that nothing changed. The catalogue index holds every level and
// answers while it is current: against the same statement on that library, and after each step
// of a scripted run of writes, at once (the index behind) and once it has caught up.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <functional>
#include <random>
#include <set>

#include "index/current_snapshot.hpp"
#include "index/folder_levels.hpp"
#include "scripted_library.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/folders.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::store {
namespace {

// The statement as the folder view's design gives it; ?1 root, ?2 prefix, ?3 its characters.
constexpr std::string_view kLiteralFolderLevel =
    "WITH below AS ("
    "SELECT substr(replace(rel_path, '\\', '/'), ?3 + 1) AS rest FROM tracks "
    "WHERE root_id = ?1 AND missing_since IS NULL AND root_offline = 0 "
    "AND (?3 = 0 OR substr(replace(rel_path, '\\', '/'), 1, ?3) = ?2)), "
    "cut AS (SELECT rest, instr(rest, '/') AS i FROM below) "
    "SELECT CASE WHEN i > 0 THEN substr(rest, 1, i - 1) END AS name, "
    "COUNT(*) AS n, "
    "MAX(i > 0 AND instr(substr(rest, i + 1), '/') > 0) AS deeper "
    "FROM cut GROUP BY name";

std::string hex_text(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "CAST(X'";
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out + "' AS TEXT)";
}

using RunSql = std::function<std::vector<std::string>(const std::string&)>;

constexpr CatalogIndexTiming kQuickIndex{std::chrono::milliseconds(2), std::chrono::milliseconds(5),
                                         std::chrono::milliseconds(200),
                                         std::chrono::milliseconds(50)};

// The literal statement with its parameters written in, as "name|n|deeper" lines.
std::vector<std::string> literal_rows(const RunSql& run, std::int64_t root,
                                      const std::string& prefix, std::int64_t chars) {
    std::string text(kLiteralFolderLevel);
    auto put = [&](const std::string& mark, const std::string& value) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, mark.size(), value);
            at += value.size();
        }
    };
    put("?1", std::to_string(root));
    put("?2", hex_text(prefix));
    put("?3", std::to_string(chars));
    auto rows = run(text);
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> store_rows(const Store& store, std::int64_t root,
                                    const std::string& prefix, std::int64_t chars) {
    auto rows = list_folder_level(store, root, prefix, chars);
    EXPECT_TRUE(rows.has_value());
    std::vector<std::string> out;
    for (const auto& row : rows.value_or(std::vector<FolderLevelRow>{})) {
        out.push_back(row.name.value_or("NULL") + "|" + std::to_string(row.n) + "|" +
                      (row.deeper ? std::to_string(*row.deeper) : "NULL"));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A library of awkward stored paths under three roots, and the prefixes to list: every folder it
// holds, folders it does not, and texts that are no folder prefix at all.
std::vector<std::string> make_awkward_library(const std::filesystem::path& database) {
    {
        auto made = open_store(database);
        EXPECT_TRUE(made.has_value());
        if (made)
            close_store_pools(made->store);
    }
    zuno::testing::SqlFile sql(database);
    sql.exec(
        "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1), (2, '/n', 1);"
        "INSERT INTO library_roots (id, path, added_at, status) VALUES (3, '/usb', 1, "
        "'offline')");
    const std::string bad_lead = "Bad\xff";                  // a byte that is never UTF-8
    const std::string cut_short = "Cut\xc3";                 // a lead byte without its follower
    const std::string stray = std::string("Stray\x80\xbf");  // continuation bytes alone
    const struct {
        int root;
        std::string rel;
        bool missing = false;
        bool offline = false;
    } tracks[] = {
        {1, "a.mp3"},
        {1, "Rock/b.mp3"},
        {1, "Rock\\Live\\a.mp3"},
        {1, "Rock/Live/b.mp3"},
        {1, "Rock/Live\\Encore/c.mp3"},
        {1, "Rock//dbl.mp3"},
        {1, "/lead.mp3"},
        {1, "rock/lower.mp3"},
        {1, "\u00c9t\u00e9/Caf\u00e9/x.flac"},
        {1, "\u00c9t\u00e9/y.flac"},
        {1, bad_lead + "/x.mp3"},
        {1, bad_lead + "/Deep/x.mp3"},
        {1, cut_short + "/x.mp3"},
        {1, stray + "/x.mp3"},
        {1, "a\xe2\x80\xae/x.mp3"},
        {1, "Gone/x.mp3", true},
        {1, "Rock/gone.mp3", true},
        {2, "Rock/other-root.mp3"},
        {3, "Rock/offline.mp3", false, true},
    };
    int n = 0;
    for (const auto& t : tracks) {
        ++n;
        sql.exec(
            "INSERT INTO tracks (root_id, path, rel_path, title, codec, added_at, updated_at, "
            "missing_since, root_offline) VALUES (" +
            std::to_string(t.root) + ", " + hex_text("/p/" + std::to_string(n)) + ", " +
            hex_text(t.rel) + ", 't', 'mp3', 1, 1, " + (t.missing ? "5" : "NULL") + ", " +
            (t.offline ? "1" : "0") + ")");
    }
    return {"",          "Rock/",          "Rock/Live/",   "Rock/Live/Encore/",
            "rock/",     "Gone/",          "Nope/",        "/",
            "Rock//",    "\u00c9t\u00e9/", bad_lead + "/", cut_short + "/",
            stray + "/", "Rock\\Live/",    "Roc",          "a.mp3"};
}

// Whether the catalogue index answers the prefix itself: the empty prefix and well-formed folder
// prefixes ending in "/"; the rest is left to the statements.
bool index_holds(const std::string& prefix) {
    return prefix.empty() || (prefix.back() == '/' && domain::text::is_valid_utf8(prefix));
}

TEST(FolderLevel, GivesTheRowsOfTheLiteralStatementForEveryPrefix) {
    zuno::testing::TempFolder folder("zuno-folder-level");
    const auto prefixes = make_awkward_library(folder / "library.db");
    zuno::testing::SqlFile sql(folder / "library.db");
    const RunSql run = [&](const std::string& text) { return sql.rows(text); };
    auto opened = open_store(folder / "library.db");
    ASSERT_TRUE(opened.has_value());
    for (const int root : {1, 2, 3, 9}) {
        for (const auto& prefix : prefixes) {
            SCOPED_TRACE("root " + std::to_string(root) + " prefix " + prefix);
            const auto chars = static_cast<std::int64_t>(domain::text::count_code_points(prefix));
            EXPECT_EQ(store_rows(opened->store, root, prefix, chars),
                      literal_rows(run, root, prefix, chars));
        }
    }
    close_store_pools(opened->store);
}

TEST(FolderLevel, TheCatalogueIndexGivesTheRowsOfTheLiteralStatementForEveryPrefix) {
    zuno::testing::TempFolder folder("zuno-folder-level-index");
    const auto prefixes = make_awkward_library(folder / "library.db");
    zuno::testing::SqlFile sql(folder / "library.db");
    const RunSql run = [&](const std::string& text) { return sql.rows(text); };
    auto opened = open_store(folder / "library.db");
    ASSERT_TRUE(opened.has_value());
    const Store& ours = opened->store;
    start_catalog_index(ours, kQuickIndex);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(10)));
    const auto snapshot = index::current_snapshot(ours);
    ASSERT_NE(snapshot, nullptr);
    for (const int root : {1, 2, 3, 9}) {
        for (const auto& prefix : prefixes) {
            SCOPED_TRACE("root " + std::to_string(root) + " prefix " + prefix);
            const auto chars = static_cast<std::int64_t>(domain::text::count_code_points(prefix));
            EXPECT_EQ(index::held_folder_level(snapshot->folders, root, prefix, chars).has_value(),
                      index_holds(prefix));
            EXPECT_EQ(store_rows(ours, root, prefix, chars),
                      literal_rows(run, root, prefix, chars));
        }
    }
    // A character count that is not the prefix's own goes to the statement as given.
    EXPECT_FALSE(index::held_folder_level(snapshot->folders, 1, "Rock/", 4).has_value());
    EXPECT_EQ(store_rows(ours, 1, "Rock/", 4), literal_rows(run, 1, "Rock/", 4));
    EXPECT_EQ(index::current_snapshot(ours), snapshot) << "nothing was written meanwhile";
    close_store_pools(ours);
}

// A library made by saving scanned tracks under two roots, in folders one to three deep with
// "\" and "/" separators, names equal but for case and beyond ASCII, and files at the top, then
// changed step by step through the store's own functions and the writer.
class FolderLevelSteps : public testing::ScriptedLibrary {
  protected:
    ScannedTrack scanned(int n, int root, const std::string& suffix) const override {
        static const std::string artists[] = {"Rock", "rock", "\u00c9t\u00e9", "Jazz Band"};
        const std::string artist = artists[n % 4] + (suffix.empty() ? "" : suffix.substr(0, 1));
        std::string rel;
        switch (n % 5) {
            case 0:
                rel = std::to_string(n) + ".flac";
                break;
            case 1:
                rel = artist + "/" + std::to_string(n) + ".flac";
                break;
            case 2:
                rel = artist + "\\Album " + std::to_string(n % 3) + "\\" + std::to_string(n) +
                      ".flac";
                break;
            default:
                rel = artist + "/Album " + std::to_string(n % 3) + "/Disc " +
                      std::to_string(n % 2 + 1) + "/" + std::to_string(n) + ".flac";
                break;
        }
        ScannedTrack s;
        s.root_id = root;
        s.rel_path = rel;
        s.track.path = (root == 1 ? "/m/" : "/n/") + rel;
        s.track.title = "Song " + std::to_string(n) + suffix;
        s.track.artist = artist;
        s.track.album = "Album " + std::to_string(n % 3);
        s.track.duration_ms = 120'000 + n;
        s.track.size = 1'000'000 + n;
        s.track.mtime_ms = 1'700'000'000'000 + n;
        s.track.file_key = "key-" + std::to_string(n) + "-" + std::to_string(root);
        s.track.extras->codec = "flac";
        return s;
    }

    // Every folder prefix of every stored path ("\" read as "/"), and two that hold nothing.
    std::vector<std::string> prefixes() {
        std::set<std::string> all = {"", "Nope/", "Rock/Nope/"};
        for (auto path : testing::rows(db(), "SELECT rel_path FROM tracks")) {
            std::replace(path.begin(), path.end(), '\\', '/');
            for (auto at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1))
                all.insert(path.substr(0, at + 1));
        }
        return {all.begin(), all.end()};
    }

    // Every level of roots 1, 2 and one that does not exist: the indexed store, a store whose
    // index never starts and the literal statement give the same rows; once caught up the index
    // must hold each of them.
    void expect_same_levels(const Store& reference, bool caught_up, const std::string& step) {
        SCOPED_TRACE(step);
        const auto snapshot = caught_up ? index::current_snapshot(store_) : nullptr;
        if (caught_up) {
            ASSERT_NE(snapshot, nullptr) << "the index is current once it has caught up";
        }
        const RunSql run = [&](const std::string& text) { return testing::rows(db(), text); };
        for (const int root : {1, 2, 7}) {
            for (const auto& prefix : prefixes()) {
                SCOPED_TRACE("root " + std::to_string(root) + " prefix " + prefix);
                const auto chars =
                    static_cast<std::int64_t>(domain::text::count_code_points(prefix));
                if (snapshot) {
                    EXPECT_TRUE(index::held_folder_level(snapshot->folders, root, prefix, chars));
                }
                const auto rows = store_rows(store_, root, prefix, chars);
                EXPECT_EQ(rows, store_rows(reference, root, prefix, chars));
                EXPECT_EQ(rows, literal_rows(run, root, prefix, chars));
            }
        }
    }
};

TEST_F(FolderLevelSteps, EveryStepOfAScriptedRunAnswersAsTheStatements) {
    testing::exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    save_range(0, 90);
    auto opened = open_store(folder_ / "library.db");
    ASSERT_TRUE(opened.has_value());
    const Store reference = opened->store;
    start_catalog_index(store_, kQuickIndex);
    ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10)));
    expect_same_levels(reference, true, "the saved library");

    std::mt19937_64 random(20261220);
    int next_track = 90;
    const auto check = [&](const std::string& step) {
        expect_same_levels(reference, false, step + ", at once");
        ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10))) << step;
        expect_same_levels(reference, true, step + ", caught up");
    };
    for (int step = 0; step < 12; ++step) {
        switch (random() % 5) {
            case 0:
                save_range(next_track, next_track + 20);
                next_track += 20;
                check("a scan of new files");
                break;
            case 1:
                save_range(0, 30, step % 2 == 0 ? " (Live)" : " (live)");
                check("a rescan that finds new folders");
                break;
            case 2:
                lose_then_forget(some_ids("tracks", random, 6), check);
                break;
            case 3:
                for (const auto id : some_ids("tracks", random, 5))
                    write("DELETE FROM tracks WHERE id = " + std::to_string(id));
                check("deleted songs");
                break;
            default:
                ASSERT_TRUE(set_root_offline(store_, 2, step % 2 == 0));
                check("a root going offline or online");
                break;
        }
    }
    close_store_pools(reference);
}

}  // namespace
}  // namespace zuno::store
