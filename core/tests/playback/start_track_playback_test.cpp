// Preparing a track for the engine against a real library.db and real folders: each library
// track is checked against its own root, the CUE slice and ReplayGain values are read, files
// opened from outside are validated again, and the album flag follows the queue.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/external/validate_external_file.hpp"
#include "zuno/core/playback/start_track_playback.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/library_builder.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_failures.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::playback {
namespace {

namespace stdfs = std::filesystem;
using zuno::testing::sql_quote;

// The default bytes are no real audio stream. They suffice because preparing a track looks at its
// path and file and does not decode the sound. They are not empty, since the validation of opened
// files refuses an empty file.
void write_prepare_test_file(const stdfs::path& path, std::string_view bytes = "RIFFdata") {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Two library roots, "music" and "music2", beside a folder outside both.
class PrepareTrack : public ::testing::Test {
  protected:
    // Fatal gtest assertions cannot be used in a constructor, so a database that does not open is
    // reported by an exception, which gtest counts as a failure of the test.
    PrepareTrack() {
        auto opened = store::open_store(root() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        // A separate handle on the same database file, through which the tests write rows directly
        // while the store serves the code under test.
        sql_.emplace(root() / "library.db");
        builder_.emplace(*sql_);
        stdfs::create_directories(music());
        stdfs::create_directories(music2());
        stdfs::create_directories(root() / "outside");
        // The fixed ids 1 and 2 are what the tests later pass as root_id.
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, " +
                   sql_quote(music().string()) + ", 1), (2, " + sql_quote(music2().string()) +
                   ", 1)");
        // Neither the queue nor the opened-files slot of the context is filled here. Tests that
        // need one fill it themselves, and the others see how a track is prepared without it.
        context_.emplace(catalog::make_catalog_store(store_), nullptr);
    }
    ~PrepareTrack() override {
        // The users go before what they use: the context was built on the store, and the builder
        // on the SQL handle. The pools are closed last, but still before the temporary folder with
        // the database is removed.
        context_.reset();
        builder_.reset();
        sql_.reset();
        store::close_store_pools(store_);
    }

    stdfs::path root() const { return folder_.path(); }
    stdfs::path music() const { return root() / "music"; }
    stdfs::path music2() const { return root() / "music2"; }

    // A track of `root_id` whose stored path is `path`; the file itself is made separately.
    std::int64_t track_at(std::int64_t root_id, const std::string& path, bool missing = false,
                          bool offline = false) {
        // The builder adds the row first and the update then replaces its path. Root and path are
        // set independently, so a test can store a path of one root under the id of another.
        zuno::testing::TrackSpec spec("t", "", "", "", std::nullopt, "", "flac", missing, offline);
        spec.root = root_id;
        const auto id = builder_->add(spec);
        sql_->exec("UPDATE tracks SET path = " + sql_quote(path) +
                   " WHERE id = " + std::to_string(id));
        return id;
    }
    // The text goes into the statement as it is, so it must be a valid SET list such as
    // cue_start_ms = -1.
    void set_columns(std::int64_t id, const std::string& assignments) {
        sql_->exec("UPDATE tracks SET " + assignments + " WHERE id = " + std::to_string(id));
    }

    PlaybackContext& context() { return *context_; }
    zuno::testing::SqlFile& sql() { return *sql_; }

  private:
    // Declared first so that it is destroyed last, after the members that work with files inside
    // it.
    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    std::optional<zuno::testing::LibraryBuilder> builder_;
    std::optional<PlaybackContext> context_;
};

struct Refusal {
    std::string code;
    std::string message;
};

std::optional<Refusal> refusal_of(
    const std::expected<zuno::audio::TrackSpec, domain::AppError>& r) {
    if (r) {
        return std::nullopt;
    }
    // Code and message are copied into strings because several tests pass a temporary result,
    // which is gone once the full expression ends.
    return Refusal{std::string(r.error().code()), r.error().message()};
}

TEST_F(PrepareTrack, LibraryTracksAgainstTheirOwnRoot) {
    write_prepare_test_file(music() / "a.flac");
    write_prepare_test_file(music2() / "b.flac");
    write_prepare_test_file(root() / "outside" / "real.flac");
    // The link's own path lies inside the first root while its target does not, so looking at the
    // stored path alone would accept it.
    stdfs::create_symlink(root() / "outside" / "real.flac", music() / "link.flac");

    const auto first = track_at(1, (music() / "a.flac").string());
    const auto second = track_at(2, (music2() / "b.flac").string());
    // The name music2 begins with music, so comparing bare text prefixes would take this path for
    // one of root 1. The comparison has to respect whole folder names.
    const auto wrong_root = track_at(1, (music2() / "absent.flac").string());
    const auto link = track_at(1, (music() / "link.flac").string());
    const auto deleted = track_at(1, (music() / "gone.flac").string());
    // This file and the next exist on disk, so their refusal can come only from the missing and
    // offline marks in the database.
    write_prepare_test_file(music() / "m.flac");
    write_prepare_test_file(music() / "o.flac");
    const auto missing = track_at(1, (music() / "m.flac").string(), true);
    const auto offline = track_at(1, (music() / "o.flac").string(), false, true);

    struct Row {
        const char* reason;
        std::int64_t id;
        // Empty for a track that must play.
        std::optional<Refusal> expected;
    };
    // The last two share a code and differ in their message, so the rows compare both. One stands
    // for a row whose file is gone, the other for a row that is marked unavailable or does not
    // exist.
    const Refusal outside{"TRACK_OUTSIDE_LIBRARY", "The track is not inside the library folder"};
    const Refusal file_missing{"TRACK_NOT_FOUND", "The file of this track is missing"};
    const Refusal gone{"TRACK_NOT_FOUND", "This track no longer exists"};
    const Row rows[] = {
        {"a track of the first root plays, with no settings folder at all", first, std::nullopt},
        {"a track of the second root plays as well", second, std::nullopt},
        {"a stored path in music2 under root music is refused before any file access (the "
         "file does not exist, yet the answer is not 'missing')",
         wrong_root, outside},
        {"a link inside the root to a file outside it", link, outside},
        {"a deleted file the sync has not noticed", deleted, file_missing},
        {"a track marked missing", missing, gone},
        {"a track in an offline root", offline, gone},
        {"an unknown id", 9999, gone},
    };
    for (const auto& row : rows) {
        auto result = start_track_playback(context(), row.id);
        const auto got = refusal_of(result);
        ASSERT_EQ(got.has_value(), row.expected.has_value())
            << row.reason << ": " << (got ? got->message : std::string("played"));
        if (got) {
            EXPECT_EQ(got->code, row.expected->code) << row.reason;
            EXPECT_EQ(got->message, row.expected->message) << row.reason;
            EXPECT_EQ(result.error().severity(), domain::Severity::Warning) << row.reason;
        } else {
            EXPECT_EQ(result->track_id, row.id) << row.reason;
            // Canonicalising a canonical path changes nothing, so equality shows that links and
            // dots in the path have already been resolved.
            EXPECT_EQ(result->path, stdfs::canonical(result->path)) << row.reason;
            EXPECT_FALSE(result->range.has_value()) << row.reason;
            EXPECT_EQ(result->auto_gain_flag, 0) << row.reason << ": no queue slot yet";
            EXPECT_EQ(result->flag, 0) << row.reason;
        }
    }
}

TEST_F(PrepareTrack, RenamedRootFolderMeansTheFileIsMissing) {
    write_prepare_test_file(music() / "a.flac");
    const auto id = track_at(1, (music() / "a.flac").string());
    // Playing the track once first shows that the set-up is sound, so the refusal after the rename
    // is due to the moved folder.
    ASSERT_TRUE(start_track_playback(context(), id).has_value());
    stdfs::rename(music(), root() / "music-old");
    // The stored root can no longer be resolved either. The answer must still be a missing file
    // and not a track outside the library.
    const auto got = refusal_of(start_track_playback(context(), id));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->message, "The file of this track is missing");
}

TEST_F(PrepareTrack, RootStoredNonCanonicalStillCatchesALink) {
    write_prepare_test_file(root() / "outside" / "real.flac");
    stdfs::create_symlink(root() / "outside" / "real.flac", music() / "link.flac");
    // Root 1 now has a stored path ending in "/./", and the track below is stored with the same
    // prefix. As text the track lies inside the root, so the link shows only when the paths are
    // resolved.
    sql().exec("UPDATE library_roots SET path = " +
               sql_quote((root() / "music" / "." / "").string()) + " WHERE id = 1");
    const auto id = track_at(1, (root() / "music" / "." / "link.flac").string());
    const auto got = refusal_of(start_track_playback(context(), id));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->code, "TRACK_OUTSIDE_LIBRARY");
}

