// folders_tree as the page calls it, through the headless host on a real library.db: the levels
// of a root made from stored relative paths ("\" and "/" alike, exact case, missing and offline
// tracks left out), the natural order, the 5,000-folder cap, names cleaned for display, the
// argument checks in their order, the decoding of the argument, and the two failing reads.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/commands/folders/folder_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/sql_failures.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// The answers are compared as whole JSON values, so these three keys must be exactly the ones a
// folder carries on the wire. A key more or fewer in either place fails each case that lists a
// folder.
json folder_node(const std::string& name, int count, bool children) {
    return {{"name", name}, {"trackCount", count}, {"hasChildren", children}};
}

// An empty vector becomes an empty JSON array and not null, so folder_level({}, 0) stands for the
// full shape of an empty level. The flag defaults to false because no level in the table comes
// near the cap.
json folder_level(std::vector<json> folders, int direct, bool truncated = false) {
    return {{"folders", folders}, {"directTracks", direct}, {"truncated", truncated}};
}

// The "code" key doubles as a marker: a level has no such key, so the test tells an expected error
// from an expected level by looking for it.
const json kTreeRootNotFound = {{"code", "LIBRARY_ROOT_NOT_FOUND"},
                                {"message", "This library folder does not exist"},
                                {"severity", "warning"}};

// The cases expect 597 of these letters and an ellipsis instead. The ellipsis takes three bytes in
// UTF-8, so 601 bytes come back as 597 + 3 = 600.
const std::string kTreeLongName(601, 'Z');

// One library.db for every read-only case: a host with the folder commands and the state.
class FolderLibrary {
  public:
    // The database is opened twice in its life here. This first opening only creates the file and
    // its tables, so that rows can be written with plain SQL before open() starts the store the
    // commands read.
    FolderLibrary() {
        {
            auto made = store::open_store(folder_ / "library.db");
            EXPECT_TRUE(made.has_value());
            // The pools are closed before the plain SQL connection below begins to write to the
            // same file.
            store::close_store_pools(made->store);
        }
        // The connection is held in an optional because it can only be made once the file exists,
        // which is after the members are initialised.
        sql_.emplace(folder_ / "library.db");
    }
    // The store is empty when open() was never called or failed, hence the test. The pools close
    // in the body, while the folder and the file in it still exist, since members are destroyed
    // only afterwards.
    ~FolderLibrary() {
        if (store_) {
            store::close_store_pools(*store_);
        }
    }

    zuno::testing::SqlFile& sql() { return *sql_; }

    // `count` folders "f1" ... of one track each, in root `root`.
    void add_numbered_folders(int root, int count) {
        // The recursive query counts up from 1, so a count of 3 gives f1, f2 and f3. The first row
        // is not tested against the limit, so a count of 0 would still add f1. The root number is
        // part of the path, which keeps the paths of two roots apart.
        sql_->exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(count) +
            ") INSERT INTO tracks (root_id, path, rel_path, title, codec, added_at, updated_at) "
            "SELECT " +
            std::to_string(root) + ", '/c" + std::to_string(root) +
            "/f' || i || '/a.mp3', 'f' || i "
            "|| '/a.mp3', 't', 'mp3', 1, 1 FROM n");
    }

    // Call this after the rows are in and after a failure has been set up. A failed assertion
    // returns from this method alone, so the caller carries on with an empty store.
    void open() {
        auto opened = store::open_store(folder_ / "library.db");
        ASSERT_TRUE(opened.has_value());
        store_ = std::make_shared<const store::Store>(opened->store);
        auto state = std::make_shared<AppState>();
        // The state and this class share one store, so the pools closed in the destructor are the
        // ones the commands read through.
        state->store = store_;
        host_.app().states().manage(state);
        register_folder_commands(host_.router(), host_.runtime().blocking());
    }

    // Starts the store's catalogue index and waits until it answers; false when it does not.
    bool start_index() {
        store::start_catalog_index(*store_,
                                   {std::chrono::milliseconds(2), std::chrono::milliseconds(5),
                                    std::chrono::milliseconds(200), std::chrono::milliseconds(50)});
        // The wait is bounded, so an index that never catches up fails the test after 30 seconds
        // instead of hanging it.
        return store_->index->wait_until_current(std::chrono::seconds(30));
    }

    // The value goes under "args" unchanged, whatever its type. That lets the decoding cases send
    // a bare number or an array through the same method as the ordinary ones.
    InvokeOutcome tree(const json& args) {
        return host_.invoke("folders_tree", json{{"args", args}});
    }

  private:
    // Declared first and so destroyed last: the connection, the store and the host all go before
    // the folder that holds their file.
    zuno::testing::TempFolder folder_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::shared_ptr<const store::Store> store_;
    HeadlessHost host_;
};

