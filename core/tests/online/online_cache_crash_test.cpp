// A process killed while it writes cache entries leaves a library.db that passes its integrity
// check and whose every entry reads whole: an answer, a not-found, or nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zuno/store/online_cache.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::online_testing {
namespace {

// The entry written at step `n`: a not-found every seventh step, else an answer whose length
// and letter depend on `n`.
std::string entry_at(std::int64_t n) {
    if (n % 7 == 0) {
        return std::string(1, '\0');
    }
    return "\x01" + std::string(static_cast<std::size_t>(1'000 + (n * 977) % 60'000),
                                static_cast<char>('a' + n % 26));
}

constexpr const char* kWriterVariable = "ZUNO_TEST_CACHE_WRITER_DB";

// The writer, run as a process of its own: this test program started again with the one test
// below and the database named in the environment. It writes until it is killed.
TEST(OnlineCacheCrashWriter, WritesEntriesUntilKilled) {
    const char* db = std::getenv(kWriterVariable);
    if (db == nullptr) {
        GTEST_SKIP() << "run only as the crash test's writer";
    }
    auto opened = store::open_store(db);
    ASSERT_TRUE(opened.has_value());
    for (std::int64_t n = 1;; ++n) {
        (void)store::online_cache_put(opened->store, "k" + std::to_string(n % 40), entry_at(n), n,
                                      1'000'000'000);
    }
}

extern "C" char** environ;

pid_t start_writer(const std::filesystem::path& db) {
    std::vector<std::string> env_text;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env_text.emplace_back(*entry);
    }
    env_text.push_back(std::string(kWriterVariable) + "=" + db.string());
    std::vector<char*> env;
    for (auto& text : env_text) {
        env.push_back(text.data());
    }
    env.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=OnlineCacheCrashWriter.*";
    std::vector<char*> argv{self.data(), filter.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) {
        return -1;
    }
    return pid;
}

TEST(OnlineCacheCrash, AKilledWriterLeavesWholeEntries) {
    zuno::testing::TempFolder folder;
    const auto db = folder.path() / "library.db";
    {
        auto opened = store::open_store(db);
        ASSERT_TRUE(opened.has_value());
        store::close_store_pools(opened->store);
    }
    const pid_t child = start_writer(db);
    ASSERT_GT(child, 0);
    {
        zuno::testing::SqlFile watch(db);
        EXPECT_TRUE(zuno::testing::eventually(
            [&] {
                const auto top =
                    watch.rows("SELECT COALESCE(max(fetched_at), 0) FROM online_cache");
                return std::stoll(top.at(0)) > 400;
            },
            std::chrono::seconds(60)));
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto reopened = store::open_store(db);
    ASSERT_TRUE(reopened.has_value());
    zuno::testing::SqlFile sql(db);
    EXPECT_EQ(sql.rows("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    const auto entries = sql.rows("SELECT key, fetched_at FROM online_cache ORDER BY key");
    EXPECT_EQ(entries.size(), 40u);
    for (const auto& line : entries) {
        const auto bar = line.find('|');
        const std::string key = line.substr(0, bar);
        const std::int64_t written = std::stoll(line.substr(bar + 1));
        auto blob = store::online_cache_get(reopened->store, key, written, 86'400'000);
        ASSERT_TRUE(blob.has_value()) << key;
        ASSERT_TRUE(blob->has_value()) << key;
        EXPECT_EQ(**blob, entry_at(written)) << key << " reads whole";
    }
    store::close_store_pools(reopened->store);
}

}  // namespace
}  // namespace zuno::core::online_testing