TEST_F(PrepareTrack, CueSliceOnlyWithTwoNonNegativeBounds) {
    write_prepare_test_file(music() / "album.flac");
    const std::string file = (music() / "album.flac").string();
    struct Row {
        const char* reason;
        const char* columns;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> range;
    };
    // A slice needs both bounds: 180000 to 420000 ms runs from minute 3 to minute 7. One unusable
    // bound drops the whole range instead of leaving half of it, and the track is still prepared.
    const Row rows[] = {
        {"both bounds", "cue_start_ms = 180000, cue_end_ms = 420000",
         std::pair<std::uint64_t, std::uint64_t>{180000, 420000}},
        {"an end of NULL plays the whole file", "cue_start_ms = 180000, cue_end_ms = NULL",
         std::nullopt},
        {"a negative start plays the whole file", "cue_start_ms = -1, cue_end_ms = 420000",
         std::nullopt},
    };
    // Each row takes its own cue number, 1 to 3, so three tracks with different stored paths share
    // one audio file.
    std::uint8_t number = 1;
    for (const auto& row : rows) {
        const auto id = track_at(1, domain::cue::virtual_path(file, number++));
        set_columns(id, row.columns);
        auto result = start_track_playback(context(), id);
        ASSERT_TRUE(result.has_value()) << row.reason << ": " << result.error().message();
        // The stored path names a cue track and not a file on disk. The engine has to open the
        // real file, so that is the path it must get.
        EXPECT_EQ(result->path, stdfs::canonical(file)) << row.reason << ": without the cue part";
        EXPECT_EQ(result->range, row.range) << row.reason;
    }
}