// The roots and tracks every case reads.
void fill(FolderLibrary& library) {
    auto& sql = library.sql();
    // The roots go in before the tracks that name them. Root 2 is offline and root 6 removed, and
    // the table expects different answers for them: an empty level for the first, an error for the
    // second.
    sql.exec(
        "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1), (3, '/n', 1), "
        "(4, '/c4', 1), (5, '/c5', 1);"
        "INSERT INTO library_roots (id, path, added_at, status) VALUES (2, '/usb', 1, "
        "'offline'), (6, '/gone', 1, 'removed')");
    zuno::testing::LibraryBuilder builder(sql);
    // The track's offline mark follows from root 2, so the row agrees with the status that root
    // was given above.
    auto add = [&](std::string rel, std::int64_t root = 1, bool missing = false) {
        TrackSpec spec("t", "", "", std::move(rel));
        spec.root = root;
        spec.missing = missing;
        spec.offline = root == 2;
        builder.add(spec);
    };
    add("a.mp3");
    // The stored path with backslashes has to land in the same "Rock" as the ones with slashes.
    // The top level then counts four songs there: this one, b, c and d. The missing gone.mp3 adds
    // nothing, and off.mp3 belongs to another root.
    add("Rock\\Live\\a.mp3");
    add("Rock/b.mp3");
    add("Rock/Studio/c.mp3");
    add("Rock/Studio/d.mp3");
    add("AC:DC/Back/x.mp3");
    // At the top this counts as one song in "Odd", with children, because a separator follows the
    // name. Inside "Odd" the rest is "/dbl.mp3", which starts with a separator, so that level is
    // empty.
    add("Odd//dbl.mp3");
    // The only song of "Gone" is missing, so the folder itself must be absent from the top level
    // and not appear with a count of 0.
    add("Gone/x.mp3", 1, true);
    add("Rock/gone.mp3", 1, true);
    add("Rock/off.mp3", 2);
    // The names are inserted out of order, so the expected order can't come from the order of the
    // rows. "Disc 10" goes in before "Disc 2" but must come out after it, as 10 is greater than 2.
    // The name with U+202E, an invisible character that reverses text direction, is expected back
    // as "Evilname".
    for (const std::string& name : std::vector<std::string>{
             "Disc 10", "Disc 2", "abc", "ABC", "1", "01", "Evil\u202Ename", kTreeLongName}) {
        add(name + "/x.mp3", 3);
    }
    // One root sits exactly at the cap and the other a single folder above it, so the two together
    // pin the limit from both sides.
    library.add_numbered_folders(4, 5000);
    library.add_numbered_folders(5, 5001);
}

// The tests of this suite share one library, because writing over 10,000 rows for each test would
// be slow. They must therefore only read: a change made by one would be seen by the next.
class FoldersTree : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The order matters: the rows are written first, and the store that the commands use is
        // opened over the finished file.
        library = new FolderLibrary();
        fill(*library);
        library->open();
    }
    static void TearDownTestSuite() {
        delete library;
        // The pointer is cleared so that it never refers to the deleted library; a repeated run of
        // the suite sets it again.
        library = nullptr;
    }

    static inline FolderLibrary* library = nullptr;
};

struct LevelCase {
    const char* reason;
    std::int64_t root;
    std::string rel_path;
    json answer;  // the level, or the wire error
};

// Two tests use this table: one compares the answers with it, the other sends the same requests
// before and after the index starts. A new case is therefore covered both ways.
std::vector<LevelCase> level_cases() {
    return {
        {"the top level, with the root's own songs direct; missing tracks count nowhere", 1, "",
         folder_level({folder_node("AC:DC", 1, true), folder_node("Odd", 1, true),
                       folder_node("Rock", 4, true)},
                      1)},
        {"one level down: a stored \\ separates names as / does", 1, "Rock",
         folder_level({folder_node("Live", 1, false), folder_node("Studio", 2, false)}, 1)},
        {"the deepest level holds the song directly", 1, "Rock/Live", folder_level({}, 1)},
        {"a trailing separator and \\ name the same folder", 1, "Rock\\Live/", folder_level({}, 1)},
        {"empty names between separators are ignored", 1, "Rock//Live", folder_level({}, 1)},
        {"the match is case-sensitive", 1, "rock", folder_level({}, 0)},
        {"a path that names nothing is an empty level, not an error", 1, "Nothing/here",
         folder_level({}, 0)},
        {"\":\" is an ordinary character of a name", 1, "AC:DC",
         folder_level({folder_node("Back", 1, false)}, 0)},
        {"a rest that begins with a separator is dropped: neither folder nor direct song", 1, "Odd",
         folder_level({}, 0)},
        {"an offline root answers an empty level", 2, "", folder_level({}, 0)},
        {"a removed root does not exist", 6, "", kTreeRootNotFound},
        {"neither does an unknown one", 99, "Rock", kTreeRootNotFound},
        {"natural order: leading zeros, digits by value, upper case first, names cleaned", 3, "",
         folder_level(
             {folder_node("01", 1, false), folder_node("1", 1, false), folder_node("ABC", 1, false),
              folder_node("abc", 1, false), folder_node("Disc 2", 1, false),
              folder_node("Disc 10", 1, false), folder_node("Evilname", 1, false),
              folder_node(std::string(597, 'Z') + "\u2026", 1, false)},
             0)},
        {"a cleaned name sent back matches no track", 3, std::string(597, 'Z') + "\u2026",
         folder_level({}, 0)},
    };
}

