// The saved playback session at its largest: the full save of a 250,000-entry queue (reported)
// and the start-up restore of 250,000 saved entries over 25,000 distinct tracks of the
// 100,000-track library (goal <= 1.5 s), whose first entry has a real file. Each reports p50 and
// p95 in milliseconds; the load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <fstream>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/playback/session_restore/restore_playback_session.hpp"
#include "zuno/core/session/saved_queue.hpp"
#include "zuno/core/session/session_saver.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/session_rows.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace session = zuno::core::session;
namespace queue = zuno::core::queue;
namespace stdfs = std::filesystem;

// Has to stay a multiple of the 250 ids per adding call: session_entries() makes 250,000 / 250 =
// 1,000 calls, and BM_Restore compares the restored queue with this exact count.
constexpr std::size_t kSessionEntries = 250'000;
// Each track comes up 250,000 / 25,000 = 10 times in the queue.
constexpr std::int64_t kSessionTracks = 25'000;

// A copy of the library whose root is a real folder holding track 1's file.
struct SessionLibrary {
    stdfs::path folder;
    zuno::store::Store store;
    std::shared_ptr<zuno::core::catalog::CatalogStore> catalog;
};

// Built on the first call and then shared by both benchmarks, so the copy and the open are paid
// once and outside the timed calls. If a step throws, the static stays unset and the next call
// starts again from the folder removal.
SessionLibrary& session_library() {
    static SessionLibrary lib = [] {
        SessionLibrary out;
        out.folder = stdfs::temp_directory_path() / "zuno-bench-session";
        // The folder name is fixed, so an earlier run may have left one behind. copy_file, called
        // without options, fails when its target exists; clearing the folder first lets the setup
        // run again.
        stdfs::remove_all(out.folder);
        stdfs::create_directories(out.folder / "music");
        const auto db = out.folder / "library.db";
        // The updates below change this copy and leave the shared library file as it was.
        stdfs::copy_file(zuno::testing::track_library_path(), db);
        {
            // The inner block ends this connection before open_store opens the same database.
            auto conn = zuno::store::sqlite::Connection::open(
                db.string(), zuno::store::sqlite::OpenMode::ReadWrite);
            if (!conn)
                throw std::runtime_error("open copy");
            const auto file = out.folder / "music" / "1.flac";
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file. It holds just the four-byte FLAC marker, no audio.
            std::ofstream(file) << "fLaC";
            zuno::testing::check(conn->run("UPDATE library_roots SET path = ?1 WHERE id = 1",
                                           (out.folder / "music").string()),
                                 "root");
            // Track 1 is the queue's first entry and the current one (index 0), so its row is the
            // one pointed at a real file and cleared of its missing and offline marks.
            zuno::testing::check(conn->run("UPDATE tracks SET path = ?1, root_id = 1, "
                                           "missing_since = NULL, root_offline = 0 WHERE id = 1",
                                           file.string()),
                                 "track");
        }
        auto opened = zuno::store::open_store(db);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        out.store = opened->store;
        out.catalog = zuno::core::catalog::make_catalog_store(out.store);
        return out;
    }();
    return lib;
}

// 250,000 entries cycling over tracks 1..25,000, by 1,000 adding calls.
std::vector<queue::QueueEntry> session_entries() {
    std::vector<queue::QueueEntry> entries;
    entries.reserve(kSessionEntries);
    std::vector<std::int64_t> ids(250);
    for (std::size_t call = 0; call < kSessionEntries / ids.size(); ++call) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The remainder wraps the ids: call 99 ends at 24,999 + 1 = 25,000, and call 100
            // starts at 25,000 % 25,000 + 1 = 1 again.
            ids[i] = static_cast<std::int64_t>((call * ids.size() + i) % kSessionTracks) + 1;
        }
        // The 250 entries of a call get one source object. Call 250 makes a new object with the
        // value of call 0, so equal sources are not always the same object.
        auto source = std::make_shared<const zuno::domain::PlaySource>(zuno::domain::PlaySource{
            zuno::domain::PlaySourceKind::Album, static_cast<std::int64_t>(call % 250) + 1,
            "Album " + std::to_string(call % 250)});
        auto made = queue::make_queue_entries(ids, source, false);
        std::move(made.begin(), made.end(), std::back_inserter(entries));
    }
    return entries;
}

void BM_FullSave(benchmark::State& state) {
    auto& lib = session_library();
    auto play_queue = std::make_shared<queue::PlayQueue>();
    play_queue->model.entries = session_entries();
    play_queue->model.current = 0;
    session::SessionSaver saver({lib.store, play_queue, nullptr, nullptr}, {});
    zuno::bench::Percentiles p;
    for (auto _ : state) {
        {
            // The inner block gives the mutex back before the save, which copies the queue under
            // that same mutex, and it keeps the locking out of the timed part.
            const std::lock_guard lock(play_queue->mutex);
            ++play_queue->model.revision;  // a changed queue: the full path
        }
        p.time([&] { session::save_playback_session(saver); });
    }
    p.report(state);
}
BENCHMARK(BM_FullSave)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Restore(benchmark::State& state) {
    auto& lib = session_library();
    // The saved row, written once by the saver itself.
    {
        // The inner block destroys this queue and its saver before the loop, so the restores below
        // have only the store to read from.
        auto play_queue = std::make_shared<queue::PlayQueue>();
        play_queue->model.entries = session_entries();
        play_queue->model.current = 0;
        session::SessionSaver saver({lib.store, play_queue, nullptr, nullptr},
                                    {std::nullopt, 0, true});
        session::save_playback_session(saver);
    }
    zuno::domain::Settings settings;
    zuno::bench::Percentiles p;
    for (auto _ : state) {
        // A new queue and context for each restore: the size check can't pass on entries left by
        // the iteration before. Both are built outside p.time, so the percentiles leave them out.
        queue::PlayQueue play_queue;
        zuno::core::playback::PlaybackContext context(lib.catalog, nullptr);
        p.time([&] {
            auto restored =
                session::restore_session(settings, lib.store, nullptr, play_queue, context);
            if (!restored || play_queue.model.entries.size() != kSessionEntries)
                state.SkipWithError("the queue did not come back whole");
            benchmark::DoNotOptimize(restored);
        });
    }
    p.report(state);
}
BENCHMARK(BM_Restore)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
