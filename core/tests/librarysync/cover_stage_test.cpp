// Readers of one scan that meet a picture another reader is storing: they do not wait for the
// store, their tracks are left waiting instead, and each gets the cover it would have got on
// its own: the stored one, or, when the store failed, its own folder's image after its own try.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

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

    std::promise<void> entered;  // the first store has begun
    std::promise<void> gate;     // lets it end

    std::expected<std::optional<domain::CoverInfo>, domain::AppError> store_embedded(
        const ipc::AppFolders&, std::string_view) override {
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = ++embedded_calls_ == 1;
        }
        if (first) {
            entered.set_value();
            gate_opened_.wait();
        }
        if (store_fails_) {
            return std::unexpected(domain::AppError("ERROR_DECODE_COVER_IMAGE",
                                                    domain::Severity::Warning, "not a picture"));
        }
        return cover_named("embedded.jpg", domain::CoverSource::Embedded);
    }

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
    std::shared_future<void> gate_opened_ = gate.get_future().share();
};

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
        parts.read_media = [](const stdfs::path& path, std::span<const std::string>,
                              const mediascan::lyrics::SidecarIndex*) -> mediascan::MediaResult {
            mediascan::ScannedMedia media;
            media.path = path;
            media.title = path.stem().string();
            media.cover_image = std::string("the same picture bytes");
            return media;
        };
        auto stage = std::make_shared<CoverStage>();
        const auto folders = std::make_shared<ipc::AppFolders>();
        const FileReadRequest first_request{item_at(first), folders, {";"}, nullptr, stage};
        const FileReadRequest second_request{item_at(second), folders, {";"}, nullptr, stage};

        auto storing =
            std::async(std::launch::async, [&] { return read_library_file(first_request, parts); });
        covers->entered.get_future().wait();

        // Read while the first store holds: it ends without waiting for it.
        const ReadOutcome second_outcome = read_library_file(second_request, parts);
        ASSERT_TRUE(std::holds_alternative<domain::Track>(second_outcome));
        EXPECT_EQ(std::get<domain::Track>(second_outcome).cover_hash, "");
        auto pending = stage->take(second.string());
        ASSERT_TRUE(pending.has_value());
        EXPECT_EQ(pending->wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        EXPECT_FALSE(stage->take(second.string()).has_value()) << "taken once";

        covers->gate.set_value();
        const ReadOutcome first_outcome = storing.get();
        ASSERT_TRUE(std::holds_alternative<domain::Track>(first_outcome));
        EXPECT_EQ(std::get<domain::Track>(first_outcome).cover_hash, c.first_cover);
        EXPECT_FALSE(stage->take(first.string()).has_value()) << "the storing track waits not";

        const std::optional<domain::CoverInfo> later = pending->get();
        ASSERT_TRUE(later.has_value());
        EXPECT_EQ(later->hash, c.second_cover);
        EXPECT_EQ(covers->embedded_calls(), c.embedded_calls);

        // Once the store has ended, the same picture is stored (or found) by its reader again.
        const auto third = dir.write("C/03.flac", "third");
        const FileReadRequest third_request{item_at(third), folders, {";"}, nullptr, stage};
        const ReadOutcome third_outcome = read_library_file(third_request, parts);
        EXPECT_EQ(std::get<domain::Track>(third_outcome).cover_hash,
                  c.store_fails ? "C.jpg" : "embedded.jpg");
        EXPECT_FALSE(stage->take(third.string()).has_value());
    }
}

}  // namespace
}  // namespace zuno::core::librarysync
