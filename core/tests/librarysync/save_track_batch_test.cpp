// The saving step of a scan against a real library database: a batch that saves, a batch
// with one bad file that is retried file by file, and the scan's queue of batch writes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <future>
#include <utility>

#include "helpers/temp_folder.hpp"
#include "librarysync/batch_writer.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/save_track_batch.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_lookups.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::librarysync {
namespace {

// Runs against a real database file in a temporary folder, so foreign keys, row ids and lookups
// behave as they do in use. Tests that must watch or delay the saves wrap sync_ in a decorator.
class SaveTrackBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = store::open_store(folder_.path() / "library.db");
        // A fatal failure in SetUp keeps the test body from running, so no test works on a store
        // that did not open.
        ASSERT_TRUE(opened) << opened.error().debug();
        store_ = opened->store;
        auto root = store::upsert_library_root(store_, "/music");
        ASSERT_TRUE(root);
        root_ = *root;
        sync_ = store::make_sync_store(store_);
    }
    // The pools are closed here, before the members are destroyed and the folder holding the
    // database goes with them.
    void TearDown() override { store::close_store_pools(store_); }

    // Makes f0.flac, f1.flac and so on under the fixture's root. A second argument other than 0
    // replaces the root id of the third track only, so batch(5, 999) holds four good tracks and
    // f2.flac with a root that does not exist.
    std::vector<store::ScannedTrack> batch(int count, std::int64_t root_id_of_third = 0) {
        std::vector<store::ScannedTrack> out;
        for (int i = 0; i < count; ++i) {
            store::ScannedTrack t;
            t.root_id = (i == 2 && root_id_of_third != 0) ? root_id_of_third : root_;
            t.rel_path = "f" + std::to_string(i) + ".flac";
            t.track.path = "/music/" + t.rel_path;
            t.track.title = "Song " + std::to_string(i);
            t.track.artist = "Band";
            t.track.album = "Record";
            out.push_back(std::move(t));
        }
        return out;
    }

    // The outer value is the outcome of the query and the inner one is the row, so a lookup that
    // fails gives false just like a missing track.
    bool stored(const std::string& path) {
        auto found = store::find_track_by_path(store_, path);
        return found && found->has_value();
    }

    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::int64_t root_ = 0;
    std::shared_ptr<store::SyncStore> sync_;
};

TEST_F(SaveTrackBatch, AnEmptyBatchDoesNothing) {
    std::vector<store::ScannedTrack> empty;
    int reports = 0;
    EXPECT_EQ(save_track_batch(*sync_, empty, [&] { ++reports; }), 0u);
    EXPECT_EQ(reports, 0) << "no saving phase is reported";
}

TEST_F(SaveTrackBatch, AWholeBatchSavesInOneGo) {
    zuno::testing::ScopedRecordingSink sink;
    auto tracks = batch(5);
    int reports = 0;
    EXPECT_EQ(save_track_batch(*sync_, tracks, [&] { ++reports; }), 5u);
    EXPECT_TRUE(tracks.empty()) << "the batch is taken over";
    // The callback runs once for the batch, not once for each of its five tracks.
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(sink->has_message("Saving a batch failed; retrying its files one by one"));
    EXPECT_TRUE(stored("/music/f4.flac"));
}

TEST_F(SaveTrackBatch, OneBadFileCostsOnlyItself) {
    zuno::testing::ScopedRecordingSink sink;
    // The third file names a library root that does not exist: its row breaks a foreign key.
    auto tracks = batch(5, 999);
    // The five are first tried together and fail because of f2.flac. Then each is saved alone: f0,
    // f1, f3 and f4 succeed and f2 fails again, which makes 4. The empty callback shows that a
    // caller need not supply one.
    EXPECT_EQ(save_track_batch(*sync_, tracks, {}), 4u);
    // The failed track is taken over too, so it cannot slip into the caller's next batch.
    EXPECT_TRUE(tracks.empty());

    std::vector<domain::log::Record> warnings;
    std::vector<domain::log::Record> errors;
    for (const auto& r : sink->records()) {
        if (r.message == "Saving a batch failed; retrying its files one by one")
            warnings.push_back(r);
        if (r.message == "Failed to save track to the database")
            errors.push_back(r);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].level, domain::log::Level::Warn);
    // The sizes are asserted before the elements are read, since indexing an empty vector would be
    // undefined behaviour.
    ASSERT_EQ(warnings[0].fields.size(), 1u);
    EXPECT_EQ(warnings[0].fields[0].name, "error");
    ASSERT_EQ(errors.size(), 1u) << "only the bad file fails again";
    EXPECT_EQ(errors[0].level, domain::log::Level::Error);
    ASSERT_EQ(errors[0].fields.size(), 2u);
    EXPECT_EQ(errors[0].fields[0].name, "path");
    EXPECT_EQ(std::get<std::string>(errors[0].fields[0].value), "/music/f2.flac");
    // The logged text is a general sentence with the error code; the broken foreign key is not
    // mentioned in it.
    EXPECT_EQ(std::get<std::string>(errors[0].fields[1].value),
              "database operation failed (DB_SAVE_TRACK_FAILED)");

    // f3 and f4 come after the bad file, so finding them shows that the retry carries on past a
    // failure.
    for (int i : {0, 1, 3, 4})
        EXPECT_TRUE(stored("/music/f" + std::to_string(i) + ".flac")) << i;
    EXPECT_FALSE(stored("/music/f2.flac"));
}

