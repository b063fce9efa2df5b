// Saving scanned tracks on a real database: a whole scan in batches and its rescan, what a rescan
// keeps of the user's data, lyrics rows per source, and tag numbers beyond the readable range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/sqlite/transaction.hpp"
#include "library_fixture.hpp"
#include "overrides/override_store.hpp"
#include "tracks/track_upsert.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::one;
using testing::rows;

// Fixture for saving into a real database. Tests build tracks with scanned(), save them through
// the public calls or upsert_direct(), and then read the tables with plain SQL, so they check what
// was stored and not what the save reported.
class SaveTracks : public testing::LibraryDatabase {
  protected:
    // The same n gives the same path and tags, which makes a second call a rescan of the same
    // file; the suffix alters only the title. Ten numbers share an album and fifty an artist: 12
    // gives "album1/12.flac", "Artist 0", "Album 1", year 2012 and track number 3.
    static ScannedTrack scanned(int n, const std::string& title_suffix = "") {
        ScannedTrack s;
        s.root_id = 1;
        s.rel_path = "album" + std::to_string(n / 10) + "/" + std::to_string(n) + ".flac";
        s.track.path = "/m/" + s.rel_path;
        s.track.title = "Song " + std::to_string(n) + title_suffix;
        s.track.artist = "Artist " + std::to_string(n / 50);
        s.track.album = "Album " + std::to_string(n / 10);
        s.track.year = 2000 + n % 20;
        s.track.track_num = n % 10 + 1;
        s.track.genre = "Rock";
        s.track.duration_ms = 180'000 + n;
        s.track.size = 1'000'000 + n;
        s.track.mtime_ms = 1'700'000'000'000 + n;
        s.track.file_key = "key-" + std::to_string(n);
        s.track.extras->codec = "flac";
        return s;
    }

    // A failed assertion here leaves only this helper, not the test that called it, so the caller
    // goes on to its own checks.
    void save_in_batches(const std::vector<ScannedTrack>& all) {
        for (std::size_t i = 0; i < all.size(); i += 500) {
            // The last batch may be shorter than 500, and a subspan reaching past the end would be
            // undefined behaviour.
            const auto count = std::min<std::size_t>(500, all.size() - i);
            auto saved = save_tracks(store_, std::span(all).subspan(i, count));
            ASSERT_TRUE(saved) << saved.error().message();
        }
    }

    // Runs the internal per-track step on a direct connection, in a transaction of its own.
    std::int64_t upsert_direct(const tracks::TrackUpsert& upsert) {
        // An immediate transaction takes SQLite's write lock at the start, not at the first write.
        // The id returned is 0 if the upsert fails.
        auto transaction = sqlite::Transaction::begin(db(), sqlite::Transaction::Kind::Immediate);
        EXPECT_TRUE(transaction);
        std::int64_t id = 0;
        {
            // The inner block ends the context, and with it what it holds on the connection,
            // before the commit. The finishing step has to run inside the same transaction, after
            // the upsert.
            tracks::SaveContext context(db());
            auto saved = tracks::upsert_scanned_track(context, upsert);
            EXPECT_TRUE(saved) << (saved ? "" : saved.error().debug());
            id = saved ? *saved : 0;
            EXPECT_TRUE(tracks::finish_track_saves(context));
        }
        EXPECT_TRUE(transaction->commit());
        return id;
    }
};

