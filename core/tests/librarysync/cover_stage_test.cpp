// Readers of one scan that meet a picture another reader is storing: they do not wait for the
// store, their tracks are left waiting instead, and each gets the cover it would have got on
// its own: the stored one, or, when the store failed, its own folder's image after its own try.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

#include "librarysync/fixture_folder.hpp"
#include "zuno/core/librarysync/cover_stage.hpp"
#include "zuno/core/librarysync/file_reader.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using fixtures::FixtureFolder;

domain::CoverInfo cover_named(std::string hash, domain::CoverSource source) {
    domain::CoverInfo info;
    info.hash = std::move(hash);
    info.source = source;
    return info;
}

// A cover store whose first embedded store holds until the test opens the gate; every folder
// has an image named after it.
class GatedCoverStore final : public CoverArtStore {
  public:
    explicit GatedCoverStore(bool store_fails) : store_fails_(store_fails) {}

    // A promise can be fulfilled only once and a second try throws, so only the first store may
    // report through it.
    std::promise<void> entered;  // the first store has begun
    std::promise<void> gate;     // lets it end

    std::expected<std::optional<domain::CoverInfo>, domain::AppError> store_embedded(
        const ipc::AppFolders&, std::string_view) override {
        bool first = false;
        {
            // The lock covers the counting alone. Waiting at the gate while holding it would block
            // every other store, and also the test when it asks for the number of calls.
            std::lock_guard lock(mutex_);
            first = ++embedded_calls_ == 1;
        }
        if (first) {
            entered.set_value();
            gate_opened_.wait();
        }
        // The failure comes after the gate, so a store that is going to fail is also seen as under
        // way for as long as the test wants. Failed calls are counted too.
        if (store_fails_) {
            return std::unexpected(domain::AppError("ERROR_DECODE_COVER_IMAGE",
                                                    domain::Severity::Warning, "not a picture"));
        }
        return cover_named("embedded.jpg", domain::CoverSource::Embedded);
    }

    // The hash is made from the folder's name, so it tells whose folder image a track received:
    // A/01.flac gets "A.jpg".
    std::optional<domain::CoverInfo> folder_image(const ipc::AppFolders&,
                                                  const stdfs::path& folder) override {
        return cover_named(folder.filename().string() + ".jpg", domain::CoverSource::Folder);
    }

    int embedded_calls() {
        std::lock_guard lock(mutex_);
        return embedded_calls_;
    }

  private:
    bool store_fails_;
    std::mutex mutex_;
    int embedded_calls_ = 0;
    // The future can be fetched from a promise only once, so it is taken here and shared for any
    // number of waiting threads. This needs the gate to be declared earlier in the class.
    std::shared_future<void> gate_opened_ = gate.get_future().share();
};

// The path is filled in both as a path and as text. The tests later ask the stage for a waiting
// cover by this same text.
ScannedFile item_at(const stdfs::path& path) {
    ScannedFile item;
    item.path = path;
    item.path_text = path.string();
    return item;
}