TEST_F(PrepareTrack, ReplayGainValuesAndAFailingRead) {
    write_prepare_test_file(music() / "a.flac");
    write_prepare_test_file(music() / "b.flac");
    // The gain columns of this track are not set, which makes it the counterpart to the tagged
    // one.
    const auto plain = track_at(1, (music() / "a.flac").string());
    const auto tagged = track_at(1, (music() / "b.flac").string());
    set_columns(tagged,
                "rg_track_gain_db = -6.5, rg_track_peak = 0.9, rg_album_gain_db = -7.25, "
                "rg_album_peak = 0.95");
    {
        // This sink ends with the block, so the count of one record further down covers the
        // failing read alone.
        zuno::testing::ScopedRecordingSink sink;
        auto none = start_track_playback(context(), plain);
        ASSERT_TRUE(none.has_value());
        EXPECT_FALSE(none->track_gain_db || none->track_peak || none->album_gain_db ||
                     none->album_peak)
            << "absent values stay absent, never 0";
        auto values = start_track_playback(context(), tagged);
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(values->track_gain_db, -6.5);
        EXPECT_EQ(values->track_peak, 0.9);
        EXPECT_EQ(values->album_gain_db, -7.25);
        EXPECT_EQ(values->album_peak, 0.95);
        EXPECT_TRUE(sink->records().empty()) << "nothing is logged on these roads";
    }
    // From here on reading this column fails. The track must still be prepared, without its gain
    // values and with one warning, because the tags are optional and no reason to refuse playback.
    zuno::testing::fail_reads(sql(), "tracks", "rg_track_gain_db");
    zuno::testing::ScopedRecordingSink sink;
    auto loaded = start_track_playback(context(), tagged);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
    EXPECT_FALSE(loaded->track_gain_db || loaded->album_gain_db);
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    EXPECT_EQ(records[0].target, "zuno_lib::catalog");
    EXPECT_EQ(records[0].message, "could not read ReplayGain tags; playing without them");
    ASSERT_EQ(records[0].fields.size(), 2u);
    EXPECT_EQ(records[0].fields[0].name, "error");
    // The field holds a longer error text, so the code is searched for inside it and not compared
    // as a whole.
    EXPECT_NE(std::get<std::string>(records[0].fields[0].value).find("DB_FIND_TRACK_BY_ID_FAILED"),
              std::string::npos);
    EXPECT_EQ(records[0].fields[1].name, "track_id");
}

