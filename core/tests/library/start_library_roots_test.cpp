// The root start-up and the sync triggers over real folders and a real library.db: which roots
// end up with a running service, what is logged, and how the `root_tasks` map changes when a
// root is started again, twice at once, or every service is stopped.
#include <gtest/gtest.h>

#include <thread>

#include "library/roots_rig.hpp"
#include "librarysync/log_lines.hpp"
#include "zuno/core/library/start_library_roots.hpp"
#include "zuno/core/settings/library_path.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::library {
namespace {

using librarysync::testing::count_log_lines;
using librarysync::testing::threads_named;
using testing::holds_within;
using testing::RootsRig;

// The sink records what the code logs while the rig holds the store and the syncer, so a test can
// set the running services against the log lines of the same start. Both live for one test only,
// which is why the counts below begin at zero.
class StartRoots : public ::testing::Test {
  protected:
    // An empty optional stands for no saved folder. The folder is handed in as a value, so a test
    // decides by itself whether it comes from a path, from nothing or from the settings.
    void start(std::optional<std::filesystem::path> saved) {
        start_library_roots(rig.store(), rig.syncer(), saved);
    }

    RootsRig rig;
    zuno::testing::ScopedRecordingSink sink;
};

TEST_F(StartRoots, NothingSavedAndNoRootsStartsAndLogsNothing) {
    start(std::nullopt);
    EXPECT_TRUE(rig.running().empty());
    EXPECT_TRUE(sink->records().empty());
}

TEST_F(StartRoots, ABlankSavedFolderIsNoFolder) {
    domain::Settings settings;
    // Besides a space and a tab the text holds U+3000, the ideographic space. A trim that knew
    // only ASCII blanks would leave a folder name behind, and the attempt to register it would
    // show up in the log.
    settings.library.path = " \t\u3000";
    const SettingsService service(rig.store(), settings);
    start(current_library_path(service));
    EXPECT_EQ(rig.root_count(), 0) << "nothing registered";
    EXPECT_TRUE(sink->records().empty());
}

TEST_F(StartRoots, ASavedFolderThatIsGoneWarnsOnceAndEveryEnabledRootStillStarts) {
    const auto gone = rig.disk() / "Gone";
    // The path is only joined to the disk folder here, while the other root gets its path from the
    // rig's folder helper. Two rows are needed to show that the failed registration ends neither
    // the listing nor the starts after it.
    const auto gone_root = rig.add_root_row(gone);
    const auto present = rig.add_root_row(rig.folder("Music"));
    start(gone);
    EXPECT_EQ(count_log_lines(*sink, "The saved library folder could not be registered as a root"),
              1u);
    // The records are held in a local so that both iterators, and the warning found through them,
    // refer to one container.
    const auto records = sink->records();
    const auto warning = std::find_if(records.begin(), records.end(), [](const auto& r) {
        return r.message == "The saved library folder could not be registered as a root";
    });
    // This must be fatal, because the next checks read through the iterator.
    ASSERT_NE(warning, records.end());
    EXPECT_EQ(warning->target, "zuno_lib::app::bootstrap");
    EXPECT_EQ(warning->level, domain::log::Level::Warn);
    EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{gone_root, present}))
        << "the root of the missing folder is started too (its service finds it offline)";
}

TEST_F(StartRoots, ASavedFolderThatIsAlreadyARootIsStartedOnce) {
    const auto music = rig.folder("Music");
    // The row is switched off and removed, so the pass over the enabled roots would skip it. Only
    // the registration of the saved folder can bring it back.
    const auto id = rig.add_root_row(music, false, "removed");
    start(music);
    EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{id}));
    // Each start of a root with a path reads its excludes, which makes the counter a count of
    // triggers. If the listing pass started the freshly registered root once more, it would be 2,
    // though the map would still show one service.
    EXPECT_EQ(rig.sync().excludes_reads.load(), 1) << "one trigger: the registration's";
    EXPECT_EQ(rig.root_row(id), music.string() + "|1|ok") << "registered again: on and revived";
    EXPECT_EQ(count_log_lines(*sink, "A library root failed to start"), 0u);
}

TEST_F(StartRoots, OnlyEnabledRootsStartOfflineOnesIncluded) {
    const auto on = rig.add_root_row(rig.folder("On"));
    rig.add_root_row(rig.folder("Off"), false);
    const auto offline = rig.add_root_row(rig.folder("Away"), true, "offline");
    // This row is enabled, so it is the state "removed" alone that keeps it out, just as the flag
    // alone keeps out the row above it.
    rig.add_root_row(rig.folder("Removed"), true, "removed");
    start(std::nullopt);
    EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{on, offline}));
}

TEST_F(StartRoots, ARootWhoseExcludesCannotBeReadIsLoggedAndTheOthersStart) {
    const auto first = rig.add_root_row(rig.folder("One"));
    const auto second = rig.add_root_row(rig.folder("Two"));
    const auto third = rig.add_root_row(rig.folder("Three"));
    // The failing root is the middle one of three. A loop that gave up at the first error would
    // still start the first root, and only the missing third would show it.
    rig.sync().fail_excludes_of = [second](std::int64_t id) { return id == second; };
    start(std::nullopt);
    EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{first, third}));
    const auto records = sink->records();
    std::vector<domain::log::Record> failures;
    std::copy_if(records.begin(), records.end(), std::back_inserter(failures),
                 [](const auto& r) { return r.message == "A library root failed to start"; });
    // Fatal, since the checks below index the first element.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, "zuno_lib::library");
    EXPECT_EQ(failures[0].level, domain::log::Level::Error);
    // The field is looked up by name, so its place in the record does not matter. The flag stays
    // false both when the field is absent and when it carries another root's id.
    bool named = false;
    for (const auto& field : failures[0].fields) {
        if (field.name == "root_id") {
            named = std::get<std::int64_t>(field.value) == second;
        }
    }
    EXPECT_TRUE(named) << "the failed root's id is a field";
}

