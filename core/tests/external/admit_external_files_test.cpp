// Admitting files opened from outside against real files in a temporary folder and the real
// registry: the refusals with their texts, the session cap, one id per canonical file read
// once, the row built from the reader, and two admissions of one file racing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zuno/core/external/admit_external_files.hpp"
#include "zuno/core/external/validate_external_file.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/shared_audio_files.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::external {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

// Creates the parent folders first, because an ofstream makes no folders and would fail without a
// word. The default single byte keeps a file from being refused as empty; passing "" makes a file
// of 0 bytes. The unnamed stream closes at the end of its statement, so the bytes are on disk when
// this returns.
void write_bytes(const stdfs::path& path, std::string_view bytes = "x") {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A reader that reads nothing: the title is the file name, the codec as given; every call is
// counted by path.
class CountingReader {
  public:
    explicit CountingReader(std::string codec = "mp3") : codec_(std::move(codec)) {}
    // The returned callable keeps a pointer to this object, so the object must outlive every read
    // made through it. Callables taken from one object share its counts, which lets a test pass
    // reader() anew to each admission and still see the total.
    mediascan::ReadMediaFile reader() {
        return [this](const stdfs::path& path, std::span<const std::string>,
                      const mediascan::lyrics::SidecarIndex*) -> mediascan::MediaResult {
            {
                // Guards the count alone and is released before the row is built. Admissions on
                // two threads may call the reader at once, and codec_ is not changed after
                // construction.
                std::lock_guard lock(mutex_);
                ++reads_[path];
            }
            mediascan::ScannedMedia media;
            media.path = path;
            media.title = path.filename().string();
            media.artist = "Artist";
            media.album = "Album";
            media.duration_ms = 1000;
            media.extras.codec = codec_;
            return media;
        };
    }
    // Looks up the path exactly as the reader was given it, so another spelling of the same file
    // answers 0. The subscript inserts a zero for a path not read yet, which leaves total()
    // unchanged but keeps this method from being const.
    int reads(const stdfs::path& path) {
        std::lock_guard lock(mutex_);
        return reads_[path];
    }
    int total() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : reads_) {
            n += count;
        }
        return n;
    }

  private:
    std::string codec_;
    std::mutex mutex_;
    std::map<stdfs::path, int> reads_;
};

// Counts the entries by id. The size leaves the callback as a plain number, so nothing refers to
// the map once with_entries has returned.
std::size_t registered(const ExternalFileRegistry& registry) {
    return registry.with_entries(
        [](const auto& by_id, const auto&, std::int64_t) { return by_id.size(); });
}

// The "error" field of every "A file was not opened" line, in order.
std::vector<std::string> refusals(const zuno::testing::RecordingSink& sink) {
    std::vector<std::string> out;
    for (const auto& record : sink.records()) {
        // Other log lines are skipped, so the tests depend on the refusals alone and not on
        // whatever else is logged in between.
        if (record.message != "A file was not opened") {
            continue;
        }
        // These checks run for each refusal in any test that uses this helper. They are EXPECT and
        // not ASSERT because ASSERT returns void and cannot be used in a function with a result.
        EXPECT_EQ(record.target, "zuno_lib::app::open");
        EXPECT_EQ(record.level, domain::log::Level::Info);
        for (const auto& field : record.fields) {
            if (field.name == "error") {
                // std::get throws if the error is not logged as a string. A refusal line with no
                // "error" field adds nothing here, so the caller's comparison with the expected
                // list fails.
                out.push_back(std::get<std::string>(field.value));
            }
        }
    }
    return out;
}