TEST_F(PrepareTrack, OpenedFilesAreValidatedAgain) {
    const auto registry = std::make_shared<external::ExternalFileRegistry>();
    const auto opened = root() / "outside" / "song.flac";
    const auto fifo = root() / "outside" / "pipe.flac";
    write_prepare_test_file(opened);
    write_prepare_test_file(root() / "outside" / "deleted.flac");
    // Opening a FIFO for reading blocks until a writer appears, so the test would hang if the type
    // were checked only after opening.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Refusal gone{"TRACK_NOT_FOUND", "This opened file is no longer available"};

    // The context has no registry yet, and an opened file must already get the normal refusal.
    EXPECT_EQ(refusal_of(start_track_playback(context(), -5))->message, gone.message)
        << "before the registry's slot is filled";
    // Opened files use negative ids, which keeps them apart from the library's rows. Only two gain
    // values are set for the song, so the checks at the end can tell stored values from absent
    // ones.
    registry->with_entries([&](auto& by_id, auto&, std::int64_t&) {
        external::OpenedFile song;
        song.path = opened;
        song.track_gain_db = -3.0;
        song.album_peak = 0.5;
        by_id[-1] = song;
        by_id[-2] = external::OpenedFile{root() / "outside" / "deleted.flac", {}, {}, {}, {}, {}};
        by_id[-3] = external::OpenedFile{fifo, {}, {}, {}, {}, {}};
        return 0;
    });
    // Removed only after it was registered, the way a file can vanish between opening and playing.
    stdfs::remove(root() / "outside" / "deleted.flac");
    ASSERT_TRUE(context().opened_files.fill(registry));
    EXPECT_FALSE(context().opened_files.fill(registry)) << "the slot is filled once";

    struct Row {
        const char* reason;
        std::int64_t id;
    };
    // All three causes must give one and the same answer. The validation's own reason, such as a
    // wrong file type, does not reach the caller.
    const Row refused[] = {
        {"an id that was never registered", -5},
        {"a file deleted since it was opened, not the validation's own message", -2},
        {"a FIFO is refused by its type and never opened (opening it would hang)", -3},
    };
    for (const auto& row : refused) {
        const auto got = refusal_of(start_track_playback(context(), row.id));
        ASSERT_TRUE(got.has_value()) << row.reason;
        EXPECT_EQ(got->code, gone.code) << row.reason;
        EXPECT_EQ(got->message, gone.message) << row.reason;
    }
    // There is no library row behind -1, so the path and the gain values come from the registry
    // entry. The two values left unset there must stay absent.
    auto song = start_track_playback(context(), -1);
    ASSERT_TRUE(song.has_value()) << song.error().message();
    EXPECT_EQ(song->path, stdfs::canonical(opened));
    EXPECT_EQ(song->track_id, -1);
    EXPECT_FALSE(song->range.has_value());
    EXPECT_EQ(song->auto_gain_flag, 0);
    EXPECT_EQ(song->track_gain_db, -3.0);
    EXPECT_EQ(song->album_peak, 0.5);
    EXPECT_FALSE(song->track_peak.has_value());
    EXPECT_FALSE(song->album_gain_db.has_value());
}

TEST(ValidateExternalFileTest, SixChecksInOrder) {
    zuno::testing::TempFolder folder;
    const auto dir = folder.path();
    write_prepare_test_file(dir / "ok.mp3");
    write_prepare_test_file(dir / "empty.flac", "");
    write_prepare_test_file(dir / "notes.txt");
    // A folder with an audio extension looks right by name, so only its file type can give it
    // away.
    stdfs::create_directories(dir / "album.flac");
    ASSERT_EQ(::mkfifo((dir / "pipe.ogg").c_str(), 0600), 0);
    struct Row {
        const char* reason;
        stdfs::path path;
        const char* message;  // nullptr: accepted
    };
    // Each refused path fails one check and would pass those before it. notes.txt exists, is a
    // regular file and holds 8 bytes, so its extension is what counts; empty.flac has a good name
    // and is refused for its size.
    const Row rows[] = {
        {"relative", "ok.mp3", "The path is not absolute"},
        {"absent", dir / "none.mp3", "The file does not exist or cannot be read"},
        {"a folder with an audio name", dir / "album.flac", "It is not a regular file"},
        {"a FIFO", dir / "pipe.ogg", "It is not a regular file"},
        {"not audio", dir / "notes.txt", "It is not a supported audio file"},
        {"empty", dir / "empty.flac", "The file is empty or too large"},
        {"a regular audio file", dir / "sub" / ".." / "ok.mp3", nullptr},
    };
    // The last row goes through "sub/..", which the file system resolves only if the folder
    // exists. The accepted path must come back without that detour.
    stdfs::create_directories(dir / "sub");
    for (const auto& row : rows) {
        auto result = external::validate_external_file(row.path);
        if (row.message == nullptr) {
            ASSERT_TRUE(result.has_value()) << row.reason;
            EXPECT_EQ(*result, stdfs::canonical(dir / "ok.mp3")) << row.reason;
            continue;
        }
        ASSERT_FALSE(result.has_value()) << row.reason;
        EXPECT_EQ(result.error().code(), "EXTERNAL_FILE_REJECTED") << row.reason;
        EXPECT_EQ(result.error().message(), row.message) << row.reason;
        EXPECT_EQ(result.error().severity(), domain::Severity::Warning) << row.reason;
    }
}

