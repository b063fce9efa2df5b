// Library roots and excludes: the root rows with their status and present-track count, the
// upsert that revives removed roots, the offline mark, and why a folder is refused.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "library_fixture.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/sync_store.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;

// Exercises library roots against a real database: registering, listing, excludes, and the offline
// state that a root's status and its tracks' marks share. The fixture supplies root 1 at "/m";
// tests add rows with plain SQL, call the store functions or the sync interface, and read the
// outcome back over a second connection. Several tests make chosen statements fail, to show that a
// change of status with marks, or a replacement of excludes, is kept whole or not at all. Two
// further tests need no database and check how path errors turn into codes and messages.
class LibraryRoots : public testing::LibraryDatabase {};

TEST_F(LibraryRoots, UpsertKeepsTheIdAndRevivesOnlyRemovedRoots) {
    auto first = upsert_library_root(store_, "/music");
    ASSERT_TRUE(first) << first.error().debug();
    // Id 1 belongs to the root the fixture inserts, so a different id shows that "/music" did not
    // take over that row.
    EXPECT_NE(*first, 1) << "a new path gets a new row";
    EXPECT_EQ(one(db(), "SELECT enabled || status FROM library_roots WHERE path = '/music'"),
              "1ok");
    // Read as text so that it can be joined to the expected string below: a second add must leave
    // the time of the first one in place.
    const std::string added_at =
        one(db(), "SELECT added_at FROM library_roots WHERE path = '/music'");

    struct Row {
        std::string before;  // status and enabled set before the second add
        std::string status_after;
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"status = 'removed', enabled = 0", "ok", "a removed root comes back as ok, enabled"},
        {"status = 'offline', enabled = 0", "offline", "an offline status stays until checked"},
        {"status = 'ok', enabled = 0", "ok", "a disabled root becomes enabled"},
    };
    // The cases run one after another on the same row. Each first sets both status and enabled, so
    // none depends on what the case before it left.
    for (const auto& row : rows) {
        exec(db(), "UPDATE library_roots SET " + row.before + " WHERE path = '/music'");
        auto again = upsert_library_root(store_, "/music");
        ASSERT_TRUE(again) << row.reason;
        EXPECT_EQ(*again, *first) << row.reason;
        // Three columns are joined into one text: enabled must be 1, then comes the expected
        // status, then the untouched added_at. The offline case therefore expects "1offline"
        // followed by the first time.
        EXPECT_EQ(one(db(),
                      "SELECT enabled || status || added_at FROM library_roots WHERE path "
                      "= '/music'"),
                  "1" + row.status_after + added_at)
            << row.reason;
    }
}

TEST_F(LibraryRoots, ListingLeavesRemovedRootsOutButLoadingFindsThem) {
    exec(db(),
         "INSERT INTO library_roots (id, path, added_at, status, enabled, last_scan_at) VALUES "
         "(2, '/b', 5, 'removed', 0, NULL), (3, '/c', 6, 'offline', 1, 99)");
    auto listed = select_library_roots(store_);
    ASSERT_TRUE(listed) << listed.error().debug();
    // Three roots exist: the fixture's root 1, the removed root 2 and the offline root 3. Two are
    // listed, so offline roots are kept in.
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].id, 1);
    EXPECT_EQ((*listed)[1], (RootRow{3, "/c", true, "offline", 6, 99, 0}));

    // Loading by id does not filter on status, so a caller that loads a root itself has to look at
    // the status to notice a removed one.
    auto removed = load_root_row(store_, 2);
    ASSERT_TRUE(removed);
    ASSERT_TRUE(removed->has_value());
    EXPECT_EQ((*removed)->status, "removed");
    EXPECT_FALSE((*removed)->enabled);
    // A NULL last_scan_at becomes an empty optional and not 0, so a root that has no scan time can
    // be told from one with a time.
    EXPECT_FALSE((*removed)->last_scan_at.has_value());

    auto none = load_root_row(store_, 42);
    ASSERT_TRUE(none) << "no such root is nothing, not an error";
    EXPECT_FALSE(none->has_value());
}