// Batches of `sizes` tracks with paths of their own, under `root`.
std::vector<std::vector<store::ScannedTrack>> batches_of(std::int64_t root,
                                                         std::initializer_list<int> sizes) {
    std::vector<std::vector<store::ScannedTrack>> out;
    // The number runs on across the batches: sizes {3, 2, 4} give q0 to q2, q3 to q4 and q5 to q8.
    // A file's name thus tells its place in the whole queue.
    int n = 0;
    for (const int size : sizes) {
        // The reference is used only until the next emplace_back, which may move the elements of
        // `out`.
        auto& batch = out.emplace_back();
        for (int i = 0; i < size; ++i, ++n) {
            store::ScannedTrack t;
            t.root_id = root;
            t.rel_path = "q" + std::to_string(n) + ".flac";
            t.track.path = "/music/" + t.rel_path;
            t.track.title = "Queued " + std::to_string(n);
            t.track.artist = "Band";
            t.track.album = "Record";
            batch.push_back(std::move(t));
        }
    }
    return out;
}

// Holds the first batch save at its start until released, so that later batches queue behind it.
class FirstSaveHeld {
  public:
    // The callback keeps a pointer to this object, so the object must stay where it is and outlive
    // every save. The tests declare it before the pool and the writer, which are therefore
    // destroyed first.
    explicit FirstSaveHeld(testing::SyncStoreDecorator& sync) {
        sync.before_batch_save = [this] {
            // The exchange clears the flag, so later saves pass straight through. Without it the
            // second save would call set_value again, and a promise throws on that.
            if (std::exchange(first_, false)) {
                entered_.set_value();
                opened_.wait();
            }
        };
    }
    // A promise gives out its future once and takes one value, so wait_entered() and release() can
    // each be called one time only.
    void wait_entered() { entered_.get_future().wait(); }
    void release() { gate_.set_value(); }

  private:
    std::promise<void> entered_;
    std::promise<void> gate_;
    // Built from gate_, so it has to be declared after it: members are initialised in the order of
    // declaration.
    std::shared_future<void> opened_ = gate_.get_future().share();
    bool first_ = true;
};

TEST_F(SaveTrackBatch, BatchesQueueBehindTheWriteUnderWayAndAreWrittenInOrderOneAtATime) {
    testing::SyncStoreDecorator sync(sync_);
    FirstSaveHeld held(sync);
    runtime::BlockingPool pool;
    auto batches = batches_of(root_, {3, 2, 4});
    std::uint64_t saved = 0;
    {
        BatchWriter writer(pool, sync);
        std::vector<BatchWriter::Pending> pending;
        saved += writer.start(batches[0], pending);
        // Without this wait the other batches might be handed over before the first save has
        // begun, and nothing would be shown to queue behind a write under way.
        held.wait_entered();
        // The first write is held: the next two are queued without waiting for it.
        saved += writer.start(batches[1], pending);
        saved += writer.start(batches[2], pending);
        EXPECT_TRUE(batches[1].empty() && batches[2].empty()) << "taken over";
        held.release();
        // The test adds up what start() and finish() return and checks the sum, 3 + 2 + 4 = 9, so
        // it does not matter which call reports which batch.
        saved += writer.finish();
        EXPECT_EQ(writer.finish(), 0u) << "each write is counted once";
    }
    EXPECT_EQ(saved, 9u);
    EXPECT_EQ(sync.batch_sizes, (std::vector<std::size_t>{3, 2, 4}))
        << "each batch is its own save, even when two wait";
    EXPECT_EQ(sync.most_batch_saves_at_once.load(), 1);
    // In order: the ids follow the queue.
    std::int64_t last_id = 0;
    for (int n = 0; n < 9; ++n) {
        auto found = store::find_track_by_path(store_, "/music/q" + std::to_string(n) + ".flac");
        ASSERT_TRUE(found && found->has_value()) << n;
        // Each new row has a higher id than the one before, so q0 to q8 were inserted in the order
        // they were queued.
        EXPECT_GT((*found)->id, last_id) << n;
        last_id = (*found)->id;
    }
}