TEST(CoverStage, AReaderMeetingAPictureBeingStoredGoesOnAndItsTrackGetsTheCoverLater) {
    struct Case {
        bool store_fails;
        std::string first_cover;   // the storing reader's track
        std::string second_cover;  // the track left waiting
        int embedded_calls;
        const char* what;
    };
    const Case cases[] = {
        {false, "embedded.jpg", "embedded.jpg", 1, "the stored picture, stored once"},
        {true, "A.jpg", "B.jpg", 2,
         "a failed store: each track tries again and takes its own folder's image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder dir;
        const auto first = dir.write("A/01.flac", "first");
        const auto second = dir.write("B/02.flac", "second");
        auto covers = std::make_shared<GatedCoverStore>(c.store_fails);
        FileReaderParts parts;
        parts.covers = covers;
        // No audio is decoded. Both files report the same picture bytes, and that is what makes
        // the second reader meet the first one's store.
        parts.read_media = [](const stdfs::path& path, std::span<const std::string>,
                              const mediascan::lyrics::SidecarIndex*) -> mediascan::MediaResult {
            mediascan::ScannedMedia media;
            media.path = path;
            media.title = path.stem().string();
            media.cover_image = std::string("the same picture bytes");
            return media;
        };
        // All requests of a scan share one stage. Built without a runner, it has each store run in
        // the thread of its reader, so the first reader is the one held at the gate.
        auto stage = std::make_shared<CoverStage>();
        const auto folders = std::make_shared<ipc::AppFolders>();
        const FileReadRequest first_request{item_at(first), folders, {";"}, nullptr, stage};
        const FileReadRequest second_request{item_at(second), folders, {";"}, nullptr, stage};

        // The launch policy must ask for a thread of its own. A deferred call would run only at
        // the get further down, and the wait on the next line would not end.
        auto storing =
            std::async(std::launch::async, [&] { return read_library_file(first_request, parts); });
        // From here on the first store has certainly begun, so the second read cannot come too
        // early and become the storing one.
        covers->entered.get_future().wait();

        // Read while the first store holds: it ends without waiting for it.
        const ReadOutcome second_outcome = read_library_file(second_request, parts);
        ASSERT_TRUE(std::holds_alternative<domain::Track>(second_outcome));
        // An empty hash means that the track has no cover yet. The cover still to come waits in
        // the stage under the track's path, and taking it removes it.
        EXPECT_EQ(std::get<domain::Track>(second_outcome).cover_hash, "");
        auto pending = stage->take(second.string());
        ASSERT_TRUE(pending.has_value());
        // Waiting for zero seconds only asks for the state. A timeout means that the result is not
        // there yet, so the second reader really did return ahead of the store.
        EXPECT_EQ(pending->wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        EXPECT_FALSE(stage->take(second.string()).has_value()) << "taken once";

        // The gate has to open before the first reader's result is fetched, or both sides would
        // wait for each other.
        covers->gate.set_value();
        const ReadOutcome first_outcome = storing.get();
        ASSERT_TRUE(std::holds_alternative<domain::Track>(first_outcome));
        EXPECT_EQ(std::get<domain::Track>(first_outcome).cover_hash, c.first_cover);
        EXPECT_FALSE(stage->take(first.string()).has_value()) << "the storing track waits not";

        const std::optional<domain::CoverInfo> later = pending->get();
        ASSERT_TRUE(later.has_value());
        EXPECT_EQ(later->hash, c.second_cover);
        // A stored picture serves both tracks with one call. After a failure the waiting track
        // makes its own try, which is the second call, and only then takes the image of its folder
        // B.
        EXPECT_EQ(covers->embedded_calls(), c.embedded_calls);

        // Once the store has ended, the same picture is stored (or found) by its reader again.
        const auto third = dir.write("C/03.flac", "third");
        // The third file carries the same picture after the store has ended. It gets its cover at
        // once and leaves nothing waiting, whether the earlier store worked or failed.
        const FileReadRequest third_request{item_at(third), folders, {";"}, nullptr, stage};
        const ReadOutcome third_outcome = read_library_file(third_request, parts);
        EXPECT_EQ(std::get<domain::Track>(third_outcome).cover_hash,
                  c.store_fails ? "C.jpg" : "embedded.jpg");
        EXPECT_FALSE(stage->take(third.string()).has_value());
    }
}

// Reader parts whose every file carries the same embedded picture, but files named "other*",
// which carry a second one.
FileReaderParts parts_with(std::shared_ptr<CoverArtStore> covers) {
    FileReaderParts parts;
    parts.covers = std::move(covers);
    parts.read_media = [](const stdfs::path& path, std::span<const std::string>,
                          const mediascan::lyrics::SidecarIndex*) -> mediascan::MediaResult {
        mediascan::ScannedMedia media;
        media.path = path;
        media.title = path.stem().string();
        media.cover_image =
            std::string(path.stem().string().starts_with("other") ? "another picture"
                                                                  : "the same picture bytes");
        return media;
    };
    return parts;
}

TEST(CoverStage, AStoreHandedOffLeavesItsOwnTrackWaitingAndRunsAtMostTheLimitAtOnce) {
    const struct {
        bool store_fails;
        std::string handed_cover;   // the track whose store was handed off
        std::string waiting_cover;  // a track of the same picture meanwhile
        std::string inline_cover;   // a track of another picture past the limit
    } cases[] = {
        {false, "embedded.jpg", "embedded.jpg", "embedded.jpg"},
        {true, "A.jpg", "B.jpg", "C.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store_fails ? "failed stores" : "stored pictures");
        FixtureFolder dir;
        auto covers = std::make_shared<GatedCoverStore>(c.store_fails);
        // The gate is opened beforehand, so no store blocks in this test. What delays a store here
        // is that the test holds back the task it was handed.
        covers->gate.set_value();
        const FileReaderParts parts = parts_with(covers);
        // The tasks are only collected here and run when the test calls them, all in one thread,
        // so each state between the steps can be checked without timing.
        std::vector<std::function<void()>> handed;
        bool refuse = false;
        // The runner answers true when it takes a task and false when it refuses it. The last
        // argument allows one store with the runner at a time.
        auto stage = std::make_shared<CoverStage>(
            [&](std::function<void()> task) {
                if (refuse) {
                    return false;
                }
                handed.push_back(std::move(task));
                return true;
            },
            1);
        const auto folders = std::make_shared<ipc::AppFolders>();
        // The checks in this lambda cannot be fatal ones, because those need a function that
        // returns nothing. With a wrong outcome the get after it throws and ends the test.
        const auto read = [&](const stdfs::path& file) {
            const FileReadRequest request{item_at(file), folders, {";"}, nullptr, stage};
            const ReadOutcome outcome = read_library_file(request, parts);
            EXPECT_TRUE(std::holds_alternative<domain::Track>(outcome)) << file;
            return std::get<domain::Track>(outcome).cover_hash;
        };

        const auto a = dir.write("A/01.flac", "a");
        const auto b = dir.write("B/02.flac", "b");
        const auto other = dir.write("C/other.flac", "c");
        EXPECT_EQ(read(a), "") << "its store went to the runner";
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(covers->embedded_calls(), 0) << "not run yet";
        EXPECT_EQ(read(b), "") << "left waiting for the store under way";
        // The first store has been handed off but not run, so the one place is taken. Another
        // picture cannot wait for that store, and its reader stores it on the spot and has the
        // cover at once.
        EXPECT_EQ(read(other), c.inline_cover) << "one store at a time: this one ran inline";
        EXPECT_EQ(handed.size(), 1u);
        EXPECT_FALSE(stage->take(other.string()).has_value());

        // Both waiting covers are taken before the task runs, so the check for a result that is
        // not ready yet holds for a store that has not begun.
        auto pending_a = stage->take(a.string());
        auto pending_b = stage->take(b.string());
        ASSERT_TRUE(pending_a && pending_b);
        EXPECT_EQ(pending_a->wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        // The store runs here in the test's own thread. Once it returns, the result for its own
        // track is there, and the track of the same picture follows from it.
        handed.front()();
        ASSERT_TRUE(pending_a->get().has_value());
        EXPECT_EQ(pending_a->get()->hash, c.handed_cover);
        ASSERT_TRUE(pending_b->get().has_value());
        EXPECT_EQ(pending_b->get()->hash, c.waiting_cover);

        // The ended store frees its place; a runner that refuses leaves the store to the reader.
        const auto d = dir.write("D/04.flac", "d");
        // The first task has ended, so a place is free and the runner is asked again. Its refusal
        // must not lose the cover: the reader stores the picture itself and nothing is left
        // waiting.
        refuse = true;
        EXPECT_EQ(read(d), c.store_fails ? "D.jpg" : "embedded.jpg");
        EXPECT_FALSE(stage->take(d.string()).has_value());
        refuse = false;
        // The name begins with "other", so this file carries the second picture. Its store can be
        // handed off only if the refused one did not keep the single place.
        const auto e = dir.write("E/other5.flac", "e");
        EXPECT_EQ(read(e), "") << "the refusal gave its place back";
        EXPECT_EQ(handed.size(), 2u);
        handed.back()();
        // A missing cover becomes an empty hash here, so it fails the comparison instead of
        // throwing.
        EXPECT_EQ(stage->take(e.string())->get().value_or(domain::CoverInfo{}).hash,
                  c.store_fails ? "E.jpg" : "embedded.jpg");
    }
}

}  // namespace
}  // namespace zuno::core::librarysync