TEST_F(LibraryRoots, TrackCountCountsOfflineButNotMissingFiles) {
    // Three tracks, one for each state: a is present, b is on an offline root and c has
    // missing_since set. Counting a and b gives 2.
    exec(db(),
         "INSERT INTO tracks (root_id, path, title, added_at, updated_at, missing_since, "
         "root_offline) VALUES (1, '/m/a', 'a', 1, 1, NULL, 0), (1, '/m/b', 'b', 1, 1, NULL, "
         "1), (1, '/m/c', 'c', 1, 1, 7, 0)");
    auto root = load_root_row(store_, 1);
    ASSERT_TRUE(root && root->has_value());
    EXPECT_EQ((*root)->track_count, 2);
}

TEST_F(LibraryRoots, OfflineMarkChangesOnlyWhatDiffers) {
    exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/other', 1)");
    exec(db(),
         "INSERT INTO tracks (root_id, path, title, added_at, updated_at, root_offline) "
         "VALUES (1, '/m/a', 'a', 1, 1, 0), (1, '/m/b', 'b', 1, 1, 1), "
         "(2, '/other/c', 'c', 1, 1, 0)");
    ASSERT_TRUE(set_root_offline(store_, 1, true));
    // The inner query sorts by path before the marks are joined, so the digits stand for /m/a,
    // /m/b and /other/c. The result "110" means that root 1's tracks are marked and root 2's track
    // is not.
    EXPECT_EQ(one(db(),
                  "SELECT group_concat(root_offline, '') FROM (SELECT root_offline FROM "
                  "tracks ORDER BY path)"),
              "110")
        << "only root 1's tracks";
    // Repeating the mark succeeds and leaves the rows as they are.
    ASSERT_TRUE(set_root_offline(store_, 1, true));
    EXPECT_EQ(one(db(), "SELECT SUM(root_offline) FROM tracks"), "2");
    // Clearing resets /m/b as well, which was marked before the test's first call: the mark does
    // not remember who set it.
    ASSERT_TRUE(set_root_offline(store_, 1, false));
    EXPECT_EQ(one(db(), "SELECT SUM(root_offline) FROM tracks"), "0");
}

TEST_F(LibraryRoots, StatusEnabledExcludesAndScanTime) {
    ASSERT_TRUE(set_root_enabled(store_, 1, false));
    ASSERT_TRUE(set_root_status(store_, 1, kRootStatusOffline));
    EXPECT_EQ(one(db(), "SELECT enabled || status FROM library_roots WHERE id = 1"), "0offline");

    auto empty = list_root_excludes(store_, 1);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // Inserted as b and then a/b but expected as a/b and then b, so the listing has to sort and
    // cannot rely on insertion order.
    exec(db(), "INSERT INTO library_excludes (root_id, rel_path) VALUES (1, 'b'), (1, 'a/b')");
    auto excludes = list_root_excludes(store_, 1);
    ASSERT_TRUE(excludes);
    EXPECT_EQ(*excludes, (std::vector<std::string>{"a/b", "b"}));

    ASSERT_TRUE(mark_root_scanned(store_, 1));
    // SQLite gives 1 for a true comparison and NULL when last_scan_at was never written, so both a
    // missing time and one stored in seconds, a thousand times smaller, fail this check.
    EXPECT_EQ(one(db(), "SELECT last_scan_at > 1700000000000 FROM library_roots WHERE id = 1"),
              "1");
}