// Each row admits one path by itself. A refusal has to give no id, exactly one logged reason, no
// read and no registry entry; an admitted file gets -1 and logs no refusal.
TEST(AdmitExternalFiles, RefusesWhatCannotBePlayedWithTheReasonLogged) {
    zuno::testing::TempFolder folder;
    const auto& root = folder.path();
    write_bytes(root / "song.MP3");
    write_bytes(root / ".mp3");
    write_bytes(root / "song.mp4");
    write_bytes(root / "empty.flac", "");
    // Holds one byte, as song.mp4 does, so that its refusal comes from the extension and not from
    // the check for empty files.
    write_bytes(root / "notes.txt");
    stdfs::create_directories(root / "album.flac");
    // Opening a FIFO for reading blocks until a writer appears, and none does here. Code that
    // opened the file before looking at its type would hang this test.
    ASSERT_EQ(::mkfifo((root / "pipe.mp3").c_str(), 0600), 0);
    // The link's own name ends in .mp3 and its target's in .txt, so the expected refusal shows
    // that the extension is taken from the target.
    stdfs::create_symlink(root / "notes.txt", root / "swapped.mp3");
    stdfs::create_symlink(root / "pipe.mp3", root / "to-pipe.flac");
    // Sparse files: the size check reads the metadata only.
    for (const auto& [name, size] : {std::pair{"exact.flac", kMaxExternalFileBytes},
                                     std::pair{"over.flac", kMaxExternalFileBytes + 1}}) {
        // The file has to exist before resize_file can extend it. One file ends exactly at the
        // limit and the other one byte past it, which pins the comparison as inclusive.
        write_bytes(root / name, "");
        stdfs::resize_file(root / name, size);
    }

    const std::string rejected = "[EXTERNAL_FILE_REJECTED] ";
    struct Row {
        const char* reason;
        stdfs::path path;
        std::string refusal;  // empty: admitted
    } rows[] = {
        {"a relative path is refused before the file system is asked", "song.MP3",
         rejected + "The path is not absolute"},
        {"a missing file", root / "gone.mp3",
         rejected + "The file does not exist or cannot be read"},
        {"a folder named like a song", root / "album.flac", rejected + "It is not a regular file"},
        {"a FIFO is refused by its type, never opened", root / "pipe.mp3",
         rejected + "It is not a regular file"},
        {"a link to a FIFO", root / "to-pipe.flac", rejected + "It is not a regular file"},
        {"a file swapped for a link to a text file is judged by what it points at",
         root / "swapped.mp3", rejected + "It is not a supported audio file"},
        {"an extension in capitals is supported", root / "song.MP3", ""},
        {"a name that is a dot and mp3 alone has no extension", root / ".mp3",
         rejected + "It is not a supported audio file"},
        {"mp4 is not among the supported extensions", root / "song.mp4",
         rejected + "It is not a supported audio file"},
        {"0 bytes", root / "empty.flac", rejected + "The file is empty or too large"},
        {"exactly 8 GiB passes the size check", root / "exact.flac", ""},
        {"one byte over 8 GiB", root / "over.flac", rejected + "The file is empty or too large"},
    };
    for (const auto& row : rows) {
        // The sink, registry and reader are new for each row. Otherwise the second admitted row
        // would get -2 instead of -1, and refusals from earlier rows would show up in later ones.
        zuno::testing::ScopedRecordingSink sink;
        ExternalFileRegistry registry;
        CountingReader reader;
        const stdfs::path paths[] = {row.path};
        const auto ids = admit_external_files(paths, registry, reader.reader());
        if (row.refusal.empty()) {
            EXPECT_EQ(ids, std::vector<std::int64_t>{-1}) << row.reason;
            EXPECT_TRUE(refusals(*sink).empty()) << row.reason;
        } else {
            EXPECT_TRUE(ids.empty()) << row.reason;
            EXPECT_EQ(refusals(*sink), std::vector<std::string>{row.refusal}) << row.reason;
            EXPECT_EQ(reader.total(), 0) << row.reason << ": a refused file is never read";
            EXPECT_EQ(registered(registry), 0u) << row.reason;
        }
    }
}

