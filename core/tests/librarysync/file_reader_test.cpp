// The per-file reader over an injected tag reader and a fake cover store: the key, the reasons
// a file is skipped, the cover step's choices, the CUE fit and split, and containment.
#include <gtest/gtest.h>

#include <stdexcept>

#include "librarysync/fixture_folder.hpp"
#include "zuno/core/app/panic.hpp"
#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/testing/child_process.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::librarysync {
namespace {

namespace stdfs = std::filesystem;
using domain::IssueReason;
using fixtures::FixtureFolder;
using mediascan::ScannedMedia;
using zuno::testing::ScopedRecordingSink;

// What the fake cover store answers, and what it was asked.
class FakeCoverStore final : public CoverArtStore {
  public:
    // One value for each way the store can answer a picture: a stored cover, a decision that there
    // is none, a reported error, or an exception. The reader treats the four differently.
    enum class Embedded { Record, NoCover, Error, Throw };
    Embedded embedded = Embedded::Record;
    bool folder_has_image = false;
    // Call counts let a test prove that a step was not reached, which the resulting track alone
    // cannot show.
    int embedded_calls = 0;
    int folder_calls = 0;
    std::string stored_bytes;
    stdfs::path asked_folder;

    std::expected<std::optional<domain::CoverInfo>, domain::AppError> store_embedded(
        const ipc::AppFolders&, std::string_view bytes) override {
        // Counted before the answer is chosen, so calls that end in an error or a throw are
        // counted as well.
        ++embedded_calls;
        stored_bytes = bytes;
        switch (embedded) {
            case Embedded::Record:
                return cover("embedded-hash", domain::CoverSource::Embedded);
            case Embedded::NoCover:
                return std::nullopt;
            case Embedded::Error:
                return std::unexpected(domain::AppError(
                    "ERROR_DECODE_COVER_IMAGE", domain::Severity::Warning, "not a picture"));
            // Leaves the switch for the throw below it, which also gives the function an end on
            // the path that returns nothing.
            case Embedded::Throw:
                break;
        }
        throw std::runtime_error("decoder exploded");
    }

    std::optional<domain::CoverInfo> folder_image(const ipc::AppFolders&,
                                                  const stdfs::path& folder) override {
        ++folder_calls;
        asked_folder = folder;
        if (!folder_has_image) {
            return std::nullopt;
        }
        return cover("folder-hash", domain::CoverSource::Folder);
    }

    static domain::CoverInfo cover(std::string hash, domain::CoverSource source) {
        domain::CoverInfo info;
        info.hash = std::move(hash);
        info.source = source;
        return info;
    }
};

// A tag read with nearly all fields filled. The texts name the file as their source, so a test can
// tell whether a value came from the tags, the sheet or the listing. No picture is set; cover
// tests add their own.
ScannedMedia plain_media(const stdfs::path& path) {
    ScannedMedia media;
    media.path = path;
    media.title = "File Title";
    media.artist = "File Artist";
    media.album = "File Album";
    media.album_artist = "File Album Artist";
    media.composer = "File Composer";
    media.genre_text = "File Genre";
    media.comment = "File comment";
    media.year = 2001;
    media.track_no = 1;
    media.track_total = 9;
    media.disc_no = 1;
    media.disc_total = 2;
    media.duration_ms = 240'000;
    // Size and time differ on purpose from those of plain_item, 12,345 and 67,890, so that a track
    // built from the wrong source is noticed.
    media.size_bytes = 777;
    media.mtime_ms = 888;
    media.lyrics = {{domain::LyricsSource::Embedded, "file words", std::nullopt}};
    media.lyrics_stamp = 42;
    // Fields about one song and fields about the whole release are both filled, because the CUE
    // split must drop the first kind and keep the second.
    auto& x = media.extras;
    x.artists = {"File Artist"};
    x.featured = {"Guest"};
    x.album_artists = {"File Album Artist"};
    x.composers = {"File Composer"};
    x.genres = {"File Genre"};
    x.sort_title = "Title, The";
    x.artist_sort = "Artist, The";
    x.album_sort = "Album, The";
    x.album_artist_sort = "Album Artist, The";
    x.date_text = "2001-02-03";
    x.bpm = 120;
    x.rg_track_gain_db = -7;
    x.rg_track_peak = 0.9;
    x.rg_album_gain_db = -6;
    x.rg_album_peak = 0.95;
    x.isrc = "USABC1234567";
    x.mb_recording_id = "rec";
    x.mb_track_id = "trk";
    x.mb_release_id = "rel";
    x.codec = "flac";
    x.rating = 8;
    x.compilation = true;
    x.has_embedded_lyrics = true;
    return media;
}

// Runs the reader with a fake tag read and the fake cover store. Set answer before calling read(),
// as an empty std::function throws when called. The store is shared, so a test can set it up
// beforehand and look at its counters afterwards.
struct ReaderRig {
    std::shared_ptr<FakeCoverStore> covers = std::make_shared<FakeCoverStore>();
    std::function<mediascan::MediaResult(const stdfs::path&)> answer;
    std::vector<std::string> seen_separators;
    std::uint32_t depth_in_read = 0;