TEST_F(LibraryRoots, FailuresCarryTheOperationsCode) {
    exec(db(), "DROP TABLE library_excludes");
    auto excludes = list_root_excludes(store_, 1);
    ASSERT_FALSE(excludes);
    EXPECT_EQ(excludes.error().code(), "DB_LIST_ROOTS_FAILED");

    // Renaming the table makes the remaining calls fail inside SQLite. Both are writes and carry
    // the save code, unlike the listing above, which carries the list code.
    exec(db(), "ALTER TABLE library_roots RENAME TO roots_gone");
    auto scanned = mark_root_scanned(store_, 1);
    ASSERT_FALSE(scanned);
    EXPECT_EQ(scanned.error().code(), "DB_SAVE_ROOT_FAILED");
    EXPECT_EQ(scanned.error().severity(), domain::Severity::High);
    EXPECT_EQ(scanned.error().message(), "database operation failed (DB_SAVE_ROOT_FAILED)");
    auto upserted = upsert_library_root(store_, "/x");
    ASSERT_FALSE(upserted);
    EXPECT_EQ(upserted.error().code(), "DB_SAVE_ROOT_FAILED");
}

TEST_F(LibraryRoots, AvailabilityWritesOnlyARealChange) {
    // One case gives the root's state before the call, the reported flag, whether a change is
    // returned, and the state afterwards. The marks are written as two digits, for /m/a and then
    // /m/b.
    struct Row {
        std::string status_before;
        bool enabled;
        bool online;
        bool changed;
        std::string status_after;
        std::string offline_marks;  // root_offline of the root's two tracks afterwards
        const char* reason;
    };
    // The marks start as "01" in every case, so "01" afterwards proves that no mark was written,
    // while a write leaves "00" or "11". A change is reported when the status moves between ok and
    // offline. The marks follow reachable and enabled together: a disabled root that becomes
    // reachable gets status ok, yet its tracks end as "11".
    const std::vector<Row> rows = {
        {"ok", true, false, true, "offline", "11", "unreachable: offline, tracks marked"},
        {"offline", true, true, true, "ok", "00", "reachable again: ok, tracks back"},
        {"ok", true, true, false, "ok", "01", "already ok: nothing written, not even the marks"},
        {"offline", true, false, false, "offline", "01", "already offline: nothing written"},
        {"removed", true, true, false, "removed", "01", "a removed root is left alone"},
        {"removed", true, false, false, "removed", "01", "whatever the flag"},
        {"offline", false, true, true, "ok", "11",
         "reachable but disabled: ok, tracks stay marked"},
        {"ok", false, false, true, "offline", "11", "disabled and unreachable: marked"},
    };
    for (const auto& row : rows) {
        // Restores one unmarked and one marked track for each case. Two equal marks could not show
        // the difference between a write that changes nothing and no write.
        exec(db(), "DELETE FROM tracks");
        exec(db(),
             "INSERT INTO tracks (root_id, path, title, added_at, updated_at, root_offline) "
             "VALUES (1, '/m/a', 'a', 1, 1, 0), (1, '/m/b', 'b', 1, 1, 1)");
        exec(db(), "UPDATE library_roots SET status = '" + row.status_before +
                       "', enabled = " + (row.enabled ? "1" : "0") + " WHERE id = 1");
        auto sync = make_sync_store(store_);
        auto changed = sync->set_root_online(1, row.online);
        ASSERT_TRUE(changed) << row.reason;
        EXPECT_EQ(*changed, row.changed) << row.reason;
        EXPECT_EQ(one(db(), "SELECT status FROM library_roots WHERE id = 1"), row.status_after)
            << row.reason;
        EXPECT_EQ(one(db(),
                      "SELECT group_concat(root_offline, '') FROM (SELECT root_offline "
                      "FROM tracks ORDER BY path)"),
                  row.offline_marks)
            << row.reason;
    }
    // An unknown id returns false, the same answer as an unchanged root, so a caller cannot tell
    // the two apart from this result.
    auto absent = make_sync_store(store_)->set_root_online(42, false);
    ASSERT_TRUE(absent) << "no such root is no error";
    EXPECT_FALSE(*absent);
}

TEST_F(LibraryRoots, TheSameFlagTwiceWritesOnlyTheFirstTime) {
    add_track(1, "/m/a");
    auto sync = make_sync_store(store_);
    auto first = sync->set_root_online(1, false);
    ASSERT_TRUE(first && *first);
    // A second writer would now see its mark undone if the repeat wrote again.
    exec(db(), "UPDATE tracks SET root_offline = 0");
    auto second = sync->set_root_online(1, false);
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second);
    EXPECT_EQ(one(db(), "SELECT root_offline FROM tracks"), "0") << "the repeat wrote nothing";
}