TEST_F(FoldersTree, AnswersEachLevelFromTheStoredPaths) {
    for (const auto& c : level_cases()) {
        SCOPED_TRACE(c.reason);
        auto outcome = library->tree({{"rootId", c.root}, {"relPath", c.rel_path}});
        ASSERT_TRUE(outcome.answered);
        // An error is compared field by field, so it may carry further fields. A level is compared
        // as a whole and may not.
        if (c.answer.contains("code")) {
            ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
            auto wire = outcome.value();
            EXPECT_EQ(wire["code"], c.answer["code"]);
            EXPECT_EQ(wire["message"], c.answer["message"]);
            EXPECT_EQ(wire["severity"], c.answer["severity"]);
        } else {
            ASSERT_TRUE(outcome.resolved()) << outcome.json;
            EXPECT_EQ(outcome.value(), c.answer);
        }
    }
}

TEST_F(FoldersTree, KeepsTheFirstFiveThousandFoldersByName) {
    // A full list is not a truncated one: with exactly 5,000 folders all of them are returned and
    // the flag stays false.
    auto exactly = library->tree({{"rootId", 4}, {"relPath", ""}});
    ASSERT_TRUE(exactly.resolved()) << exactly.json;
    EXPECT_EQ(exactly.value()["folders"].size(), 5000u);
    EXPECT_EQ(exactly.value()["truncated"], false);

    auto more = library->tree({{"rootId", 5}, {"relPath", ""}});
    ASSERT_TRUE(more.resolved()) << more.json;
    const auto folders = more.value()["folders"];
    ASSERT_EQ(folders.size(), 5000u);
    EXPECT_EQ(more.value()["truncated"], true);
    // f1 ... f5000 in natural order: f5001 is the one left out.
    EXPECT_EQ(folders.front()["name"], "f1");
    // The second name tells the two orders apart. Sorted as plain text, f10 would follow f1, and
    // the folder cut off would be f999 and not f5001.
    EXPECT_EQ(folders[1]["name"], "f2");
    EXPECT_EQ(folders.back()["name"], "f5000");
}