TEST_F(StartRoots, AListingThatFailsIsLoggedAndStartsNothing) {
    rig.add_root_row(rig.folder("One"));
    // Renaming the table makes the listing query itself fail while the database stays open. With
    // no saved folder there is no registration that could fail earlier and log something else.
    rig.sql().exec("ALTER TABLE library_roots RENAME TO library_roots_gone");
    start(std::nullopt);
    EXPECT_EQ(count_log_lines(*sink, "Could not list the library roots"), 1u);
    EXPECT_TRUE(rig.running().empty());
}

// These tests call the trigger directly, without the start-up around it, so each result comes from
// one trigger or from two that compete.
class Triggers : public ::testing::Test {
  protected:
    RootsRig rig;
};

TEST_F(Triggers, ARunningRootIsReplacedByOneNewService) {
    const auto music = rig.folder("Music");
    const auto id = rig.add_root_row(music);
    ASSERT_TRUE(librarysync::trigger_root_sync(rig.syncer(), id, music.string()));
    // The handle has to be taken before the second trigger, because afterwards a lookup by the
    // same id finds the new service.
    const auto old_service = rig.service_of(id);
    ASSERT_TRUE(librarysync::trigger_root_sync(rig.syncer(), id, music.string()));
    ASSERT_TRUE(old_service);
    EXPECT_TRUE(old_service->is_cancelled());
    const auto now_running = rig.service_of(id);
    ASSERT_TRUE(now_running);
    EXPECT_FALSE(now_running->is_cancelled());
    EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{id}));
    const auto thread = "zuno-sync-" + std::to_string(id);
    // Cancelling is only a signal, and the old thread may run on for a moment beside the new one.
    // The count is therefore polled until it falls from 2 to 1.
    EXPECT_TRUE(holds_within([&] { return threads_named(thread) == 1; }))
        << "the replaced service ends on its own";
}

TEST_F(Triggers, AnEmptyPathStartsNothingAndReadsNothing) {
    const auto id = rig.add_root_row(rig.folder("Music"));
    // An empty path counts as success, not as an error. The zero reads below show that the check
    // comes before the excludes are asked for.
    ASSERT_TRUE(librarysync::trigger_root_sync(rig.syncer(), id, ""));
    EXPECT_TRUE(rig.running().empty());
    EXPECT_EQ(rig.sync().excludes_reads.load(), 0);
}

TEST_F(Triggers, ExcludesThatCannotBeReadLeaveTheRunningServiceAlone) {
    const auto music = rig.folder("Music");
    const auto id = rig.add_root_row(music);
    ASSERT_TRUE(librarysync::trigger_root_sync(rig.syncer(), id, music.string()));
    const auto running = rig.service_of(id);
    // The failure is switched on only after the first service runs. The excludes must be read
    // before the old service is cancelled, or a failed read would leave the root with no service
    // at all.
    rig.sync().fail_excludes_of = [](std::int64_t) { return true; };
    auto failed = librarysync::trigger_root_sync(rig.syncer(), id, music.string());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), "DB_LIST_ROOTS_FAILED");
    ASSERT_TRUE(running);
    EXPECT_FALSE(running->is_cancelled());
    EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{id}));
}

TEST_F(Triggers, TwoTriggersAtOnceLeaveOneRunningService) {
    const auto music = rig.folder("Music");
    const auto id = rig.add_root_row(music);
    // In the first round the two triggers meet an empty map, and in the four later ones they
    // compete to replace a service that is already running.
    for (int round = 0; round < 5; ++round) {
        std::thread other(
            [&] { EXPECT_TRUE(librarysync::trigger_root_sync(rig.syncer(), id, music.string())); });
        EXPECT_TRUE(librarysync::trigger_root_sync(rig.syncer(), id, music.string()));
        // The join comes before the check so that both triggers have returned, and before the
        // round ends because the thread uses the test's locals by reference.
        other.join();
        EXPECT_EQ(rig.running(), (std::vector<std::int64_t>{id}));
    }
    const auto thread = "zuno-sync-" + std::to_string(id);
    // Five rounds make ten triggers, so nine replaced services have to end before a single thread
    // with this name is left.
    EXPECT_TRUE(holds_within([&] { return threads_named(thread) == 1; }));
}

TEST_F(Triggers, CancellingTheLibrarySyncEmptiesTheMapAndEndsEveryService) {
    std::vector<runtime::CancellationSource> services;
    for (const auto* name : {"One", "Two"}) {
        const auto folder = rig.folder(name);
        const auto id = rig.add_root_row(folder);
        ASSERT_TRUE(librarysync::trigger_root_sync(rig.syncer(), id, folder.string()));
        // The sources are kept outside the map, since after the cancel the map is empty and the
        // rig could no longer look them up.
        services.push_back(*rig.service_of(id));
    }
    librarysync::cancel_library_sync(rig.syncer());
    EXPECT_TRUE(rig.running().empty());
    for (const auto& service : services) {
        EXPECT_TRUE(service.is_cancelled());
    }
    // A cancelled source shows only that the signal was given. This check covers the services
    // having really come to an end.
    EXPECT_TRUE(rig.stop_services()) << "every service ended";
}

}  // namespace
}  // namespace zuno::core::library