TEST_F(LibraryRoots, AFailedMarkLeavesStatusAndMarksForTheNextCheck) {
    add_track(1, "/m/a");  // present, so going offline must change its mark
    zuno::testing::SqlFile file(folder_ / "library.db");
    // Makes UPDATE statements on tracks fail, so the status of the root could be written but the
    // marks that belong to it could not.
    zuno::testing::fail_writes(file, "tracks", "UPDATE");
    auto sync = make_sync_store(store_);
    auto failed = sync->set_root_online(1, false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "DB_SAVE_ROOT_FAILED");
    EXPECT_EQ(failed.error().severity(), domain::Severity::High);
    // Looks for the injected text in the chain of causes, which shows that the call failed for the
    // planned reason and that the database's own message is not lost in the conversion.
    EXPECT_NE(failed.error().source_chain_text().find(zuno::testing::kInjectedFailure),
              std::string::npos)
        << failed.error().source_chain_text();
    // If "offline" were kept here, the next check would find the status already right and write
    // nothing, and the track would stay unmarked. Rolling the status back is what lets the retry
    // below repair both.
    EXPECT_EQ(one(db(), "SELECT status FROM library_roots WHERE id = 1"), "ok")
        << "the status is not kept without its marks";
    EXPECT_EQ(one(db(), "SELECT root_offline FROM tracks"), "0");

    zuno::testing::stop_failing_writes(file, "tracks", "UPDATE");
    // The same sync store is used again, so a failed call must not leave it in a state that blocks
    // the next one.
    auto repaired = sync->set_root_online(1, false);
    ASSERT_TRUE(repaired) << repaired.error().message();
    EXPECT_TRUE(*repaired) << "the next check writes both";
    EXPECT_EQ(one(db(), "SELECT status FROM library_roots WHERE id = 1"), "offline");
    EXPECT_EQ(one(db(), "SELECT root_offline FROM tracks"), "1");
}

TEST_F(LibraryRoots, RegisteringAndExcludesThroughTheSyncInterface) {
    auto sync = make_sync_store(store_);
    auto first = sync->upsert_library_root("/music");
    // The repeat goes through the same interface and must return the stored row's id, as the first
    // call did for the new one.
    auto again = sync->upsert_library_root("/music");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, *again) << "the same path, the same id";
    // One root that exists without excludes and one id that has no row. An empty list therefore
    // does not prove that the root exists.
    for (std::int64_t root : {*first, std::int64_t{4242}}) {
        auto excludes = sync->list_root_excludes(root);
        ASSERT_TRUE(excludes);
        EXPECT_TRUE(excludes->empty()) << "no exclusions, or no such root: an empty list";
    }
    zuno::testing::SqlFile file(folder_ / "library.db");
    // Makes reading the status column fail. set_root_online has to read the status before it can
    // decide on a change, so the error carries the code for listing and not the one for saving.
    zuno::testing::fail_reads(file, "library_roots", "status");
    auto unreadable = sync->set_root_online(1, false);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().code(), "DB_LIST_ROOTS_FAILED") << "reading the root failed";
}

TEST_F(LibraryRoots, SyncInterfaceGivesApplicationErrors) {
    exec(db(), "DROP TABLE library_excludes");
    // The same missing table as in the free function's test, now through the sync interface, which
    // must keep the code and the high severity.
    auto excludes = make_sync_store(store_)->list_root_excludes(1);
    ASSERT_FALSE(excludes);
    EXPECT_EQ(excludes.error().code(), "DB_LIST_ROOTS_FAILED");
    EXPECT_EQ(excludes.error().severity(), domain::Severity::High);
}