TEST_F(FoldersTree, ChecksTheRootIdThenThePathBeforeReading) {
    // The text has 4,096 characters in 8,192 bytes, so a limit counted in bytes would refuse it.
    // One more letter makes 4,097 characters, which is too many by either count.
    std::string accented_4096;
    for (int i = 0; i < 4096; ++i) {
        accented_4096 += "\u00e9";  // two bytes each: the limit counts characters
    }
    // The first case breaks both rules at once and expects the label of the root id, which fixes
    // the order of the two checks. The path cases use root 1, which exists, so the root can't be
    // what refuses them.
    const struct {
        const char* reason;
        std::int64_t root;
        std::string rel_path;
        std::optional<std::string> label;  // none: accepted
    } cases[] = {
        {"root id 0, even with a bad path", 0, "../x", "root id"},
        {"a negative root id", -3, "", "root id"},
        {"a parent step", 1, "../x", "folder path"},
        {"a current step", 1, "./x", "folder path"},
        {"an absolute path", 1, "/x", "folder path"},
        {"a leading backslash", 1, "\\x", "folder path"},
        {"a control character", 1, "a\tb", "folder path"},
        {"4,096 characters of two bytes each", 1, accented_4096, std::nullopt},
        {"4,097 characters", 1, accented_4096 + "x", "folder path"},
        {"a colon is kept", 1, "AC:DC", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto outcome = library->tree({{"rootId", c.root}, {"relPath", c.rel_path}});
        ASSERT_TRUE(outcome.answered);
        // An accepted path need not match anything. The long one names no folder, and an empty
        // level is still a resolved answer.
        if (!c.label) {
            EXPECT_TRUE(outcome.resolved()) << outcome.json;
            continue;
        }
        ASSERT_EQ(outcome.kind, ReplyKind::Reject);
        auto wire = outcome.value();
        EXPECT_EQ(wire["code"], "IPC_INVALID_ARGUMENT");
        EXPECT_EQ(wire["message"], "Invalid argument: " + *c.label);
        EXPECT_EQ(wire["severity"], "warning");
    }
}

TEST_F(FoldersTree, ReadsTheArgumentAsAnObjectOrATwoElementArray) {
    // The array form is read by position, the root id first and the path second. The one direct
    // song is Rock/b.mp3.
    auto array = library->tree(json::array({1, "Rock"}));
    ASSERT_TRUE(array.resolved()) << array.json;
    EXPECT_EQ(array.value()["directTracks"], 1);

    // An unknown key is ignored, so the answer must equal the one given for the array.
    auto extra = library->tree({{"rootId", 1}, {"relPath", "Rock"}, {"sort", "name"}});
    ASSERT_TRUE(extra.resolved()) << extra.json;
    EXPECT_EQ(extra.value(), array.value());

    // Undecodable values never reach the body: a plain rejection naming the type.
    for (const json& bad : {json(5), json{{"rootId", 1}}, json{{"rootId", "1"}, {"relPath", ""}},
                            json{{"rootId", 1.5}, {"relPath", ""}}, json::array({1})}) {
        SCOPED_TRACE(bad.dump());
        auto outcome = library->tree(bad);
        ASSERT_TRUE(outcome.answered);
        ASSERT_EQ(outcome.kind, ReplyKind::Reject);
        const auto text = outcome.value();
        // Errors from the command's body are objects with a code, while decoding errors are plain
        // strings. The type is asserted first because reading a string out of another JSON type
        // throws.
        ASSERT_TRUE(text.is_string()) << outcome.json;
        EXPECT_NE(text.get<std::string>().find("folders_tree"), std::string::npos) << text;
    }
    auto wrong_kind = library->tree(json(5));
    EXPECT_NE(wrong_kind.value().get<std::string>().find("struct FolderTreeArgs"),
              std::string::npos)
        << wrong_kind.json;
}

// A failing read, made on a database of its own.
// Every level of the cases, and the two tops of 5,000 folders and more, from the catalogue index
// once it is current: the same JSON as the statements gave before it started.
TEST(FoldersTreeIndexed, AnswersEveryLevelAsTheStatementsDo) {
    // This test has its own library, since an index started on the shared one would also serve the
    // other tests.
    FolderLibrary library;
    fill(library);
    library.open();
    std::vector<json> args;
    for (const auto& c : level_cases())
        args.push_back({{"rootId", c.root}, {"relPath", c.rel_path}});
    for (const int root : {3, 4, 5})
        args.push_back({{"rootId", root}, {"relPath", ""}});
    // The raw text is kept, not parsed values, so even a different key order would show. These
    // answers must be collected before the index starts, or the index would be compared with
    // itself. The rejections for roots 6 and 99 are compared as well.
    std::vector<std::string> before;
    for (const auto& one : args)
        before.push_back(library.tree(one).json);
    ASSERT_TRUE(library.start_index());
    for (std::size_t i = 0; i < args.size(); ++i)
        EXPECT_EQ(library.tree(args[i]).json, before[i]) << args[i].dump();
}

TEST(FoldersTreeFailures, EachFailingReadHasItsCode) {
    const struct {
        const char* reason;
        const char* table;
        const char* column;
        const char* code;
    } cases[] = {
        {"the root cannot be read", "library_roots", "path", "DB_LIST_ROOTS_FAILED"},
        {"the folder query fails", "tracks", "rel_path", "DB_LIST_FOLDERS_FAILED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        FolderLibrary failing;
        // The root row is needed even when the folder query is the one to fail: without it the
        // command would stop earlier with LIBRARY_ROOT_NOT_FOUND.
        failing.sql().exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        zuno::testing::LibraryBuilder(failing.sql()).add(TrackSpec("t", "", "", "Rock/a.mp3"));
        // The failure is set up after the rows are written and before the store opens. Each case
        // builds a new library, so the first failure can't reach the second case.
        zuno::testing::fail_reads(failing.sql(), c.table, c.column);
        failing.open();
        auto outcome = failing.tree({{"rootId", 1}, {"relPath", ""}});
        ASSERT_TRUE(outcome.answered);
        ASSERT_EQ(outcome.kind, ReplyKind::Reject) << outcome.json;
        auto wire = outcome.value();
        EXPECT_EQ(wire["code"], c.code);
        // The message repeats the code, as in "database operation failed (DB_LIST_ROOTS_FAILED)".
        // Database failures have high severity, while refused arguments and unknown roots are
        // warnings.
        EXPECT_EQ(wire["message"], std::string("database operation failed (") + c.code + ")");
        EXPECT_EQ(wire["severity"], "high");
    }
}

}  // namespace
}  // namespace zuno::core::ipc