TEST_F(SaveTracks, AScanAndItsRescanKeepIdentityAndUserData) {
    std::vector<ScannedTrack> first;
    for (int n = 0; n < 1000; ++n)
        first.push_back(scanned(n));
    save_in_batches(first);
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM tracks"), "1000");
    // 1000 tracks at ten to an album make 100 albums, and at fifty to an artist 20 artists. A
    // higher count would mean that a batch failed to find names saved by the one before it.
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM albums"), "100");
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM artists"), "20");
    EXPECT_EQ(one(db(),
                  "SELECT artist_text || '|' || album_title FROM tracks WHERE path = "
                  "'/m/album1/12.flac'"),
              "Artist 0|Album 1")
        << "the derived columns follow by trigger";

    // Ordering by path and not by id lines the two lists up by file, so a track that was deleted
    // and inserted again would show as a changed id.
    const auto before = rows(db(), "SELECT id || '|' || added_at FROM tracks ORDER BY path");
    // The user's own data between the scans: a rating, a missing file, an offline mark and a
    // title edit through the override store.
    const std::string rated = "(SELECT id FROM tracks WHERE path = '/m/album0/5.flac')";
    // Tracks 5 to 8 each carry one kind of change, so that a failure points at a single rule.
    exec(db(),
         "INSERT INTO ratings (track_id, stars, updated_at) SELECT id, 4, 1 FROM tracks "
         "WHERE path = '/m/album0/5.flac'");
    exec(db(), "UPDATE tracks SET missing_since = 5 WHERE path = '/m/album0/6.flac'");
    exec(db(), "UPDATE tracks SET root_offline = 1 WHERE path = '/m/album0/7.flac'");
    const std::int64_t edited =
        std::stoll(one(db(), "SELECT id FROM tracks WHERE path = '/m/album0/8.flac'"));
    {
        // The edit goes through the override store because a plain UPDATE of the title would leave
        // no override row for the rescan to apply again.
        sqlite::StatementCache statements(db());
        overrides::EditBatch batch;
        const std::vector<std::pair<OverrideField, OverrideValue>> edit = {
            {OverrideField::Title, OverrideText{"My Title"}}};
        auto set = overrides::set_metadata_override(statements, batch, edited, edit,
                                                    overrides::OverrideSource::User, 1);
        // The first test is for a database error, the second for the result the call returned.
        ASSERT_TRUE(set && *set);
        ASSERT_TRUE(overrides::regroup_edited_album(statements, batch));
    }

    std::vector<ScannedTrack> second;
    for (int n = 0; n < 1000; ++n) {
        auto s = scanned(n, " (remaster)");
        // The file now brings a rating of 8 against the user's 4 stars.
        if (n == 5)
            s.track.extras->rating = 8;
        // A sort title from the file would belong to the file's title, not to the edited one. The
        // checks below expect it in the override row and not on the track.
        if (n == 8)
            s.track.extras->sort_title = "Song Eight";
        second.push_back(std::move(s));
    }
    save_in_batches(second);

    EXPECT_EQ(rows(db(), "SELECT id || '|' || added_at FROM tracks ORDER BY path"), before)
        << "ids and added dates survive the rescan";
    EXPECT_EQ(one(db(),
                  "SELECT COUNT(*) FROM tracks WHERE missing_since IS NOT NULL OR "
                  "root_offline = 1"),
              "0")
        << "missing and offline marks cleared";
    EXPECT_EQ(one(db(), "SELECT stars FROM ratings WHERE track_id = " + rated), "4")
        << "the user's rating stays over the tag's";
    EXPECT_EQ(one(db(), "SELECT title FROM tracks WHERE path = '/m/album0/9.flac'"),
              "Song 9 (remaster)");
    // In SQL, joining text with NULL gives NULL, so COALESCE is needed to make an absent sort
    // title visible in the result.
    EXPECT_EQ(one(db(),
                  "SELECT title || '|' || COALESCE(sort_title, 'none') FROM tracks WHERE "
                  "id = " +
                      std::to_string(edited)),
              "My Title|none")
        << "the edited title is put back, without a sort title";
    // The quotes belong to the stored value: the tag's title is kept as quoted text, while the
    // sort title beside it is stored bare.
    EXPECT_EQ(one(db(),
                  "SELECT tag_value || '|' || tag_aux FROM metadata_overrides WHERE "
                  "track_id = " +
                      std::to_string(edited)),
              "\"Song 8 (remaster)\"|Song Eight")
        << "the override row records what the file says now";
}