TEST_F(LibraryRoots, ReplacingExcludesIsOneTransaction) {
    const auto id = *upsert_library_root(store_, "/music");
    // The duplicate "b" is given on purpose: it has to be stored once and must not make the
    // replacement fail.
    const std::vector<std::string> first = {"b", "a", "b"};
    ASSERT_TRUE(replace_root_excludes(store_, id, first));
    EXPECT_EQ(*list_root_excludes(store_, id), (std::vector<std::string>{"a", "b"}));

    zuno::testing::SqlFile sql(folder_ / "library.db");
    // Replacing deletes the old rows and then inserts the new ones. Failing the insert stops it
    // between the two steps, where a lost transaction would leave the root with no excludes.
    zuno::testing::fail_writes(sql, "library_excludes", "INSERT");
    const std::vector<std::string> second = {"c"};
    auto failed = replace_root_excludes(store_, id, second);
    ASSERT_FALSE(failed);
    EXPECT_EQ(store_error_code(failed.error()), "DB_SAVE_ROOT_FAILED");
    EXPECT_EQ(*list_root_excludes(store_, id), (std::vector<std::string>{"a", "b"}))
        << "the delete was rolled back with the failed insert";
    zuno::testing::stop_failing_writes(sql, "library_excludes", "INSERT");
    // An empty list is a valid replacement and removes the root's excludes; it does not mean that
    // they should be left alone.
    ASSERT_TRUE(replace_root_excludes(store_, id, std::span<const std::string>()));
    EXPECT_TRUE(list_root_excludes(store_, id)->empty());
}

TEST(LibraryPathErrors, ConvertToTheApplicationError) {
    // Three causes for the three ways an access error is classified: not found, permission denied,
    // and one that stands for the rest.
    const auto not_found = std::make_error_code(std::errc::no_such_file_or_directory);
    const auto denied = std::make_error_code(std::errc::permission_denied);
    const auto io = std::make_error_code(std::errc::io_error);
    // The message is compared as well as the code, since access errors share one message while
    // their codes differ by cause.
    struct Row {
        LibraryPathError error;
        std::string code;
        std::string message;
        const char* reason;
    };
    // The same cause can give different codes. A missing entry is LIBRARY_PATH_NOT_FOUND when the
    // folder is accessed but LIBRARY_PATH_UNREADABLE when its contents are read, while a denied
    // permission gives one code for both. The remaining errors have a fixed code and message.
    const std::vector<Row> rows = {
        {LibraryPathError::path_empty(), "LIBRARY_PATH_EMPTY", "No folder was provided", ""},
        {LibraryPathError::path_not_dir(), "LIBRARY_PATH_NOT_DIR",
         "The selected path is not a folder", ""},
        {LibraryPathError::access(not_found), "LIBRARY_PATH_NOT_FOUND",
         "Could not access the selected folder", "access by the cause: not found"},
        {LibraryPathError::access(denied), "LIBRARY_PATH_PERMISSION_DENIED",
         "Could not access the selected folder", "access by the cause: permission denied"},
        {LibraryPathError::access(io), "LIBRARY_PATH_OPEN_FAILED",
         "Could not access the selected folder", "access by the cause: anything else"},
        {LibraryPathError::read(denied), "LIBRARY_PATH_PERMISSION_DENIED",
         "Could not read the contents of the selected folder", "read: permission denied"},
        {LibraryPathError::read(not_found), "LIBRARY_PATH_UNREADABLE",
         "Could not read the contents of the selected folder", "read: not found is unreadable"},
        {LibraryPathError::overlaps(), "LIBRARY_ROOT_OVERLAPS",
         "The folder overlaps an existing library folder", ""},
        {LibraryPathError::root_not_found(), "LIBRARY_ROOT_NOT_FOUND",
         "This library folder does not exist", ""},
        {LibraryPathError::exclude_invalid(), "LIBRARY_EXCLUDE_INVALID",
         "An excluded folder must be a plain relative path", ""},
        {LibraryPathError::outside_root(), "FS_PATH_REJECTED",
         "The path is not inside this library folder", "not a LIBRARY_ code"},
    };
    for (const auto& row : rows) {
        const auto app = library_path_error_to_app_error(row.error);
        EXPECT_EQ(app.code(), row.code) << row.reason;
        EXPECT_EQ(app.message(), row.message) << row.reason;
        EXPECT_EQ(app.severity(), domain::Severity::Warning);
        // A path error adds no context of its own, so code, message and source carry what is known
        // about it.
        EXPECT_FALSE(app.context().has_value());
        // The path error itself becomes the source and repeats the message. Below it a second
        // source exists for access and read, where the system error is kept.
        ASSERT_TRUE(app.source());
        EXPECT_EQ(app.source()->text(), row.message);
        EXPECT_EQ(app.source()->source() != nullptr, row.error.source().has_value())
            << "only access and read keep a file-system cause";
        // The site names this test file and not the one that implements the conversion, so an
        // error points to the place where it was converted.
        EXPECT_NE(std::string(app.site().file_name()).find("library_roots_test"), std::string::npos)
            << "the conversion records the caller's site";
    }
    // The debug text is the bare kind, with the system error's message in brackets where there is
    // a cause. The expected text is built from denied.message() because that wording depends on
    // the platform.
    EXPECT_EQ(LibraryPathError::overlaps().debug(), "Overlaps");
    EXPECT_EQ(LibraryPathError::read(denied).debug(), "Read(" + denied.message() + ")");
}

