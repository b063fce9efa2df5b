// The per-file reader with the program's cover store: real pictures, a real covers folder.
#include <gtest/gtest.h>

#include "covers/picture_fixtures.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;

// Drives read_library_file with a stubbed media reader and the real cover store, so the audio
// paths given to read() need not exist on disk. Only the picture bytes and the album folder's
// images decide the outcome. One rig keeps one covers folder over several reads, so pictures
// stored by an earlier read are still there for a later one.
class StoredCoverArtRig {
  public:
    StoredCoverArtRig() {
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->local = root_.path() / "local";
        folders->covers = folders->local / "covers";
        folders_ = folders;
        // folders_ has to be assigned before this line, because the Covers object is built from
        // it.
        parts_.covers = stored_cover_art(std::make_shared<covers::Covers>(folders_));
    }

    // Reads `audio` with the given embedded picture bytes (none: no picture).
    domain::Track read(const stdfs::path& audio, std::optional<std::string> picture) {
        // The lambda captures picture by reference, so it is only good for the duration of this
        // read() call; each call installs a new one before reading.
        parts_.read_media = [&](const stdfs::path& path, std::span<const std::string>,
                                const mediascan::lyrics::SidecarIndex*) {
            mediascan::ScannedMedia media;
            media.path = path;
            media.title = "t";
            media.duration_ms = 1'000;
            media.cover_image = picture;
            return mediascan::MediaResult(std::move(media));
        };
        ScannedFile item;
        item.path = audio;
        item.path_text = audio.string();
        // std::get throws when the outcome holds something other than a Track, so a failed read
        // ends the test here.
        return std::get<domain::Track>(read_library_file({item, folders_, {}, nullptr}, parts_));
    }

    stdfs::path album(const std::string& name) const {
        const auto folder = root_.path() / name;
        stdfs::create_directories(folder);
        return folder;
    }

    zuno::testing::TempFolder root_{"zuno-scan-covers"};
    std::shared_ptr<const ipc::AppFolders> folders_;
    FileReaderParts parts_;
};

TEST(StoredCoverArt, EmbeddedPicturesAndFolderImages) {
    covers::testing::PictureMaker make;
    const std::string red = make.make("red.png", "color=c=red:s=16x16");
    const std::string blue = make.make("blue.png", "color=c=blue:s=16x16");
    StoredCoverArtRig rig;

    const auto with_image = rig.album("with image");
    // The folder image is blue and the embedded one red, so the two sources give different content
    // and cannot be confused by hash.
    covers::testing::write_bytes(with_image / "cover.png", blue);
    const auto without = rig.album("without");

    zuno::testing::ScopedRecordingSink sink;
    // Both sources are present for this file, and the embedded one must win.
    const auto embedded = rig.read(with_image / "a.flac", red);
    ASSERT_TRUE(embedded.extras->cover.has_value());
    EXPECT_EQ(embedded.extras->cover->source, domain::CoverSource::Embedded);
    EXPECT_EQ(embedded.cover_hash, embedded.extras->cover->hash);
    EXPECT_TRUE(stdfs::is_directory(rig.folders_->covers / covers::cover_content_hash(red)))
        << "the picture is in the covers folder";

    const auto broken_with_image = rig.read(with_image / "b.flac", std::string("not a picture"));
    ASSERT_TRUE(broken_with_image.extras->cover.has_value());
    EXPECT_EQ(broken_with_image.extras->cover->source, domain::CoverSource::Folder)
        << "an unusable picture gives way to the folder image";
    // This check has to come before the read of d.flac below, which logs that very message into
    // the same sink.
    EXPECT_FALSE(sink->has_message("Failed to process cover art"));

    const auto no_picture = rig.read(with_image / "c.flac", std::nullopt);
    // Equal hashes show that a missing picture and an unusable one end at the same folder image,
    // blue.
    EXPECT_EQ(no_picture.cover_hash, broken_with_image.cover_hash);

    // With neither a usable picture nor a folder image the track is still returned, with an empty
    // hash and a log line.
    const auto broken = rig.read(without / "d.flac", std::string("not a picture"));
    EXPECT_EQ(broken.cover_hash, "");
    EXPECT_TRUE(sink->has_message("Failed to process cover art"));
}

}  // namespace
}  // namespace zuno::core::librarysync