TEST_F(SaveTracks, RatingsFromTags) {
    // An empty user field means that the track is saved only once, and a stored value of "none"
    // means that no rating row exists.
    struct Row {
        std::optional<std::uint8_t> tag;
        std::optional<int> user;
        std::string stored;
        const char* reason;
    };
    const std::vector<Row> cases = {
        {8, std::nullopt, "8", "a tag rating on an unrated track"},
        {8, 4, "4", "the user's rating is never replaced"},
        {0, std::nullopt, "none", "0 is not stored"},
        {11, std::nullopt, "none", "above 10 is not stored"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a track of its own, so no rating is left over from the case before.
        auto s = scanned(n++);
        s.track.extras->rating = c.tag;
        // The track has to be saved first so that a row exists to rate. That save already stores
        // the tag's 8, which the UPDATE turns into 4; the INSERT only matters if the save left no
        // rating row. The save after this block must then leave the 4 alone.
        if (c.user) {
            ASSERT_TRUE(save_track(store_, s));
            exec(db(), "UPDATE ratings SET stars = " + std::to_string(*c.user) +
                           " WHERE track_id = (SELECT id FROM tracks WHERE path = '" +
                           s.track.path + "')");
            exec(db(), "INSERT OR IGNORE INTO ratings (track_id, stars, updated_at) SELECT id, " +
                           std::to_string(*c.user) + ", 1 FROM tracks WHERE path = '" +
                           s.track.path + "'");
        }
        ASSERT_TRUE(save_track(store_, s));
        EXPECT_EQ(one(db(),
                      "SELECT COALESCE((SELECT stars FROM ratings r JOIN tracks t ON t.id "
                      "= r.track_id WHERE t.path = '" +
                          s.track.path + "'), 'none')"),
                  c.stored)
            << c.reason;
    }
}

TEST_F(SaveTracks, ArtistLinksPerRole) {
    auto s = scanned(1);
    // Positions start at 0 within each role and are given after blank names are dropped, so "B"
    // gets 1 and not 2.
    s.track.extras->artists = {"A", "  ", "B"};
    s.track.extras->featured = {"F"};
    s.track.extras->composers = {"C1", "C2"};
    s.track.album_artist = "AA";
    ASSERT_TRUE(save_track(store_, s));
    EXPECT_EQ(rows(db(),
                   "SELECT ta.role || ':' || a.name || ':' || ta.position FROM track_artists "
                   "ta JOIN artists a ON a.id = ta.artist_id ORDER BY ta.role, ta.position"),
              (std::vector<std::string>{"album_artist:AA:0", "composer:C1:0", "composer:C2:1",
                                        "feat:F:0", "main:A:0", "main:B:1"}))
        << "a blank name takes no position";

    auto fallback = scanned(2);
    // This track has no artist list, so the single artist text has to supply its main link.
    fallback.track.artist = "C";
    ASSERT_TRUE(save_track(store_, fallback));
    EXPECT_EQ(one(db(),
                  "SELECT a.name || ':' || ta.position FROM track_artists ta JOIN artists "
                  "a ON a.id = ta.artist_id JOIN tracks t ON t.id = ta.track_id WHERE "
                  "t.path = '/m/album0/2.flac' AND ta.role = 'main'"),
              "C:0")
        << "without a list, the artist text";
}

TEST_F(SaveTracks, FileKeyKeptWhenTheRescanBringsNone) {
    auto s = scanned(1);
    ASSERT_TRUE(save_track(store_, s));
    // A rescan without a key says nothing about the file's identity, so the stored key must
    // survive it. A new key, as in the last step, replaces the old one.
    s.track.file_key.reset();
    ASSERT_TRUE(save_track(store_, s));
    EXPECT_EQ(one(db(), "SELECT file_key FROM tracks"), "key-1");
    s.track.file_key = "new";
    ASSERT_TRUE(save_track(store_, s));
    EXPECT_EQ(one(db(), "SELECT file_key FROM tracks"), "new");
}

TEST_F(SaveTracks, ABatchIsAllOrNothing) {
    std::vector<ScannedTrack> batch = {scanned(1), scanned(2), scanned(3), scanned(4)};
    // The bad track is the third of four, so tracks before it in the batch must disappear along
    // with it, and the count below has to be 0 and not 2.
    batch[2].root_id = 99;  // no such root: a foreign key fails
    auto saved = save_tracks(store_, batch);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code(), "DB_SAVE_TRACK_FAILED");
    // The whole message is compared, so any database detail added to it, such as SQL text or a
    // path, would fail here.
    EXPECT_EQ(saved.error().message(), "database operation failed (DB_SAVE_TRACK_FAILED)");
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM tracks"), "0");
    EXPECT_TRUE(save_tracks(store_, {})) << "an empty batch succeeds";
}