// The system errors of `Access` and `Read` by errno (tests run as root, so a refused access
// cannot be made on disk).
TEST(LibraryPathErrors, ClassifyTheSystemErrorByErrno) {
    // Each errno is paired with the code for access and the code for read, because the two
    // operations sort the same error differently.
    struct Row {
        int errno_value;
        const char* access_code;
        const char* read_code;
        const char* reason;
    };
    // ENOTDIR counts as not found for access, though it is a different errno from ENOENT, so a
    // comparison with that one value would miss it. EACCES and EPERM likewise both mean denied.
    // For read, the errors other than those two are unreadable.
    const std::vector<Row> rows = {
        {ENOENT, "LIBRARY_PATH_NOT_FOUND", "LIBRARY_PATH_UNREADABLE", "no such entry"},
        {ENOTDIR, "LIBRARY_PATH_NOT_FOUND", "LIBRARY_PATH_UNREADABLE",
         "a path component that is a file is a path not found"},
        {EACCES, "LIBRARY_PATH_PERMISSION_DENIED", "LIBRARY_PATH_PERMISSION_DENIED", "denied"},
        {EPERM, "LIBRARY_PATH_PERMISSION_DENIED", "LIBRARY_PATH_PERMISSION_DENIED",
         "not permitted"},
        {EILSEQ, "LIBRARY_PATH_OPEN_FAILED", "LIBRARY_PATH_UNREADABLE", "a name not UTF-8"},
        {EIO, "LIBRARY_PATH_OPEN_FAILED", "LIBRARY_PATH_UNREADABLE", "any other error"},
        {ELOOP, "LIBRARY_PATH_OPEN_FAILED", "LIBRARY_PATH_UNREADABLE", "a link loop"},
    };
    for (const auto& row : rows) {
        const std::error_code cause(row.errno_value, std::generic_category());
        // The same number in the system category. Errors made from std::errc are generic, while
        // system calls may report the system category, so a classification that looked at one
        // category would miss half of these checks.
        const std::error_code system_cause(row.errno_value, std::system_category());
        EXPECT_EQ(LibraryPathError::access(cause).code(), row.access_code) << row.reason;
        EXPECT_EQ(LibraryPathError::read(cause).code(), row.read_code) << row.reason;
        EXPECT_EQ(LibraryPathError::access(system_cause).code(), row.access_code)
            << row.reason << " (system category)";
        EXPECT_EQ(LibraryPathError::read(system_cause).code(), row.read_code)
            << row.reason << " (system category)";
    }
}

}  // namespace
}  // namespace zuno::store
