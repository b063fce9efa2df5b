// The lyrics search index over a real scan of fixture files with a sidecar .lrc: a rescan
// that reads the same text keeps the track's index row, an edited sidecar drops it and the
// next pass indexes the new words, and a removed sidecar leaves no row.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::lyrics_index {
namespace {

namespace stdfs = std::filesystem;
using librarysync::testing::copy_fixture;
using librarysync::testing::ScanRig;
using librarysync::testing::write_text;

class LyricsIndexScan : public ::testing::Test {
  protected:
    LyricsIndexScan() {
        domain::Settings on;
        on.lyrics.index_for_search = true;
        handle_ = std::make_shared<LyricsIndexHandle>(
            rig_.store(), std::make_shared<SettingsService>(rig_.store(), on));
    }

    std::uint64_t scan() {
        librarysync::ScanProgressReporter progress(rig_.syncer().events, false, rig_.clock());
        const auto summary = librarysync::scan_library_root(rig_.syncer(), rig_.config(), progress,
                                                            runtime::CancellationToken(), {});
        EXPECT_TRUE(summary.complete);
        return summary.files_read;
    }
    // One pass of the index task over every pending track.
    std::size_t index_pass() {
        IndexCursor cursor;
        auto indexed = index_pending_lyrics(*handle_, cursor);
        EXPECT_TRUE(indexed) << (indexed ? "" : indexed.error().message());
        return indexed ? *indexed : 0;
    }
    std::string index_row() {
        const auto rows = sql().rows("SELECT text FROM lyrics_fts");
        return rows.empty() ? "none" : rows.front();
    }
    std::string pending() {
        return sql().one(
            "SELECT COUNT(DISTINCT track_id) FROM lyrics WHERE track_id NOT IN "
            "(SELECT rowid FROM lyrics_fts)");
    }
    zuno::testing::SqlFile& sql() {
        if (!sql_) {
            sql_ = std::make_unique<zuno::testing::SqlFile>(rig_.folder() / "library.db");
        }
        return *sql_;
    }

    ScanRig rig_{"zuno-lyrics-index-scan"};
    std::shared_ptr<LyricsIndexHandle> handle_;
    std::unique_ptr<zuno::testing::SqlFile> sql_;
};

TEST_F(LyricsIndexScan, ARescanKeepsTheRowAnEditedSidecarIsIndexedAgain) {
    const auto song = copy_fixture("song.mp3", rig_.music() / "song.mp3");
    const auto lrc = rig_.music() / "song.lrc";
    write_text(lrc, "[00:00.50]a river\n[00:02.00]and a train");
    ASSERT_EQ(scan(), 1u);
    EXPECT_EQ(pending(), "1");
    EXPECT_EQ(index_pass(), 1u);
    EXPECT_EQ(index_row(), "a river\nand a train");

    // The audio file touched: the scan reads the file and its sidecar again, same text.
    stdfs::last_write_time(song, stdfs::last_write_time(song) + std::chrono::seconds(1));
    ASSERT_EQ(scan(), 1u);
    EXPECT_EQ(index_row(), "a river\nand a train") << "the same text keeps the row";
    EXPECT_EQ(pending(), "0");

    // The sidecar edited: its row changes, the index row goes and the next pass brings it back.
    write_text(lrc, "[00:00.50]an ocean\n[00:02.00]and a plane");
    stdfs::last_write_time(lrc, stdfs::last_write_time(song) + std::chrono::seconds(2));
    ASSERT_EQ(scan(), 1u);
    EXPECT_EQ(index_row(), "none");
    EXPECT_EQ(pending(), "1");
    EXPECT_EQ(index_pass(), 1u);
    EXPECT_EQ(index_row(), "an ocean\nand a plane");

    // The sidecar removed: the track has no lyrics, so no row and nothing pending.
    stdfs::remove(lrc);
    ASSERT_EQ(scan(), 1u);
    EXPECT_EQ(index_row(), "none");
    EXPECT_EQ(pending(), "0");
    EXPECT_EQ(index_pass(), 0u);
}

}  // namespace
}  // namespace zuno::core::lyrics_index