TEST_F(SaveTracks, LyricsRowsFollowTheFiles) {
    using domain::LyricsCandidate;
    using domain::LyricsSource;
    auto s = scanned(1);
    // Two sidecar entries show that the later one wins, and the blank embedded entry shows that
    // blank text doesn't replace earlier words. The time mark in the second sidecar text is what
    // makes its kind "synced".
    s.track.lyrics = {
        LyricsCandidate{LyricsSource::Sidecar, "first sidecar", 10},
        LyricsCandidate{LyricsSource::Sidecar, "[00:01.00]last sidecar", 20},
        LyricsCandidate{LyricsSource::Embedded, "embedded words", std::nullopt},
        LyricsCandidate{LyricsSource::Embedded, " \n\t", std::nullopt},
    };
    s.track.lyrics_stamp = 77;
    ASSERT_TRUE(save_track(store_, s));
    const std::string by_source =
        "SELECT source || '|' || kind || '|' || content || '|' || COALESCE(file_mtime_ms, "
        "'none') FROM lyrics ORDER BY source";
    EXPECT_EQ(rows(db(), by_source),
              (std::vector<std::string>{"embedded|plain|embedded words|none",
                                        "sidecar|synced|[00:01.00]last sidecar|20"}))
        << "the last non-blank candidate of each source, with the parser's kind";
    EXPECT_EQ(one(db(), "SELECT lyrics_stamp FROM tracks"), "77");

    // The user's and the online lyrics don't come from the scanned files, so a rescan has no say
    // over them.
    exec(db(),
         "INSERT INTO lyrics (track_id, source, kind, content) SELECT id, 'user', 'plain', "
         "'mine' FROM tracks");
    exec(db(),
         "INSERT INTO lyrics (track_id, source, kind, content) SELECT id, 'online', "
         "'plain', 'fetched' FROM tracks");
    // The offset is set by hand to tell an update from a delete and insert: a row written anew
    // would lose the 300.
    exec(db(), "UPDATE lyrics SET offset_ms = 300 WHERE source = 'embedded'");
    s.track.lyrics = {LyricsCandidate{LyricsSource::Embedded, "embedded again", std::nullopt}};
    // A stamp of 0 is a value like any other: it must replace the 77 and not be taken for "no
    // stamp".
    s.track.lyrics_stamp = 0;
    ASSERT_TRUE(save_track(store_, s));
    EXPECT_EQ(rows(db(),
                   "SELECT source || '|' || content || '|' || offset_ms FROM lyrics ORDER BY "
                   "source"),
              (std::vector<std::string>{"embedded|embedded again|300", "online|fetched|0",
                                        "user|mine|0"}))
        << "the vanished sidecar takes only its own row; the offset of a rewritten row stays";
    EXPECT_EQ(one(db(), "SELECT lyrics_stamp FROM tracks"), "0");
}

TEST_F(SaveTracks, TagNumbersBeyondTheReadableRangeAreStoredAsAbsent) {
    // The limit is the largest signed 32-bit number, 2147483647. The year sits exactly on it and
    // is kept; the disc total is one above and the track number far above, so both are stored as
    // NULL.
    auto upsert = tracks::to_track_upsert(1, "x.flac", scanned(1).track);
    upsert.path = "/m/x.flac";
    upsert.track_no = 3'000'000'000u;
    upsert.year = 2'147'483'647u;
    upsert.disc_total = 2'147'483'648u;
    const auto id = upsert_direct(upsert);
    EXPECT_EQ(one(db(),
                  "SELECT COALESCE(track_no, 'NULL') || '|' || year || '|' || "
                  "COALESCE(disc_total, 'NULL') FROM tracks WHERE id = " +
                      std::to_string(id)),
              "NULL|2147483647|NULL");
    // An ordinary track is read in the same page to show that the oversized numbers cost neither
    // their own row nor its neighbour.
    add_track(50, "/m/other.flac");
    auto page = track_rows_by_ids(store_, std::vector<std::int64_t>{id, 50});
    ASSERT_TRUE(page) << "every page holding the track still reads";
    EXPECT_EQ(page->size(), 2u);
}

