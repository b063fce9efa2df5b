// A full scan with the program's own reader over a folder of good files beside hostile ones:
// the scan ends, every good file is saved, and each bad one is its issue or nothing at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <map>
#include <random>

#include "librarysync/scan_fixtures.hpp"
#include "librarysync/scan_rig.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/librarysync/scan_library_root.hpp"
#include "zuno/core/librarysync/stored_cover_art.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using domain::IssueReason;
using testing::copy_fixture;
using testing::ScanRig;

// Cuts the copy, so the shared fixture stays whole for the other tests.
void truncate_copy(const std::string& fixture, const stdfs::path& target, std::uintmax_t size) {
    copy_fixture(fixture, target);
    stdfs::resize_file(target, size);
}

TEST(ScanHostileFolder, GoodFilesAreSavedAndBadOnesReported) {
    ScanRig rig;
    const auto& music = rig.music();
    copy_fixture("song.mp3", music / "good.mp3");
    copy_fixture("album.flac", music / "good.flac");
    copy_fixture("big-picture.mp3", music / "big-picture.mp3");
    const auto flac_size = stdfs::file_size(testing::scan_fixture_folder() / "album.flac");
    // The fixture's picture alone has 200,000 bytes, so a file of 100,000 ends before its metadata
    // does and cannot be read as a track. The next one loses only its last 4,000 bytes; its
    // metadata is whole, so it must still be saved.
    truncate_copy("album.flac", music / "cut-in-metadata.flac", 100'000);  // inside the picture
    truncate_copy("album.flac", music / "cut-in-audio.flac", flac_size - 4'000);
    // Opening a FIFO for reading blocks until someone writes to it, so a reader that tried would
    // hang. The .mp3 name means its extension does not give it away.
    ASSERT_EQ(::mkfifo((music / "fifo.mp3").c_str(), 0644), 0);
    // The link points to the folder it stands in, so a walk that followed it would go round in
    // circles.
    stdfs::create_directory_symlink(music, music / "loop");
    std::ofstream(music / "zero.mp3");
    {
        // The seed is fixed and the standard defines the sequence of this generator, so the bytes
        // are the same in each run.
        std::mt19937 random(7);
        std::string bytes(50'000, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        testing::write_text(music / "random.flac", bytes);
    }
    const auto locked = copy_fixture("other.mp3", music / "locked.mp3");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);

    // Tests run as root, which still reads a file of mode 000: its open is refused here instead.
    auto parts = std::make_shared<FileReaderParts>(
        *program_reader_parts(std::make_shared<covers::Covers>(rig.syncer().folders)));
    // Only this one part of the copied reader parts is replaced. The refused path is captured by
    // value, so the callback does not depend on the test's local variable.
    parts->read_media =
        [locked](const stdfs::path& path, std::span<const std::string> separators,
                 const mediascan::lyrics::SidecarIndex* sidecars) -> mediascan::MediaResult {
        if (path == locked) {
            return std::unexpected(
                domain::AppError("ERROR_OPEN_FILE", domain::Severity::Warning,
                                 "Could not open audio file at: " + path.string()));
        }
        return mediascan::read_media_file(path, separators, sidecars);
    };
    // Set before the scan starts, because the call below passes no parts of its own.
    rig.syncer().reader_parts = parts;

    // Declared before the future, so it is destroyed after it: the future from std::async waits in
    // its destructor for the scan, which uses this token.
    runtime::CancellationSource cancel;
    auto running = std::async(std::launch::async, [&] {
        ScanProgressReporter progress(rig.syncer().events, true, rig.clock());
        return scan_library_root(rig.syncer(), rig.config(), progress, cancel.token());
    });
    if (running.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
        // FAIL returns from the test, and the future's destructor then waits for the scan. The
        // cancel comes first to let that wait end.
        cancel.cancel();
        FAIL() << "the scan did not end";
    }
    const ScanSummary summary = running.get();

    zuno::testing::SqlFile sql(rig.folder() / "library.db");
    EXPECT_EQ(
        sql.rows("SELECT rel_path FROM tracks ORDER BY rel_path"),
        (std::vector<std::string>{"big-picture.mp3", "cut-in-audio.flac", "good.flac", "good.mp3"}))
        << "every good file, the 15 MB picture and the FLAC cut in its audio included";
    // Readers may finish in any order; a map keyed by file name makes the comparison independent
    // of it.
    std::map<std::string, IssueReason> issues;
    for (const auto& issue : summary.issues) {
        issues[stdfs::path(issue.path).filename().string()] = issue.reason;
    }
    EXPECT_EQ(issues, (std::map<std::string, IssueReason>{
                          {"cut-in-metadata.flac", IssueReason::Unsupported},
                          {"locked.mp3", IssueReason::Unreadable},
                          {"random.flac", IssueReason::Unsupported},
                          {"zero.mp3", IssueReason::Unsupported},
                      }))
        << "the FIFO and the loop are neither tracks nor issues";
    // Files that could not be read do not make the scan incomplete.
    EXPECT_TRUE(summary.complete);
}

}  // namespace
}  // namespace zuno::core::librarysync