// A queue of `tracks` (each with its own source kind), current at `current`.
std::shared_ptr<queue::PlayQueue> album_test_queue(
    const std::vector<std::pair<std::int64_t, domain::PlaySourceKind>>& tracks,
    std::size_t current) {
    auto shared = std::make_shared<queue::PlayQueue>();
    for (const auto& [track, kind] : tracks) {
        const std::int64_t id[] = {track};
        // One entry per call, because a call takes a single source for its tracks and every track
        // here has a kind of its own.
        auto made = queue::make_queue_entries(
            id, std::make_shared<const domain::PlaySource>(domain::PlaySource{kind, {}, "x"}),
            false);
        shared->model.entries.push_back(std::move(made[0]));
    }
    // Not checked against the number of entries, so callers must pass an index within tracks.
    shared->model.current = current;
    return shared;
}

TEST(CurrentEntrySourceKindTest, CurrentWinsThenTheFollowingEntry) {
    using K = domain::PlaySourceKind;
    struct Row {
        const char* reason;
        std::vector<std::pair<std::int64_t, K>> tracks;
        std::size_t current;
        // Runs on the finished queue, after current is set, so a row can add a stop, a repeat mode
        // or shuffle.
        std::function<void(queue::QueueModel&)> setup;
        // 7 in every row, so the rows differ only in the queue around that track.
        std::int64_t asked;
        std::optional<K> expected;
    };
    const auto none = [](queue::QueueModel&) {};
    // The current entry is looked at first: with 7 from a playlist as current and 7 from an album
    // next, the answer is the playlist. Only then does the following entry count, and only if
    // playback would really move on to it. From index 2 of 3 under repeat all that is index 0,
    // unless shuffle or a queue-end stop rules the wrap out.
    const Row rows[] = {
        {"one entry, current, from an album", {{7, K::Album}}, 0, none, 7, K::Album},
        {"next from an album while stop-after-track is armed",
         {{1, K::Playlist}, {7, K::Album}},
         0,
         [](queue::QueueModel& m) { m.stop_after_track = true; },
         7,
         std::nullopt},
        {"next from an album", {{1, K::Playlist}, {7, K::Album}}, 0, none, 7, K::Album},
        {"repeat one has no following entry",
         {{1, K::Playlist}, {7, K::Album}},
         0,
         [](queue::QueueModel& m) { m.repeat_mode = domain::RepeatMode::One; },
         7,
         std::nullopt},
        {"current from a playlist wins over the same track next from an album",
         {{7, K::Playlist}, {7, K::Album}},
         0,
         none,
         7,
         K::Playlist},
        {"last of three under repeat all wraps to the first",
         {{7, K::Album}, {2, K::Album}, {3, K::Album}},
         2,
         [](queue::QueueModel& m) { m.repeat_mode = domain::RepeatMode::All; },
         7,
         K::Album},
        {"with shuffle on the wrap does not count",
         {{7, K::Album}, {2, K::Album}, {3, K::Album}},
         2,
         [](queue::QueueModel& m) {
             m.repeat_mode = domain::RepeatMode::All;
             m.is_shuffle = true;
         },
         7,
         std::nullopt},
        {"nor when the queue stops at its end",
         {{7, K::Album}, {2, K::Album}, {3, K::Album}},
         2,
         [](queue::QueueModel& m) {
             m.repeat_mode = domain::RepeatMode::All;
             m.stop_at_queue_end = true;
         },
         7,
         std::nullopt},
    };
    for (const auto& row : rows) {
        auto shared = album_test_queue(row.tracks, row.current);
        row.setup(shared->model);
        EXPECT_EQ(current_entry_source_kind(*shared, row.asked), row.expected) << row.reason;
    }
}

TEST_F(PrepareTrack, AlbumFlagFollowsTheQueue) {
    write_prepare_test_file(music() / "a.flac");
    const auto id = track_at(1, (music() / "a.flac").string());
    // The queue must be in its slot before the track is prepared, since the flag depends on it.
    // The track is current and comes from an album, which gives 1; the first test leaves the slot
    // empty and expects 0.
    ASSERT_TRUE(context().queue.fill(album_test_queue({{id, domain::PlaySourceKind::Album}}, 0)));
    auto result = start_track_playback(context(), id);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->auto_gain_flag, 1);
    write_prepare_test_file(music() / "b.flac");
    // Lying in some library folder is not enough: the file exists and is inside root 1, but a
    // track is measured against its own root.
    const auto other = track_at(2, (music() / "b.flac").string());
    EXPECT_EQ(refusal_of(start_track_playback(context(), other))->code, "TRACK_OUTSIDE_LIBRARY")
        << "a file of root 1 stored under root 2";
}

}  // namespace
}  // namespace zuno::core::playback