    ReadOutcome read(ScannedFile item) {
        FileReaderParts parts;
        parts.covers = covers;
        parts.read_media = [this](const stdfs::path& path, std::span<const std::string> seps,
                                  const mediascan::lyrics::SidecarIndex*) {
            // Noted before answer runs, so the value is there even when answer throws.
            depth_in_read = domain::contained_depth();
            // The span only views strings owned by the caller, so they are copied to outlast the
            // read.
            seen_separators.assign(seps.begin(), seps.end());
            return answer(path);
        };
        FileReadRequest request{
            std::move(item), std::make_shared<ipc::AppFolders>(), {";", "&"}, nullptr};
        return read_library_file(request, parts);
    }
};

// An entry as the listing would give it, for a file that need not exist.
ScannedFile plain_item(const stdfs::path& path) {
    ScannedFile item;
    item.path = path;
    item.path_text = path.string();
    item.size_bytes = 12'345;
    item.mtime_ms = 67'890;
    return item;
}

// The CUE form of plain_item: the path still names the audio file, while the path text gets the
// track suffix. The total is 12 whatever the number, and a missing end means that the track plays
// to the end of the file.
ScannedFile cue_item(const stdfs::path& path, std::uint8_t number, std::uint64_t start_ms,
                     std::optional<std::uint64_t> end_ms,
                     std::shared_ptr<const CueAlbumInfo> sheet = nullptr) {
    ScannedFile item = plain_item(path);
    item.path_text = path.string() + "\x1F" + "cue=" + std::to_string(number);
    CueTrackInfo cue;
    cue.number = number;
    cue.start_ms = start_ms;
    cue.end_ms = end_ms;
    cue.track_total = 12;
    // Without a sheet the track gets an empty album record instead of a null pointer, so each
    // field falls back on its own.
    cue.album = sheet ? std::move(sheet) : std::make_shared<const CueAlbumInfo>();
    item.cue = std::move(cue);
    return item;
}

// The reference points into the outcome, so callers keep the outcome in a named variable. For a
// skipped file std::get throws, which ends the test there.
const domain::Track& track_of(const ReadOutcome& outcome) {
    return std::get<domain::Track>(outcome);
}

// The plain path through the reader: the key comes from the file's bytes, size and time from the
// listing, and the rest from the tags.
TEST(FileReader, APlainFileBecomesItsTrack) {
    FixtureFolder dir;
    // A real file is needed here because the key is computed from disk; the tag read is faked and
    // never opens it.
    const auto path = dir.write("Album/a.flac", "some audio bytes");
    ReaderRig rig;
    rig.answer = [](const stdfs::path& p) { return plain_media(p); };
    const ReadOutcome outcome = rig.read(plain_item(path));
    const auto& track = track_of(outcome);
    EXPECT_EQ(track.file_key, *::zuno::fs::compute_file_key(path));
    EXPECT_EQ(track.mtime_ms, 67'890) << "the listing's values, not the tag read's";
    EXPECT_EQ(track.size, 12'345);
    EXPECT_EQ(track.path, path.string());
    EXPECT_EQ(track.genre, "File Genre");
    EXPECT_EQ(track.track_num, 1);
    // The reader gives no id; the track leaves it with 0.
    EXPECT_EQ(track.id, 0);
    EXPECT_EQ(rig.seen_separators, (std::vector<std::string>{";", "&"}));
    // The depth is above 0 only while the tag read runs, and the next check shows that it is back
    // at 0 afterwards.
    EXPECT_GT(rig.depth_in_read, 0u) << "the tag read runs in a contained section";
    EXPECT_EQ(domain::contained_depth(), 0u);
}

// The tag read is faked and succeeds, so the missing file affects the key alone: the track is kept
// with no key, and a log line says so.
TEST(FileReader, AFileWithoutAKeyIsStillRead) {
    FixtureFolder dir;
    ReaderRig rig;
    rig.answer = [](const stdfs::path& p) { return plain_media(p); };
    ScopedRecordingSink sink;
    const ReadOutcome outcome = rig.read(plain_item(dir.root() / "gone.flac"));
    EXPECT_EQ(track_of(outcome).file_key, std::nullopt);
    EXPECT_TRUE(sink->has_message("Could not compute the file key"));
}

TEST(FileReader, AFailedTagReadSkipsWithTheCodesReason) {
    // The error code decides the reason shown to the user: a file that cannot be opened and one
    // that cannot be parsed have their own, and the I/O code here lands on the general Failed.
    const struct {
        const char* code;
        IssueReason reason;
    } cases[] = {
        {"ERROR_OPEN_FILE", IssueReason::Unreadable},
        {"ERROR_PARSE_METADATA", IssueReason::Unsupported},
        {"FS_IO_FAILED", IssueReason::Failed},
    };
    for (const auto& c : cases) {
        ReaderRig rig;
        rig.answer = [&](const stdfs::path&) -> mediascan::MediaResult {
            return std::unexpected(domain::AppError(c.code, domain::Severity::Warning, "no"));
        };
        ScopedRecordingSink sink;
        EXPECT_EQ(rig.read(plain_item("/m/a.flac")), ReadOutcome(Skipped{c.reason})) << c.code;
        EXPECT_TRUE(sink->has_message("Failed to read music tags, skipping file")) << c.code;
        // A failed tag read ends the work on the file, so the cover store is not asked at all.
        EXPECT_EQ(rig.covers->embedded_calls + rig.covers->folder_calls, 0) << c.code;
    }
}

// The embedded picture is tried first. The folder image is used when there is no picture or when
// storing it reports an error, but not when the store decides that the picture gives no cover. A
// log line appears only when an error is left with no folder image to replace it.
TEST(FileReader, TheCoverStep) {
    using Embedded = FakeCoverStore::Embedded;
    const struct {
        const char* reason;
        // None and an empty string must behave alike: both go straight to the folder image.
        std::optional<std::string> picture;
        Embedded embedded;
        bool folder_has_image;
        std::string hash;  // empty: no cover
        int folder_calls;
        bool logged;
    } cases[] = {
        {"an embedded picture stored as a record", "jpeg", Embedded::Record, true, "embedded-hash",
         0, false},
        {"no cover for the picture: the folder image is not tried", "jpeg", Embedded::NoCover, true,
         "", 0, false},
        {"an error, a usable folder image: the image, no log line", "jpeg", Embedded::Error, true,
         "folder-hash", 1, false},
        {"an error and no folder image: logged", "jpeg", Embedded::Error, false, "", 1, true},
        {"no picture: the folder image", std::nullopt, Embedded::Record, true, "folder-hash", 1,
         false},
        {"empty picture bytes count as none", std::string(), Embedded::Record, false, "", 1, false},
    };
    for (const auto& c : cases) {
        ReaderRig rig;
        rig.covers->embedded = c.embedded;
        rig.covers->folder_has_image = c.folder_has_image;
        // Adds the case's picture to the usual tags; when it is none, the store's embedded setting
        // plays no part.
        rig.answer = [&](const stdfs::path& p) {
            auto media = plain_media(p);
            media.cover_image = c.picture;
            return media;
        };
        ScopedRecordingSink sink;
        const ReadOutcome outcome = rig.read(plain_item("/m/Album/a.flac"));
        const auto& track = track_of(outcome);
        EXPECT_EQ(track.cover_hash, c.hash) << c.reason;
        // The hash on the track and the cover record in its extras must agree: both are set or
        // both are empty.
        EXPECT_EQ(track.extras->cover.has_value(), !c.hash.empty()) << c.reason;
        if (track.extras->cover) {
            EXPECT_EQ(track.extras->cover->hash, c.hash) << c.reason;
        }
        EXPECT_EQ(rig.covers->folder_calls, c.folder_calls) << c.reason;
        EXPECT_EQ(sink->has_message("Failed to process cover art"), c.logged) << c.reason;
        if (c.folder_calls > 0) {
            // The store is asked about the folder that holds the audio file, not about the file
            // itself.
            EXPECT_EQ(rig.covers->asked_folder, "/m/Album") << c.reason;
        }
    }
}

// The tag read and the cover step are contained separately. A throw in the first loses the file,
// while a throw in the second loses only the cover.
TEST(FileReader, ThrowsAreContainedPerStep) {
    ReaderRig rig;
    // The return type has to be written out: a body that only throws would deduce void, which does
    // not convert to MediaResult.
    rig.answer = [](const stdfs::path&) -> mediascan::MediaResult {
        throw std::runtime_error("tag parser exploded");
    };
    ScopedRecordingSink sink;
    EXPECT_EQ(rig.read(plain_item("/m/a.flac")), ReadOutcome(Skipped{IssueReason::Unsupported}));
    const auto records = sink->records();
    // A throw leaves two log lines: this one from the containment, with the exception's text, and
    // the ordinary skip line with the error that the throw was turned into.
    const auto panic_line =
        std::find_if(records.begin(), records.end(), [](const domain::log::Record& r) {
            return r.message == "A file panicked the tag parser and was skipped";
        });
    // Stops before the iterator is dereferenced when the line was not logged.
    ASSERT_NE(panic_line, records.end());
    EXPECT_EQ(panic_line->level, domain::log::Level::Warn);
    EXPECT_EQ(std::get<std::string>(panic_line->fields.at(0).value), "tag parser exploded");
    const auto skipped =
        std::find_if(records.begin(), records.end(), [](const domain::log::Record& r) {
            return r.message == "Failed to read music tags, skipping file";
        });
    ASSERT_NE(skipped, records.end());
    // The throw is reported with the parse error's code, which is why the outcome above is
    // Unsupported, as for a parse error that is returned.
    EXPECT_NE(std::get<std::string>(skipped->fields.at(1).value)
                  .find("[ERROR_PARSE_METADATA] The tag parser panicked on: /m/a.flac"),
              std::string::npos);

    ReaderRig cover_rig;
    cover_rig.covers->embedded = FakeCoverStore::Embedded::Throw;
    // A folder image is on offer, so the count of 0 below shows that a throw is not handled like a
    // reported error, which would have fallen back to it.
    cover_rig.covers->folder_has_image = true;
    cover_rig.answer = [](const stdfs::path& p) {
        auto media = plain_media(p);
        media.cover_image = "jpeg";
        return media;
    };
    // A second sink, so that the cover lines are searched apart from those of the tag read above.
    ScopedRecordingSink cover_sink;
    const ReadOutcome outcome = cover_rig.read(plain_item("/m/a.flac"));
    EXPECT_EQ(track_of(outcome).cover_hash, "") << "the file is kept without a cover";
    EXPECT_EQ(cover_rig.covers->folder_calls, 0) << "a throw ends the cover step";
    EXPECT_TRUE(cover_sink->has_message("A picture panicked the image decoder and was skipped"));
    const auto cover_records = cover_sink->records();
    const auto failed = std::find_if(
        cover_records.begin(), cover_records.end(),
        [](const domain::log::Record& r) { return r.message == "Failed to process cover art"; });
    ASSERT_NE(failed, cover_records.end());
    EXPECT_EQ(std::get<std::string>(failed->fields.at(1).value),
              "[ERROR_DECODE_COVER_IMAGE] The image decoder panicked on a cover of: /m/a.flac");
}

// Exceptions caught by the reader must not count as a crash, even with the panic hook installed.
TEST(FileReader, ThrowsLeaveNoCrashMarker) {
    zuno::testing::TempFolder crash_folder;
    // Runs in a child because the hook is installed for a whole process and would stay active for
    // the tests that follow.
    const auto end = zuno::testing::run_in_child([&] {
        app::install_panic_hook(crash_folder.path(), "0.0.0");
        ReaderRig reader;
        reader.answer = [](const stdfs::path&) -> mediascan::MediaResult {
            throw std::runtime_error("tag parser exploded");
        };
        // The same two throws as in the test above, one in the tag read and one in the cover step,
        // now with the hook in place.
        const bool skipped =
            reader.read(plain_item("/m/a.flac")) == ReadOutcome(Skipped{IssueReason::Unsupported});
        ReaderRig cover;
        cover.covers->embedded = FakeCoverStore::Embedded::Throw;
        cover.answer = [](const stdfs::path& p) {
            auto media = plain_media(p);
            media.cover_image = "jpeg";
            return media;
        };
        const bool kept =
            std::holds_alternative<domain::Track>(cover.read(plain_item("/m/a.flac")));
        // The exit code carries the result to the parent: 0 when both outcomes were right, 3
        // otherwise. _Exit ends the child at once, without running destructors or exit handlers.
        std::_Exit(skipped && kept ? 0 : 3);
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exit_code, 0) << "both throws were contained with their outcomes";
    // Checked once the child has ended, so a marker written at any point of its run would be
    // found.
    EXPECT_FALSE(stdfs::exists(crash_folder.path() / "crash-marker.json"));
}

// A track ends at its own end or at the file's duration, whichever is earlier, and is skipped when
// its start is not before the file's duration. With an end of 999,000 in a 240,000 ms file, a
// start of 200,000 leaves 40,000 ms.
TEST(FileReader, CueTrackFit) {
    const struct {
        const char* reason;
        // Zero and negative durations leave no room for a track, so even one that starts at 0 is
        // skipped.
        std::int64_t file_duration_ms;
        std::uint64_t start_ms;
        std::optional<std::uint64_t> end_ms;
        std::optional<std::int64_t> duration_ms;  // none: skipped
    } cases[] = {
        {"starts at 5:00 in a 4:00 file", 240'000, 300'000, std::nullopt, std::nullopt},
        {"starts exactly at the end", 240'000, 240'000, std::nullopt, std::nullopt},
        {"the file's duration is 0", 0, 0, 1'000, std::nullopt},
        {"a negative duration counts as 0", -5, 0, std::nullopt, std::nullopt},
        {"a last track from 3:00 in a 4:00 file", 240'000, 180'000, std::nullopt, 60'000},
        {"an end beyond the file is cut at its duration", 240'000, 200'000, 999'000, 40'000},
        {"an end inside the file", 240'000, 60'000, 120'000, 60'000},
    };
    for (const auto& c : cases) {
        ReaderRig rig;
        rig.answer = [&](const stdfs::path& p) {
            auto media = plain_media(p);
            media.duration_ms = c.file_duration_ms;
            return media;
        };
        ScopedRecordingSink sink;
        const ReadOutcome outcome = rig.read(cue_item("/m/a.flac", 3, c.start_ms, c.end_ms));
        if (!c.duration_ms) {
            // A track that does not fit gives the same reason as a file that cannot be parsed, and
            // only the log line tells the two apart.
            EXPECT_EQ(outcome, ReadOutcome(Skipped{IssueReason::Unsupported})) << c.reason;
            EXPECT_TRUE(sink->has_message("A cue track does not fit its audio file, skipping it"))
                << c.reason;
            continue;
        }
        const auto& track = track_of(outcome);
        EXPECT_EQ(track.duration_ms, *c.duration_ms) << c.reason;
        const auto start = static_cast<std::int64_t>(c.start_ms);
        // The slice holds the end after cutting: for the 999,000 case that is 200,000 + 40,000 =
        // 240,000.
        EXPECT_EQ(track.extras->cue, (domain::CueSlice{start, start + *c.duration_ms})) << c.reason;
    }
}

// Shows where each field of a CUE track comes from: the track's own entry first, then the sheet,
// then the file's tags, while values that describe the whole file as one song are dropped.
TEST(FileReader, CueTrackSplit) {
    FixtureFolder dir;
    const auto path = dir.write("Album/image.flac", "the whole disc");
    auto sheet = std::make_shared<const CueAlbumInfo>(
        CueAlbumInfo{"Sheet Album", "Sheet Performer", "1994-05-01", "Sheet Genre"});
    ReaderRig rig;
    rig.answer = [](const stdfs::path& p) { return plain_media(p); };

    // The title is left unset, so the track number has to stand in for it below.
    ScannedFile item = cue_item(path, 12, 60'000, 120'000, sheet);
    item.cue->performer = "Track Performer";
    item.cue->songwriter = "Track Songwriter";
    item.cue->isrc = "GBXYZ9900001";
    const ReadOutcome outcome = rig.read(item);
    const auto& t = track_of(outcome);
    EXPECT_EQ(t.path, item.path_text);
    // All tracks of one image share the same bytes and so the same file key; the suffix with the
    // number keeps them apart.
    EXPECT_EQ(t.file_key, *::zuno::fs::compute_file_key(path) + "#cue12")
        << "never the file's plain key";
    EXPECT_EQ(t.title, "12");
    EXPECT_EQ(t.album, "Sheet Album");
    EXPECT_EQ(t.artist, "Track Performer");
    EXPECT_EQ(t.album_artist, "Sheet Performer");
    EXPECT_EQ(t.composer, "Track Songwriter");
    EXPECT_EQ(t.genre, "Sheet Genre");
    // The list of genres has to follow the sheet as well, or it would contradict the single genre
    // text.
    EXPECT_EQ(t.extras->genres, std::vector<std::string>{"Sheet Genre"});
    // The year is taken from the front of the sheet's date, while the full text is kept beside it.
    EXPECT_EQ(t.year, 1994);
    EXPECT_EQ(t.extras->date_text, "1994-05-01");
    // Number and total come from the sheet; the tags said 1 of 9. The tags' disc 1 of 2 is not
    // carried over.
    EXPECT_EQ(t.track_num, 12);
    EXPECT_EQ(t.track_total, 12);
    EXPECT_EQ(t.disc_num, std::nullopt);
    EXPECT_EQ(t.disc_total, std::nullopt);
    EXPECT_EQ(t.comment, std::nullopt);
    EXPECT_EQ(t.mtime_ms, 67'890);

    // What belongs to the whole file is dropped from its tracks.
    const auto& x = *t.extras;
    EXPECT_TRUE(t.lyrics.empty());
    EXPECT_TRUE(x.artists.empty() && x.featured.empty() && x.album_artists.empty() &&
                x.composers.empty());
    EXPECT_EQ(x.sort_title, std::nullopt);
    EXPECT_EQ(x.artist_sort, std::nullopt);
    EXPECT_EQ(x.mb_recording_id, std::nullopt);
    EXPECT_EQ(x.mb_track_id, std::nullopt);
    EXPECT_EQ(x.bpm, std::nullopt);
    EXPECT_EQ(x.rg_track_gain_db, std::nullopt);
    EXPECT_EQ(x.rg_track_peak, std::nullopt);
    EXPECT_EQ(x.rating, std::nullopt);
    EXPECT_FALSE(x.has_embedded_lyrics);
    // The tags held an ISRC too, but that one is not the track's.
    EXPECT_EQ(x.isrc, "GBXYZ9900001") << "the track's own ISRC";
    // What the whole file's tracks share is kept.
    EXPECT_EQ(x.album_sort, "Album, The");
    EXPECT_EQ(x.album_artist_sort, "Album Artist, The");
    EXPECT_EQ(x.mb_release_id, "rel");
    EXPECT_EQ(x.rg_album_gain_db, -6);
    EXPECT_EQ(x.rg_album_peak, 0.95);
    EXPECT_TRUE(x.compilation);
    EXPECT_EQ(x.codec, "flac");
    // The stamp stays although the lyrics themselves are dropped.
    EXPECT_EQ(t.lyrics_stamp, 42);
}

// Each case leaves out the sheet's title, performer and genre, so those must come from the file's
// tags; only the date, number and total vary.
TEST(FileReader, CueTrackFallBacksToTheFile) {
    const struct {
        const char* reason;
        std::uint8_t number;
        std::optional<std::string> sheet_date;
        // Wider than the track's signed 32-bit field, so that the case just past its range can be
        // expressed.
        std::size_t track_total;
        std::string title;
        std::optional<std::int32_t> year;
        std::optional<std::string> date_text;
        std::optional<std::int32_t> total;
    } cases[] = {
        {"no title: two digits", 7, std::nullopt, 12, "07", 2001, "2001-02-03", 12},
        {"a two-digit date keeps the file's year, not its date text", 1, "94", 12, "01", 2001, "94",
         12},
        {"a year below 1000 keeps the file's year", 1, "0999", 12, "01", 2001, "0999", 12},
        {"the largest signed total", 1, std::nullopt, 2'147'483'647, "01", 2001, "2001-02-03",
         2'147'483'647},
        {"a total past the signed range is absent", 1, std::nullopt, 2'147'483'648, "01", 2001,
         "2001-02-03", std::nullopt},
    };
    for (const auto& c : cases) {
        ReaderRig rig;
        rig.answer = [](const stdfs::path& p) { return plain_media(p); };
        auto sheet = std::make_shared<const CueAlbumInfo>(
            CueAlbumInfo{std::nullopt, std::nullopt, c.sheet_date, std::nullopt});
        ScannedFile item = cue_item("/m/a.flac", c.number, 0, 1'000, sheet);
        item.cue->track_total = c.track_total;
        const ReadOutcome outcome = rig.read(item);
        const auto& t = track_of(outcome);
        EXPECT_EQ(t.title, c.title) << c.reason;
        // Year and date text fall back separately. With "94" no year can be taken, so the file's
        // 2001 stays, but the date text is still the sheet's "94" and not the file's "2001-02-03".
        EXPECT_EQ(t.year, c.year) << c.reason;
        EXPECT_EQ(t.extras->date_text, c.date_text) << c.reason;
        // 2,147,483,647 is the largest signed 32-bit value and is kept; one more gives no total
        // instead of a wrapped negative number.
        EXPECT_EQ(t.track_total, c.total) << c.reason;
        EXPECT_EQ(t.album, "File Album") << "no sheet title: " << c.reason;
        EXPECT_EQ(t.artist, "File Artist") << "no performer at all: " << c.reason;
        EXPECT_EQ(t.album_artist, "File Album Artist") << c.reason;
        EXPECT_EQ(t.composer, "File Composer") << c.reason;
        EXPECT_EQ(t.genre, "File Genre") << c.reason;
        EXPECT_EQ(t.extras->genres, std::vector<std::string>{"File Genre"}) << c.reason;
    }

    // The middle step for the artist: the track has no performer of its own, so the sheet's is
    // used before the file's artist.
    ReaderRig rig;
    rig.answer = [](const stdfs::path& p) { return plain_media(p); };
    auto sheet = std::make_shared<const CueAlbumInfo>(
        CueAlbumInfo{std::nullopt, "Sheet Performer", std::nullopt, std::nullopt});
    const ReadOutcome outcome = rig.read(cue_item("/m/a.flac", 2, 0, 1'000, sheet));
    EXPECT_EQ(track_of(outcome).artist, "Sheet Performer") << "the sheet's performer stands in";
}

// Tag numbers are unsigned and the track's are signed. The largest value that fits is kept, and
// those above it become absent: converted as it is, 4,294,967,295 would turn into the year -1.
TEST(FileReader, TagNumbersPastTheSignedRangeAreAbsent) {
    ReaderRig rig;
    rig.answer = [](const stdfs::path& p) {
        auto media = plain_media(p);
        media.track_no = 2'147'483'647u;
        media.track_total = 2'147'483'648u;
        media.year = 4'294'967'295u;
        return media;
    };
    const ReadOutcome outcome = rig.read(plain_item("/m/a.flac"));
    EXPECT_EQ(track_of(outcome).track_num, 2'147'483'647);
    EXPECT_EQ(track_of(outcome).track_total, std::nullopt);
    EXPECT_EQ(track_of(outcome).year, std::nullopt);
}

}  // namespace
}  // namespace zuno::core::librarysync