// A cover another reader stored, ready for the writer.
PendingCover ready_cover(const std::string& hash) {
    std::promise<std::optional<domain::CoverInfo>> promise;
    domain::CoverInfo cover;
    cover.hash = hash;
    cover.source = domain::CoverSource::Embedded;
    // The value is set before the local promise is destroyed, so the shared state keeps it for the
    // future that is returned; otherwise the reader would meet a broken promise.
    promise.set_value(cover);
    return promise.get_future().share();
}

TEST_F(SaveTrackBatch, CoversWaitedForLandOnTheirOwnTracksWhenBatchesWaitBehindAWrite) {
    testing::SyncStoreDecorator sync(sync_);
    FirstSaveHeld held(sync);
    runtime::BlockingPool pool;
    // q0..q2, then q3..q4 and q5..q7 wait behind it; the covers are placed within their batch.
    auto batches = batches_of(root_, {3, 2, 3});
    // An index counts from the start of its own batch. The third batch begins at q5, so its index
    // 2 means q7, and the second begins at q3, so its index 0 means q3. An index applied to the
    // wrong batch would put the cover on another track.
    const std::vector<std::vector<std::pair<std::size_t, std::string>>> covers = {
        {{1, "c1.jpg"}}, {{0, "c3.jpg"}}, {{0, "c5.jpg"}, {2, "c7.jpg"}}};
    {
        BatchWriter writer(pool, sync);
        for (std::size_t b = 0; b < batches.size(); ++b) {
            std::vector<BatchWriter::Pending> pending;
            for (const auto& [index, hash] : covers[b])
                pending.push_back({index, ready_cover(hash)});
            writer.start(batches[b], pending);
            // Only the first save is held, so one wait is enough: the later batches are handed
            // over while it is still blocked.
            if (b == 0)
                held.wait_entered();
        }
        held.release();
        writer.finish();
    }
    ASSERT_EQ(sync.batch_sizes, (std::vector<std::size_t>{3, 2, 3}));
    const std::map<int, std::string> expected = {
        {1, "c1.jpg"}, {3, "c3.jpg"}, {5, "c5.jpg"}, {7, "c7.jpg"}};
    for (int n = 0; n < 8; ++n) {
        auto found = store::find_track_by_path(store_, "/music/q" + std::to_string(n) + ".flac");
        ASSERT_TRUE(found && found->has_value()) << n;
        // Tracks without a cover must have an empty hash, so a misplaced cover is noticed both
        // where it is missing and where it landed.
        const auto want = expected.contains(n) ? expected.at(n) : std::string();
        EXPECT_EQ((*found)->cover_hash, want) << n;
    }
}

TEST_F(SaveTrackBatch, APoolThatTakesNoMoreWorkLeavesTheQueueToTheScan) {
    runtime::BlockingPool pool;
    // The pool is shut down before the writer is made, so no batch can be written on one of its
    // threads.
    pool.shutdown(std::chrono::seconds(5));
    auto batches = batches_of(root_, {2, 3});
    BatchWriter writer(pool, *sync_);
    std::vector<BatchWriter::Pending> pending;
    std::uint64_t saved = writer.start(batches[0], pending);
    saved += writer.start(batches[1], pending);
    // Whichever of the three calls does the saving, the counts must add up to 2 + 3, and the first
    // and the last file must both be in the database.
    saved += writer.finish();
    EXPECT_EQ(saved, 5u);
    EXPECT_TRUE(stored("/music/q0.flac"));
    EXPECT_TRUE(stored("/music/q4.flac"));
}

}  // namespace
}  // namespace zuno::core::librarysync
