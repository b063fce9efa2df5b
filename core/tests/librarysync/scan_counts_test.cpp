// The counting rules of a full scan over many small files read by a stand-in reader: batches of
// 500, the forced saving events, cancellation mid-read, the issue cap and the reader limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using domain::ScanPhase;
using testing::ScanRig;

void make_files(const stdfs::path& folder, int count) {
    stdfs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        std::ofstream(folder / ("f" + std::to_string(i) + ".mp3"));
    }
}

// A track for every file, without reading it.
ReadOutcome made_up_track(const FileReadRequest& request) {
    domain::Track track;
    track.path = request.item.path_text;
    track.title = request.item.path.filename().string();
    // The key is built from the path, so no two files in a test share one.
    track.file_key = "key-" + request.item.path_text;
    track.extras->codec = "mp3";
    track.mtime_ms = request.item.mtime_ms;
    track.size = request.item.size_bytes;
    return track;
}

// The default token is never cancelled. The reporter runs on the rig's manual clock and lives
// until the scan has returned.
ScanSummary scan(ScanRig& rig, const ScanParts& parts,
                 const runtime::CancellationToken& cancel = {}) {
    ScanProgressReporter progress(rig.syncer().events, true, rig.clock());
    return scan_library_root(rig.syncer(), rig.config(), progress, cancel, parts);
}

TEST(ScanCounts, BatchesOf500WithOneForcedSavingEventEach) {
    struct Case {
        int files;
        std::vector<std::size_t> writes;
        const char* reason;
    };
    // With 1,250 files, results 500 and 1,000 each fill a batch and the last 250 are written once
    // reading ends. With exactly 500 the batch is written at the last result, and the closing
    // write finds nothing left.
    const Case cases[] = {
        {1'250, {500, 500, 250}, "two full batches while reading, the rest at the end"},
        {500, {500}, "the 500th result writes; the final empty call writes nothing"},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, since the batch sizes and the events add up over the life of
        // a rig.
        ScanRig rig;
        make_files(rig.music(), c.files);
        ScanParts parts;
        parts.reader_task = made_up_track;
        const ScanSummary summary = scan(rig, parts);
        EXPECT_EQ(rig.sync().batch_sizes, c.writes) << c.reason;
        // The test never moves the manual clock, so a saving event for each write cannot be owed
        // to time having passed.
        EXPECT_EQ(rig.events().count_phase(ScanPhase::Saving), c.writes.size()) << c.reason;
        EXPECT_EQ(summary.files_saved, static_cast<std::uint64_t>(c.files));
        EXPECT_EQ(summary.files_read, static_cast<std::uint64_t>(c.files));
        for (const auto& p : rig.events().progress()) {
            if (p.phase == ScanPhase::Saving) {
                // The total is the number of files in the whole scan, not the size of the batch
                // being saved.
                EXPECT_EQ(p.total, static_cast<std::uint64_t>(c.files));
            }
        }
    }
}

TEST(ScanCounts, CancellingMidReadKeepsTheBatchesAlreadySaved) {
    ScanRig rig;
    make_files(rig.music(), 1'000);
    runtime::CancellationSource source;
    std::atomic<int> reads{0};
    ScanParts parts;
    // With several readers, the number of results in hand at the moment of the cancel would vary
    // from run to run.
    parts.processor_count = [] { return 1u; };  // one reader: results come in order
    parts.reader_task = [&](const FileReadRequest& request) {
        // The cancel falls inside read 701, when 700 results exist: 500 went out as a full batch,
        // and the other 200 were still being collected and are dropped.
        if (++reads == 701) {
            source.cancel();  // after 700 results
        }
        return made_up_track(request);
    };
    const ScanSummary summary = scan(rig, parts, source.token());
    zuno::testing::SqlFile sql(rig.folder() / "library.db");
    EXPECT_EQ(sql.one("SELECT count(*) FROM tracks"), "500");
    EXPECT_EQ(rig.sync().batch_sizes, std::vector<std::size_t>{500});
    // The 500 saved rows stay in the database although the summary counts none.
    EXPECT_EQ(summary.files_saved, 0u) << "a cancelled reading phase reports nothing";
    EXPECT_FALSE(summary.complete) << "no cleanup";
    EXPECT_EQ(rig.sync().scan_marks.load(), 0);
}

// Five files more than the cap are all skipped. The surplus issues are dropped, yet every file
// still counts as read.
TEST(ScanCounts, KeepsAtMost10000Issues) {
    ScanRig rig;
    make_files(rig.music(), 10'005);
    ScanParts parts;
    parts.reader_task = [](const FileReadRequest&) -> ReadOutcome {
        return Skipped{domain::IssueReason::Unreadable};
    };
    const ScanSummary summary = scan(rig, parts);
    EXPECT_EQ(summary.issues.size(), 10'000u);
    EXPECT_EQ(summary.files_read, 10'005u);
    EXPECT_EQ(summary.files_saved, 0u);
    EXPECT_FALSE(summary.changed);
}

TEST(ScanCounts, TheReaderLimitFollowsTheProcessorCount) {
    struct Case {
        unsigned processors;
        std::size_t readers;
    };
    // The values follow processors minus one, kept between 1 and 4: 3 gives 2, 5 gives 4, 64 still
    // gives 4. Zero must give 1 and not wrap around, as the standard library may report 0 when the
    // number is unknown.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {8, 4}, {64, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(reader_limit(c.processors), c.readers) << c.processors << " processors";
    }

    // Eight processors: never more than four reads at once, and four are reached.
    ScanRig rig;
    // Far more files than readers, so that a fifth read at the same time would have every chance
    // to show in the peak.
    make_files(rig.music(), 40);
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::atomic<int> arrived{0};
    ScanParts parts;
    parts.processor_count = [] { return 8u; };
    parts.reader_task = [&](const FileReadRequest& request) {
        const int now = ++running;
        int seen = peak.load();
        // A failed exchange loads the current peak into `seen`, so the loop ends once this read
        // has raised the peak or another has raised it at least as far.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        // The first four reads wait for one another, so that four run at once.
        if (++arrived <= 4) {
            EXPECT_TRUE(zuno::testing::eventually([&] { return arrived.load() >= 4; }));
        }
        --running;
        return made_up_track(request);
    };
    EXPECT_EQ(scan(rig, parts).files_saved, 40u);
    EXPECT_EQ(peak.load(), 4);
}

}  // namespace
}  // namespace zuno::core::librarysync