// Three admissions go to one registry, so each depends on the ids handed out before it: a gets -1,
// c gets -2 and b gets -3.
TEST(AdmitExternalFiles, GivesOneIdPerCanonicalFileInOrderAndReadsItOnce) {
    zuno::testing::TempFolder folder;
    const auto& root = folder.path();
    write_bytes(root / "a.flac");
    write_bytes(root / "c.flac");
    write_bytes(root / "sub" / "b.mp3");
    write_bytes(root / "bad.txt");
    ExternalFileRegistry registry;
    CountingReader reader;

    // The refused file in the middle uses up no id: c gets -2, not -3.
    const stdfs::path first[] = {root / "a.flac", root / "bad.txt", root / "c.flac"};
    EXPECT_EQ(admit_external_files(first, registry, reader.reader()),
              (std::vector<std::int64_t>{-1, -2}))
        << "[ok, bad, ok]: two ids in the order of the first and the third";

    // The first path goes down into sub and back up, so it names the c.flac already admitted. The
    // folder sub must exist for the path to resolve, and writing b.mp3 above created it.
    const stdfs::path again[] = {root / "sub" / ".." / "c.flac", root / "sub" / "b.mp3",
                                 root / "a.flac"};
    EXPECT_EQ(admit_external_files(again, registry, reader.reader()),
              (std::vector<std::int64_t>{-2, -3, -1}))
        << "another spelling of c keeps its id; the new file takes the next one";
    EXPECT_EQ(reader.reads(root / "c.flac"), 1) << "a file admitted again is not read again";
    EXPECT_EQ(reader.reads(root / "a.flac"), 1);
    // The expected path is built from the temporary folder's own path, so this holds only while
    // that path is itself canonical.
    EXPECT_EQ(find_opened_file(registry, -2), root / "c.flac") << "the canonical path is kept";

    const stdfs::path twice[] = {root / "a.flac", root / "a.flac"};
    EXPECT_EQ(admit_external_files(twice, registry, reader.reader()),
              (std::vector<std::int64_t>{-1, -1}))
        << "a file named twice yields its id twice";
    // Eight paths were passed in over the three calls, but only a, b and c made entries.
    EXPECT_EQ(registered(registry), 3u);
}

TEST(AdmitExternalFiles, StopsAtTheSessionCapWhileKnownFilesStillAnswer) {
    zuno::testing::TempFolder folder;
    std::vector<stdfs::path> paths;
    // The <= makes one file more than the cap: f0.mp3 to f1999.mp3 fill the registry and f2000.mp3
    // is the one refused.
    for (std::size_t i = 0; i <= kMaxExternalFilesPerSession; ++i) {
        paths.push_back(folder.path() / ("f" + std::to_string(i) + ".mp3"));
        write_bytes(paths.back());
    }
    ExternalFileRegistry registry;
    CountingReader reader;
    zuno::testing::ScopedRecordingSink sink;
    const auto ids = admit_external_files(paths, registry, reader.reader());
    // Stops the test on a wrong count, because front() and back() below must not be called on an
    // empty vector.
    ASSERT_EQ(ids.size(), kMaxExternalFilesPerSession) << "the 2,001st distinct file is refused";
    EXPECT_EQ(ids.front(), -1);
    EXPECT_EQ(ids.back(), -2000);
    EXPECT_EQ(refusals(*sink),
              std::vector<std::string>{
                  "[EXTERNAL_LIMIT] Too many external files were opened in this session"});
    EXPECT_EQ(reader.reads(paths.back()), 0) << "refused before its tags are read";

    // Index 7 is the eighth file admitted, so its id is -8. The last path is refused once more and
    // adds no id, which leaves a single element in the result.
    const stdfs::path known[] = {paths[7], paths.back()};
    EXPECT_EQ(admit_external_files(known, registry, reader.reader()), std::vector<std::int64_t>{-8})
        << "an admitted file still answers with its id once the registry is full";
}

// Forces the case where both threads find the file unknown and both read it. The thread that comes
// second to the registry must return the id already there rather than take -2.
TEST(AdmitExternalFiles, TwoThreadsAdmittingOneFileGetOneId) {
    zuno::testing::TempFolder folder;
    const auto song = folder.path() / "song.flac";
    write_bytes(song);
    ExternalFileRegistry registry;
    CountingReader counting;
    // Both readers are inside the read before either inserts: the second look-up decides.
    std::latch both_reading(2);
    auto inner = counting.reader();
    mediascan::ReadMediaFile reader = [&](const stdfs::path& path, std::span<const std::string> s,
                                          const mediascan::lyrics::SidecarIndex* l) {
        both_reading.arrive_and_wait();
        return inner(path, s, l);
    };
    std::vector<std::int64_t> first;
    std::vector<std::int64_t> second;
    const stdfs::path paths[] = {song};
    // Each thread writes to a vector of its own, and the vectors are read only after both joins,
    // so the results need no lock.
    std::thread a([&] { first = admit_external_files(paths, registry, reader); });
    std::thread b([&] { second = admit_external_files(paths, registry, reader); });
    a.join();
    b.join();
    EXPECT_EQ(first, std::vector<std::int64_t>{-1});
    EXPECT_EQ(second, std::vector<std::int64_t>{-1});
    EXPECT_EQ(registered(registry), 1u);
    EXPECT_EQ(counting.reads(song), 2) << "both read it; only one entry was made";
}

