/*
 * Opens the store on real files in temporary folders and checks what each starting state leads to:
 * no file, a finished database, an empty file, foreign bytes, a folder in the file's place, a file
 * without write permission and a name that is not Unicode. A successful start is judged by its
 * report and by what the database then holds, a refused one by its error and, where a file was
 * there, by its unchanged bytes. A test that opens the same path twice closes the first store's
 * pools before the second start.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <cstdio>

#include <fmt/format.h>
#include <openssl/evp.h>

#include "store_test_support.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::store {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// EVP_Digest hashes the whole input in one call and sets the size to the bytes it wrote, 48 for
// SHA-384, so the text has 96 lower-case digits.
std::string hex_sha384(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha384(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
        hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

// Half a second bounds the wait for a pooled connection, so a test that cannot get one fails soon
// instead of hanging.
OpenOptions quick() {
    OpenOptions options;
    options.limits.acquire_timeout = std::chrono::milliseconds(500);
    return options;
}

TEST(OpenStore, AFreshStartCreatesTheDatabaseWithEveryCheckedMigration) {
    TempFolder folder;
    zuno::testing::ScopedRecordingSink sink;
    auto path = folder / "library.db";
    auto opened = open_store(path, quick());
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_FALSE(opened->report.from_version);
    EXPECT_FALSE(opened->report.backup);
    EXPECT_FALSE(opened->report.moved_aside);
    EXPECT_TRUE(sink->has_message("Database ready"));

    // Apart from the journal mode, these settings belong to a connection and not to the file, so
    // they are read on the pool's own writer. A connection opened here would show its own
    // defaults.
    auto lease = opened->store.writer->acquire();
    ASSERT_TRUE(lease);
    EXPECT_EQ(testing::one(**lease, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(testing::one(**lease, "PRAGMA foreign_keys"), "1");
    EXPECT_EQ(testing::one(**lease, "PRAGMA synchronous"), "1") << "NORMAL";
    EXPECT_EQ(testing::one(**lease, "PRAGMA temp_store"), "2") << "MEMORY, for the writer";
    EXPECT_EQ(testing::one(**lease, "PRAGMA mmap_size"), "1073741824");
    // A negative cache size is counted in KiB and a positive one in pages: 32,768 / 1,024 gives
    // the 32 MiB.
    EXPECT_EQ(testing::one(**lease, "PRAGMA cache_size"), "-32768") << "32 MiB";

    // The recorded checksum is the SHA-384 of each shipped file, byte for byte.
    auto recorded = testing::rows(
        **lease,
        "SELECT version, description, success, hex(checksum), execution_time >= 0, "
        "installed_on LIKE '____-__-__ __:__:__' FROM _schema_migrations ORDER BY version");
    ASSERT_EQ(recorded.size(), migrations::all_migrations().size());
    const char* source = std::getenv("ZUNO_SOURCE_DIR");
    // Stops the test before a null pointer is turned into a path.
    ASSERT_NE(source, nullptr);
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(source) / "zuno-store" / "migrations")) {
        files.push_back(entry.path());
    }
    // A directory iterator gives no fixed order. The names start with a four-digit version, so
    // sorting them gives the order of the query above, and index i means the same migration in
    // both lists.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), recorded.size()) << "one recorded row per shipped file";
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A stem such as "0007_add_table" gives the description "add table", after the four digits
        // and the separator are dropped, and version 7, as stoi ignores the leading zeros.
        std::string description = files[i].stem().string().substr(5);
        std::replace(description.begin(), description.end(), '_', ' ');
        std::string hex = hex_sha384(testing::read_bytes(files[i]));
        // SQLite's hex() writes capital letters.
        std::transform(hex.begin(), hex.end(), hex.begin(), ::toupper);
        const int version = std::stoi(files[i].stem().string().substr(0, 4));
        EXPECT_EQ(recorded[i], fmt::format("{}|{}|1|{}|1|1", version, description, hex));
    }
    EXPECT_EQ(testing::one(**lease, "SELECT value FROM schema_meta WHERE key = 'baseline'"), "0.2");
}

TEST(OpenStore, ASecondStartMigratesNothingAndCopiesNothing) {
    TempFolder folder;
    auto path = folder / "library.db";
    {
        auto first = open_store(path, quick());
        ASSERT_TRUE(first);
        close_store_pools(first->store);
    }
    // Taken after the pools are closed, so the comparison below is between two files at rest.
    auto before = testing::content_of(path);
    auto second = open_store(path, quick());
    ASSERT_TRUE(second) << second.error().debug();
    // Empty although a database was there: the report names a version only when a migration
    // started from it.
    EXPECT_FALSE(second->report.from_version);
    EXPECT_FALSE(second->report.backup);
    close_store_pools(second->store);
    EXPECT_EQ(testing::content_of(path), before);
    // The folder is searched as well, so a copy that the report failed to mention would still be
    // found.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".bak"), std::string::npos) << entry.path();
    }
}

TEST(OpenStore, AnEmptyFileIsTreatedAsNoDatabase) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::write_bytes(path, "");
    auto opened = open_store(path, quick());
    ASSERT_TRUE(opened) << opened.error().debug();
    EXPECT_FALSE(opened->report.moved_aside);
    EXPECT_FALSE(opened->report.backup);
    // The read pool is asked this time, which shows that it sees the schema made at the start.
    auto lease = opened->store.reader->acquire();
    ASSERT_TRUE(lease);
    EXPECT_EQ(testing::one(**lease, "SELECT count(*) FROM _schema_migrations"),
              testing::shipped_migration_count());
}

TEST(OpenStore, AFileThatIsNoDatabaseFailsTheInspection) {
    TempFolder folder;
    auto path = folder / "library.db";
    testing::write_bytes(path, std::string(4096, 'x'));
    auto opened = open_store(path, quick());
    ASSERT_FALSE(opened);
    // The kind tells which step failed, here the look at the existing file. The code is coarser
    // and is the same as for a path that cannot be opened.
    EXPECT_EQ(opened.error().kind(), StoreErrorKind::Inspect);
    EXPECT_EQ(store_error_code(opened.error()), "DB_CONNECTION_FAILED");
    EXPECT_EQ(testing::read_bytes(path), std::string(4096, 'x')) << "nothing changed";
}

TEST(OpenStore, AFolderWhereTheFileShouldBeFailsToOpen) {
    TempFolder folder;
    auto path = folder / "library.db";
    fs::create_directory(path);
    // With a file inside, the folder cannot be removed by a plain remove of the path.
    testing::write_bytes(path / "keep", "x");
    auto opened = open_store(path, quick());
    ASSERT_FALSE(opened);
    EXPECT_EQ(store_error_code(opened.error()), "DB_CONNECTION_FAILED");
}

// A write-protected library.db in a writable folder: the engine would quietly open the write
// connection for reading only. The store must refuse it at start and say why. Root may write
// any file, so as root the opening runs in a child that has become `nobody`; the child fails
// when the file is writable for it, as the case would then test nothing.
TEST(OpenStore, AFileThatCannotBeWrittenFailsToOpenTheWriter) {
    TempFolder folder;
    const auto path = folder / "library.db";
    {
        auto created = open_store(path, quick());
        ASSERT_TRUE(created) << created.error().debug();
        close_store_pools(created->store);
    }
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    }
    // The recursive iterator returns what is in the folder but not the folder itself, which the
    // child must also be able to write.
    ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = testing::read_bytes(path);

    // The block runs in a child process, so giving up root there leaves the test process as it
    // was. Groups are changed before the user, because a process that is no longer root may not
    // change them. The exit status tells the outcomes apart: 0 for the expected refusal, 1 for
    // another result, 3 when the user could not be changed, 4 when the permissions do not fit.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                 ::setresuid(kNobody, kNobody, kNobody) != 0)) {
                std::fputs("could not become nobody\n", stderr);
                std::_Exit(3);
            }
            if (::access(path.c_str(), W_OK) == 0 || ::access(folder.path().c_str(), W_OK) != 0) {
                std::fputs("precondition: the file is writable or the folder is not\n", stderr);
                std::_Exit(4);
            }
            auto opened = open_store(path, quick());
            const std::string expected = fmt::format(
                "could not open the database at '{}': the file cannot be written (attempt to "
                "write a readonly database, code 8)",
                path.string());
            const std::string got = opened ? std::string("opened")
                                           : opened.error().display() + ": " +
                                                 std::string(opened.error().source()->text());
            std::fprintf(stderr, "%s\n", got.c_str());
            std::_Exit(!opened && opened.error().kind() == StoreErrorKind::Open && got == expected
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(testing::read_bytes(path), before) << "the file is left as it was";
}

TEST(OpenStore, APathThatIsNotValidUnicodeShowsReplacementCharacters) {
    // The text module's lossy rule, as a scan entry and a file-safety error show the same name:
    // one U+FFFD for the truncated euro sign, three for the encoded surrogate.
    TempFolder folder;
    // Linux takes file names as bytes, so this folder can be made. E2 82 begins the euro sign E2
    // 82 AC, and ED A0 80 would be U+D800: one mark and three make the four expected between "a"
    // and "z".
    const auto named = folder / std::string("a\xE2\x82\xED\xA0\x80z");
    fs::create_directory(named);
    const auto path = named / "library.db";
    fs::create_directory(path);
    testing::write_bytes(path / "keep", "x");
    auto opened = open_store(path, quick());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().path(),
              (folder / "a\uFFFD\uFFFD\uFFFD\uFFFDz" / "library.db").string());
}

}  // namespace
}  // namespace zuno::store