TEST_F(SaveTracks, CueTracksAndCovers) {
    auto s = scanned(1);
    // The literal is split after \x1f because a hex escape takes in every hex digit that follows:
    // written in one piece, the "c" of "cue" would become part of the escape.
    s.track.path = std::string("/m/disc/whole.flac\x1f") + "cue=2";
    s.track.extras->cue = domain::CueSlice{60'000, 120'000};
    s.track.cover_hash = "x.jpg";
    s.track.extras->cover =
        domain::CoverInfo{"x.jpg", domain::CoverSource::Embedded, 640, 480, "#111", "#222"};
    ASSERT_TRUE(save_track(store_, s));
    // The folder ends at the last slash before the file name, so the cue suffix has no effect on
    // it. Both ends of the slice are stored in milliseconds.
    EXPECT_EQ(one(db(), "SELECT dir || '|' || cue_start_ms || '|' || cue_end_ms FROM tracks"),
              "/m/disc/|60000|120000")
        << "a virtual path's folder is its audio file's";
    // The album had no cover, so it takes the hash and the accent colour from its track.
    EXPECT_EQ(one(db(), "SELECT cover_hash || '|' || accent_color FROM albums"), "x.jpg|#111");
    EXPECT_EQ(one(db(),
                  "SELECT source || '|' || width || '|' || height || '|' || accent || '|' || "
                  "accent_dark FROM covers"),
              "embedded|640|480|#111|#222");
}

// Tracks of one batch sharing a cover: the row ends with the values the batch's last track
// brought, also when a track between them brought others, and keeps its first source and time.
TEST_F(SaveTracks, ACoverSharedInOneBatchHoldsTheLastValues) {
    // The row exists before the batch with a source and a time that the tracks don't bring, so the
    // check at the end can tell an update from a replacement.
    exec(db(),
         "INSERT INTO covers (hash, source, width, height, accent, created_at) VALUES "
         "('c.jpg', 'folder', 10, 10, '#000', 7)");
    struct Case {
        std::uint32_t width;
        const char* accent;
    };
    // The third entry differs and the fourth returns to the first values. Skipping a write because
    // the same values were already written earlier in the batch would leave 300 and "#222" behind;
    // only a comparison with the latest write is correct.
    const std::vector<Case> cases = {{500, "#111"}, {500, "#111"}, {300, "#222"}, {500, "#111"}};
    std::vector<ScannedTrack> batch;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The numbers 0 to 3 all fall into "Album 0", which is why the queries below can expect a
        // single album row.
        auto s = scanned(static_cast<int>(i));
        s.track.cover_hash = "c.jpg";
        s.track.extras->cover = domain::CoverInfo{"c.jpg",         domain::CoverSource::Embedded,
                                                  cases[i].width,  cases[i].width,
                                                  cases[i].accent, std::nullopt};
        batch.push_back(std::move(s));
    }
    ASSERT_TRUE(save_tracks(store_, batch));
    EXPECT_EQ(one(db(),
                  "SELECT source || '|' || width || '|' || height || '|' || accent || '|' || "
                  "created_at FROM covers"),
              "folder|500|500|#111|7");
    EXPECT_EQ(one(db(), "SELECT cover_hash || '|' || accent_color FROM albums"), "c.jpg|#111");
}