TEST(AdmitExternalFiles, BuildsTheRowFromTheReader) {
    // The tags give track, disc and year as text, while the row is expected to hold numbers. The
    // title carries U+202E, the right-to-left override, straight after "Song", so "Song Title"
    // matches only once that character is gone.
    const auto files = zuno::testing::shared_audio_files(
        "admit-external",
        json::array({json{{"out", "tagged.flac"},
                          {"base", "flac"},
                          {"tags",
                           {{"title", "Song\u202e Title"},
                            {"artist", json::array({"Singer"})},
                            {"album", "Record"},
                            {"albumartist", "Band"},
                            {"track", "3"},
                            {"disc", "2"},
                            {"date", "2004"}}},
                          {"raw", {{"TRACKTOTAL", "9"}, {"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"}}}}}));
    ExternalFileRegistry registry;
    const stdfs::path paths[] = {files.folder / "tagged.flac"};
    // Uses the real tag reader in place of CountingReader, so this test covers the way from the
    // tags on disk to the finished row.
    const mediascan::ReadMediaFile real = [](const stdfs::path& path,
                                             std::span<const std::string> separators,
                                             const mediascan::lyrics::SidecarIndex* sidecars) {
        return mediascan::read_media_file(path, separators, sidecars);
    };
    ASSERT_EQ(admit_external_files(paths, registry, real), std::vector<std::int64_t>{-1});
    const auto row = registry.find_row(-1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, -1);
    EXPECT_EQ(row->title, "Song Title") << "the override character is dropped for display";
    EXPECT_EQ(row->artist, "Singer");
    EXPECT_EQ(row->album, "Record");
    EXPECT_EQ(row->album_artist, "Band");
    EXPECT_EQ(row->genre, std::nullopt) << "no genre tag: absent";
    EXPECT_EQ(row->year, 2004);
    EXPECT_EQ(row->track_num, 3);
    EXPECT_EQ(row->track_total, 9);
    EXPECT_EQ(row->disc_num, 2);
    EXPECT_GT(row->duration_ms, 1000);
    EXPECT_EQ(row->codec, "flac");
    EXPECT_TRUE(row->lossless);
    // The fields from here to added_at are expected at their empty values: no cover hash, no
    // rating, both flags false and a time of 0.
    EXPECT_EQ(row->cover_hash, "");
    EXPECT_EQ(row->rating, std::nullopt);
    EXPECT_FALSE(row->liked);
    EXPECT_FALSE(row->unavailable);
    EXPECT_EQ(row->added_at, 0);
    const auto gain = opened_file_replay_gain(registry, -1);
    ASSERT_TRUE(gain);
    // The tag text "-6.50 dB" becomes the number -6.5. Binary floating point holds that value
    // exactly, so comparing with == is sound.
    EXPECT_EQ(gain->track_gain_db, -6.5) << "the ReplayGain values are kept with the file";
}

TEST(AdmitExternalFiles, LosslessFollowsTheCodecName) {
    // The pairs in capitals and small letters show that case is ignored. "flac2" shows that the
    // whole name must match and not just its beginning.
    const struct {
        const char* codec;
        bool lossless;
    } rows[] = {{"FLAC", true}, {"flac", true}, {"WavPack", true}, {"alac", true},
                {"pcm", true},  {"mp3", false}, {"aac", false},    {"flac2", false}};
    for (const auto& row : rows) {
        EXPECT_EQ(is_lossless_codec(row.codec), row.lossless) << row.codec;
    }
    zuno::testing::TempFolder folder;
    write_bytes(folder.path() / "loud.flac");
    ExternalFileRegistry registry;
    CountingReader capitals("FLAC");
    const stdfs::path paths[] = {folder.path() / "loud.flac"};
    // The returned ids are not needed: in a new registry the first admitted file is -1, and the
    // ASSERT on its row fails if it was refused.
    admit_external_files(paths, registry, capitals.reader());
    const auto row = registry.find_row(-1);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->lossless) << "FLAC in capitals is lossless";
    EXPECT_EQ(row->codec, "FLAC") << "the codec name is kept as read";
}

}  // namespace
}  // namespace zuno::core::external
