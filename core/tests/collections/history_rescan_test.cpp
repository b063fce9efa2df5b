// Plays of a track whose file went away stay stored but leave the history pages, and come back
// once a rescan finds the file again: a real library root, real files and real scans.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "librarysync/scan_rig.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/testing/shared_audio_files.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::ipc {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

// The folder is worked out on the first call only and kept in a function-local static, so the
// returned reference stays valid for the rest of the process.
const stdfs::path& history_fixtures() {
    static const auto folder = [] {
        const json recipes = json::array({
            {{"out", "kept.flac"},
             {"base", "flac"},
             {"seconds", 1.0},
             {"tags", {{"title", "Kept"}, {"artist", {"Band"}}, {"album", "Record"}}}},
            {{"out", "away.flac"},
             {"base", "flac"},
             {"seconds", 1.0},
             {"tags", {{"title", "Away"}, {"artist", {"Band"}}, {"album", "Record"}}}},
        });
        return zuno::testing::shared_audio_files("history-rescan", recipes).folder;
    }();
    return folder;
}

// The scans, the direct SQL and the host's commands all work on the one library the rig owns. A
// scan can therefore change what the next page shows without the host being set up again.
class HistoryRescan : public ::testing::Test {
  protected:
    HistoryRescan() {
        for (const char* name : {"kept.flac", "away.flac"}) {
            // Copied, because the test moves a file out of the music folder and the shared
            // fixtures must stay as they are.
            stdfs::copy_file(history_fixtures() / name, rig_.music() / name);
        }
        // The first scan gives the files their rows in tracks, which id_of reads.
        scan();
        register_collection_commands(host_.router());
        auto state = std::make_shared<AppState>();
        state->store = std::make_shared<const store::Store>(rig_.store());
        state->catalog = catalog::make_catalog_store(rig_.store());
        host_.app().states().manage(state);
    }

    void scan() {
        librarysync::ScanProgressReporter progress(rig_.syncer().events, false, rig_.clock());
        librarysync::scan_library_root(rig_.syncer(), rig_.config(), progress,
                                       runtime::CancellationToken(), {});
    }
    // Both files lie directly in the music folder, so the bare file name is the whole relative
    // path.
    std::int64_t id_of(const std::string& rel) {
        return std::stoll(sql_.one("SELECT id FROM tracks WHERE rel_path = '" + rel + "'"));
    }
    // The plays and the track ids of the first page.
    std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> first_page() {
        // A limit of 100 is far above the three plays stored here, so the first page holds all
        // there is to see.
        auto outcome = host_.invoke("history_page", json{{"args", {{"limit", 100}}}});
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        const auto page = outcome.value();
        std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> out;
        for (const auto& event : page["events"]) {
            out.first.push_back(event["eventId"]);
        }
        for (const auto& row : page["tracks"]) {
            out.second.push_back(row["id"]);
        }
        return out;
    }

    // The order of these members matters: sql_ takes its path from rig_, so rig_ is built first,
    // and it is destroyed after the connection has closed.
    librarysync::testing::ScanRig rig_{"zuno-history-rescan"};
    zuno::testing::SqlFile sql_{rig_.folder() / "library.db"};
    HeadlessHost host_;
};

TEST_F(HistoryRescan, AMissingFileHidesItsPlaysUntilARescanFindsItAgain) {
    const auto kept = id_of("kept.flac");
    const auto away = id_of("away.flac");
    // Start times rise with the play ids, so newest first means 3, 2, 1. Play 1 belongs to the
    // kept file, plays 2 and 3 to the one that goes away.
    sql_.exec(
        "INSERT INTO play_events (id, track_id, started_at, played_ms, counted) VALUES "
        "(1, " +
        std::to_string(kept) + ", 1000, 1000, 1), (2, " + std::to_string(away) +
        ", 2000, 1000, 1), (3, " + std::to_string(away) + ", 3000, 1000, 1)");
    using Ids = std::vector<std::int64_t>;
    // Which file gets the lower id is left open, hence min and max. The track with two plays is
    // still listed once.
    const Ids both = {std::min(kept, away), std::max(kept, away)};  // by id
    EXPECT_EQ(first_page(), std::pair(Ids{3, 2, 1}, both));

    // Moved, not deleted, so that the very same file can return later.
    stdfs::rename(rig_.music() / "away.flac", rig_.folder() / "away.flac");
    scan();
    // COALESCE turns an unset mark into the text 'null', which makes it plain to compare.
    ASSERT_NE(sql_.one("SELECT COALESCE(missing_since, 'null') FROM tracks WHERE id = " +
                       std::to_string(away)),
              "null")
        << "the rescan marks the file missing";
    EXPECT_EQ(first_page(), std::pair(Ids{1}, Ids{kept}));
    EXPECT_EQ(sql_.one("SELECT COUNT(*) FROM play_events"), "3") << "its plays stay stored";

    stdfs::rename(rig_.folder() / "away.flac", rig_.music() / "away.flac");
    scan();
    // Equal ids show that the old row was taken up again: a new track row would have a new id, and
    // plays 2 and 3 would still point at the old one.
    EXPECT_EQ(first_page(), std::pair(Ids{3, 2, 1}, both))
        << "the same track, with its plays, is back";
}

}  // namespace
}  // namespace zuno::core::ipc