// Every column of the track row beyond the basic tags, each set to a value no other column of
// the same type holds, so that two values bound to each other's column cannot pass. The rescan
// gives every column a new value, which checks the update list as the first save checks the
// insert.
TEST_F(SaveTracks, EveryExtraColumnIsReadBack) {
    // The order of the columns here is the order of the fields in the expected strings below; a
    // column added to one needs its value at the same place in the other.
    constexpr std::string_view kExtras =
        "SELECT codec, container, bitrate_kbps, sample_rate_hz, bit_depth, channels, "
        "rg_track_gain_db, rg_track_peak, rg_album_gain_db, rg_album_peak, mb_recording_id, "
        "mb_track_id, mb_release_id, isrc, bpm, date_text, compilation, has_embedded_lyrics, "
        "track_no, track_total, disc_no, disc_total, year, sort_title, composer, comment, "
        "genre_text, cover_hash, duration_ms, size_bytes, mtime_ms, file_key, rel_path, "
        "cue_start_ms, cue_end_ms FROM tracks";
    const struct {
        const char* when;
        int base;  // every value of the save is made from it
        bool compilation;
        std::string expected;
    } saves[] = {
        {"first save", 10, true,
         "codec-10|container-10|320|44110|24|6|-7.25|0.875|-6.5|0.9375|rec-10|trk-10|rel-10|"
         "ISRC10|128.5|2010-02-03|1|0|7|12|2|3|2010|Sort 10|Composer 10|Comment 10|Genre 10|"
         "cover-10|180010|5000010|1700000000010|key-10|rel/10.flac|1010|3010"},
        {"rescan", 20, false,
         "codec-20|container-20|330|44120|34|16|-17.25|1.875|-16.5|1.9375|rec-20|trk-20|rel-20|"
         "ISRC20|138.5|2020-02-03|0|1|17|22|12|13|2020|Sort 20|Composer 20|Comment 20|Genre 20|"
         "cover-20|180020|5000020|1700000000020|key-20|rel/20.flac|1020|3020"},
    };
    for (const auto& save : saves) {
        const int n = save.base;
        // The sum is made as a signed number and converted afterwards, so an offset may be
        // negative as long as the result isn't: for the channels, 10 - 4 gives 6 and 20 - 4 gives
        // 16.
        const auto number = [n](int offset) { return static_cast<std::uint32_t>(n + offset); };
        const auto tag = [n](const char* prefix) { return prefix + std::to_string(n); };
        ScannedTrack s;
        s.root_id = 1;
        s.rel_path = "rel/" + std::to_string(n) + ".flac";
        // The path stays the same in both saves while the relative path changes, so the second
        // save has to find the first one's row by its path.
        s.track.path = "/m/extras.flac";
        s.track.title = "Extras";
        s.track.artist = "Artist";
        s.track.album = "Album";
        s.track.track_num = n - 3;
        s.track.track_total = n + 2;
        s.track.disc_num = n - 8;
        s.track.disc_total = n - 7;
        s.track.year = 2000 + n;
        s.track.composer = tag("Composer ");
        s.track.comment = tag("Comment ");
        s.track.genre = tag("Genre ");
        s.track.cover_hash = tag("cover-");
        s.track.duration_ms = 180'000 + n;
        s.track.size = 5'000'000 + n;
        s.track.mtime_ms = 1'700'000'000'000 + n;
        s.track.file_key = tag("key-");
        auto& x = *s.track.extras;
        x.codec = tag("codec-");
        x.container = tag("container-");
        x.bitrate_kbps = number(310);
        x.sample_rate_hz = number(44'100);
        x.bit_depth = number(14);
        x.channels = number(-4);
        // The fractions are sums of powers of two, so they are exact in binary and print without
        // rounding: for 10, the gains are -7.25 and -6.5 and the peaks 0.875 and 0.9375.
        x.rg_track_gain_db = -n * 1.0 + 2.75;
        x.rg_track_peak = n / 10.0 - 0.125;
        x.rg_album_gain_db = -n * 1.0 + 3.5;
        x.rg_album_peak = n / 10.0 - 0.0625;
        x.mb_recording_id = tag("rec-");
        x.mb_track_id = tag("trk-");
        x.mb_release_id = tag("rel-");
        x.isrc = tag("ISRC");
        x.bpm = 118.5 + n;
        // The spaces around the date are there to be trimmed; the expected text is "2010-02-03"
        // without them.
        x.date_text = "  " + std::to_string(2000 + n) + "-02-03 ";
        x.sort_title = tag("Sort ");
        // Two flags can't have distinct values across many columns, so they are kept opposite to
        // each other and both flip in the rescan. Swapped or stale flags then show up.
        x.compilation = save.compilation;
        x.has_embedded_lyrics = !save.compilation;
        x.cue = domain::CueSlice{1'000 + n, 3'000 + n};
        ASSERT_TRUE(save_track(store_, s)) << save.when;
        const auto row = rows(db(), kExtras);
        // A single row after the second save shows that the rescan updated the track instead of
        // adding another.
        ASSERT_EQ(row.size(), 1u) << save.when;
        EXPECT_EQ(row.front(), save.expected) << save.when;
    }
}

}  // namespace
}  // namespace zuno::store
