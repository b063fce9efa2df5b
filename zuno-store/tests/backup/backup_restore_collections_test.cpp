// The row sections of a restore over a real library.db: likes, ratings, metadata overrides,
// labels and history, each with the cases where an entry is added, already there, unmatched or
// left out, and the clamping of times and lengths.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "backup/restore_library.hpp"

namespace zuno::store::backup {
namespace {

using fixtures::doc_with_tracks;
using fixtures::RestoreLibrary;
using nlohmann::json;

// Each test seeds a small library, describes a backup in memory, restores chosen sections of it
// and compares the report's counters and the stored rows with values worked out by hand. Backup
// entries name a track by its zero-based place in the backup's own list, while the library's ids
// start at 1, so index 0 lands on track 1. The index just past the seeded tracks stands for a path
// the library lacks. An entry whose target already holds a value is kept out of every counter, so
// the counts alone do not show it; the row comparisons do.
constexpr std::int64_t kDayMs = 86'400'000;

// Uses the system clock in milliseconds since the epoch, the scale of the stored times, so that
// the upper clamp can be compared with stored values.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Eight likes give three added and four unmatched. The eighth, track 2, is liked already and moves
// no counter; its row keeps 555 instead of the backup's 7.
TEST(BackupRestoreLikes, EachKindResolvesOrCountsAsUnmatchedAndALikeKeepsItsFirstTime) {
    RestoreLibrary lib;
    lib.tracks(2);
    const auto band = lib.library().artist("The Band");
    // The album's id is read back rather than assumed, because the expected favorites rows are
    // built from it.
    const auto album = std::stoll(lib.one("SELECT id FROM albums WHERE title = 'First'"));
    lib.library().like("track", 2, 555);
    auto doc = doc_with_tracks(2);
    doc.albums = {{"First", "Ann", std::nullopt}, {"Nowhere", "Ann", std::nullopt}};
    doc.likes = {
        {LikeKind::Track, 0, std::nullopt, std::nullopt, -1},             // stored at 0
        {LikeKind::Track, 1, std::nullopt, std::nullopt, 7},              // already liked
        {LikeKind::Track, 2, std::nullopt, std::nullopt, 7},              // the missing path
        {LikeKind::Album, std::nullopt, 0, std::nullopt, 8},              // added
        {LikeKind::Album, std::nullopt, 1, std::nullopt, 8},              // no such album
        {LikeKind::Artist, std::nullopt, std::nullopt, "the   BAND", 9},  // case and spacing
        {LikeKind::Artist, std::nullopt, std::nullopt, std::nullopt, 9},  // no name
        {LikeKind::Artist, std::nullopt, std::nullopt, "Nobody", 9},      // not in the library
    };
    // Sections not named in the braces stay false, so the counters below come from the likes
    // alone.
    const auto report = lib.restore(doc, {.likes = true});
    EXPECT_EQ(report.likes_added, 3u);
    EXPECT_EQ(report.skipped_unmatched, 4u);
    EXPECT_EQ(report.skipped_other, 0u);
    EXPECT_EQ(lib.rows("SELECT entity, entity_id, created_at FROM favorites ORDER BY 1, 2"),
              (std::vector<std::string>{"album|" + std::to_string(album) + "|8",
                                        "artist|" + std::to_string(band) + "|9", "track|1|0",
                                        "track|2|555"}));
}

// Five entries, two added. Index 0 comes twice: its 11 is refused, and the refusal does not use up
// the track, so the following 0 is still stored. Index 2 is track 3, whose own 4 stays without
// being counted, and index 3 is the unmatched path.
TEST(BackupRestoreRatings, HalfStarsAboveTenAreOtherZeroIsKeptAndAnExistingRatingStays) {
    RestoreLibrary lib;
    lib.tracks(3);
    lib.library().rate(3, 4);
    auto doc = doc_with_tracks(3);
    const auto year_ahead = now_ms() + 365 * kDayMs;
    doc.ratings = {{0, 11, 1}, {0, 0, year_ahead}, {1, 10, 5}, {2, 9, 5}, {3, 6, 5}};
    // Read just before the restore, and the clock is read again after it. The restore's own now
    // lies between the two, so the clamped time must lie between both readings plus one day; an
    // exact comparison would depend on timing.
    const auto before = now_ms();
    const auto report = lib.restore(doc, {.ratings = true});
    EXPECT_EQ(report.ratings_added, 2u);
    EXPECT_EQ(report.skipped_other, 1u) << "11 half stars";
    EXPECT_EQ(report.skipped_unmatched, 1u);
    EXPECT_EQ(lib.rows("SELECT track_id, stars FROM ratings ORDER BY 1"),
              (std::vector<std::string>{"1|0", "2|10", "3|4"}));
    const auto clamped = std::stoll(lib.one("SELECT updated_at FROM ratings WHERE track_id = 1"));
    EXPECT_GE(clamped, before + kDayMs) << "a year ahead is held at the match time plus one day";
    EXPECT_LE(clamped, now_ms() + kDayMs);
}

// A stored 0 gives way to a real rating but not to another 0. Track 1 goes from 0 to 8 with the
// backup's time 5, track 2 keeps its time 1 because 0 over 0 writes nothing, and track 3 keeps its
// 4.
TEST(BackupRestoreRatings, AClearedRatingIsFilledAndAnyOtherStays) {
    RestoreLibrary lib;
    lib.tracks(3);
    // Rated, then cleared: the track keeps a row of 0 half stars, which is no rating.
    lib.library().rate(1, 6);
    lib.library().rate(1, 0);
    lib.library().rate(2, 0);
    lib.library().rate(3, 4);
    auto doc = doc_with_tracks(3);
    doc.ratings = {{0, 8, 5}, {1, 0, 5}, {2, 9, 5}};
    const auto report = lib.restore(doc, {.ratings = true});
    EXPECT_EQ(report.ratings_added, 1u) << "only the cleared track that the backup rates";
    EXPECT_EQ(lib.rows("SELECT track_id, stars, updated_at FROM ratings ORDER BY 1"),
              (std::vector<std::string>{"1|8|5", "2|0|1", "3|4|1"}));
}

// Eight edits: three applied, three refused, one unmatched, and one silent because track 2 already
// has a title edit. The refused blank title of index 0 does not block the later title for the same
// track and field.
TEST(BackupRestoreOverrides, FieldValueTrackAndExistingEditDecideWhatIsApplied) {
    RestoreLibrary lib;
    lib.tracks(3);
    lib.sql().exec(
        "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, updated_at)"
        " VALUES (2, 'title', '\"Mine\"', '\"Song 1\"', 'user', 3)");
    // An edit lives in two places, the override row and the column of the track it changes. Both
    // are seeded, so the check of the tracks table at the end can show that neither was
    // overwritten.
    lib.sql().exec("UPDATE tracks SET title = 'Mine' WHERE id = 2");
    auto doc = doc_with_tracks(3);
    doc.overrides = {
        {0, "comment", "x", "user", 1},             // not an editable field
        {0, "year", "1999", "user", 1},             // a text for a number
        {0, "title", "   ", "user", 1},             // refused by the check
        {3, "title", "Lost", "user", 1},            // unmatched track
        {1, "title", "Theirs", "user", 1},          // the library's own edit stays
        {0, "title", "  New  ", "MusicBrainz", 4},  // other case: the user's
        {2, "year", 1999, "musicbrainz", -1},       // exactly musicbrainz
        {2, "genres", json::array({"Rock", "rock", " Pop "}), "user", 6},
    };
    const auto report = lib.restore(doc, {.overrides = true});
    EXPECT_EQ(report.overrides_added, 3u);
    EXPECT_EQ(report.skipped_other, 3u);
    EXPECT_EQ(report.skipped_unmatched, 1u);
    // Values are stored as JSON, so a text keeps its quotes and 1999 has none. The title is
    // trimmed, the genres are trimmed and lose the repeat that differs only by case, and the time
    // -1 becomes 0.
    EXPECT_EQ(lib.rows("SELECT track_id, field, value, source, updated_at FROM metadata_overrides"
                       " ORDER BY 1, 2"),
              (std::vector<std::string>{"1|title|\"New\"|user|4", "2|title|\"Mine\"|user|3",
                                        "3|genres|[\"Rock\",\"Pop\"]|user|6",
                                        "3|year|1999|musicbrainz|0"}));
    // The columns must follow the override rows: track 1 shows the new title and track 3 the new
    // year, while the refused year for track 1 leaves NULL.
    EXPECT_EQ(lib.rows("SELECT title, year FROM tracks ORDER BY id"),
              (std::vector<std::string>{"New|NULL", "Mine|NULL", "Song 2|1999"}));
}

// The order of sections matters here. No album called Gathered exists until the overrides move
// both tracks into it, so the like and the label link can only find it if albums are matched again
// after the overrides are written.
TEST(BackupRestoreOverrides, AnAlbumTitleEditRegroupsTracksAndTheNewAlbumTakesLikesAndLabels) {
    RestoreLibrary lib;
    lib.library().add({"One", "Ann", "Part A"});
    lib.library().add({"Two", "Ann", "Part B"});
    auto doc = doc_with_tracks(2);
    doc.albums = {{"Gathered", "Ann", std::nullopt}};
    doc.overrides = {{0, "album", "Gathered", "user", 1}, {1, "album", "Gathered", "user", 1}};
    doc.likes = {{LikeKind::Album, std::nullopt, 0, std::nullopt, 5}};
    doc.labels = {{"Best", "teal", 0, {}, {0}}};
    const auto report = lib.restore(doc, fixtures::kAllRowSections);
    EXPECT_EQ(report.overrides_added, 2u);
    EXPECT_EQ(report.likes_added, 1u) << "the album the overrides made is matched again";
    EXPECT_EQ(report.label_assignments_added, 1u);
    // The album has no match when the restore begins. That early miss must not be counted, since
    // the later match succeeds.
    EXPECT_EQ(report.skipped_unmatched, 0u);
    const auto gathered = lib.one("SELECT id FROM albums WHERE title = 'Gathered'");
    // DISTINCT leaves a single row only if both tracks share one album, and its id must be the one
    // that the like and the label link point to.
    EXPECT_EQ(lib.rows("SELECT DISTINCT album_id FROM tracks"),
              (std::vector<std::string>{gathered}));
    EXPECT_EQ(lib.one("SELECT entity_id FROM favorites WHERE entity = 'album'"), gathered);
    EXPECT_EQ(lib.one("SELECT album_id FROM label_albums"), gathered);
}

TEST(BackupRestoreLabels, NamesLimitsColoursAndLinksFollowTheLabelRules) {
    RestoreLibrary lib;
    lib.tracks(2);
    // These 98 labels take positions 0 to 97, and Chill below takes 98. With 99 labels in place
    // there is room for exactly one more before the limit of 100.
    for (int n = 0; n < 98; ++n) {
        lib.sql().exec("INSERT INTO labels (name, color, position, created_at) VALUES ('L" +
                       std::to_string(n) + "', 'blue', " + std::to_string(n) + ", 1)");
    }
    lib.sql().exec(
        "INSERT INTO labels (name, color, position, created_at) VALUES ('Chill', 'green', 98, 1)");
    auto doc = doc_with_tracks(2);
    doc.albums = {{"First", "Ann", std::nullopt}};
    doc.labels = {
        {std::string(41, 'x'), "red", 0, {0}, {}},              // too long
        {"   ", "red", 0, {0}, {}},                             // only spaces
        {"CHILL", "pink", 7, {0, 1, 2}, {0}},                   // merged across case
        {" " + std::string(40, 'n') + " ", "Red", 3, {0}, {}},  // accepted, trimmed, gray
        {"Later", "red", 0, {0}, {}},                           // the 101st: other
        {"Last", "red", 0, {1}, {}},                            // also other
    };
    // The four links are two tracks and one album on Chill and one track on the new label. Index 2
    // is the one unmatched entry. The four refused labels are the long one, the blank one and the
    // two past the limit.
    const auto report = lib.restore(doc, {.labels = true});
    EXPECT_EQ(report.labels_created, 1u);
    EXPECT_EQ(report.skipped_other, 4u);
    EXPECT_EQ(report.skipped_unmatched, 1u);
    EXPECT_EQ(report.label_assignments_added, 4u);
    // The new label goes after the highest position, 98 + 1 = 99, and not to the backup's 3. Its
    // colour is written with a capital, which is not taken as the known one, so gray is used.
    EXPECT_EQ(lib.one("SELECT color || '|' || position FROM labels WHERE name = '" +
                      std::string(40, 'n') + "'"),
              "gray|99");
    // Merging only adds links: the library's green wins over the backup's pink.
    EXPECT_EQ(lib.one("SELECT color FROM labels WHERE name = 'Chill'"), "green");
    EXPECT_EQ(lib.one("SELECT COUNT(*) FROM labels"), "100");
    EXPECT_EQ(lib.one("SELECT COUNT(*) FROM label_tracks lt JOIN labels l ON l.id = lt.label_id"
                      " WHERE l.name = 'Chill'"),
              "2");
    EXPECT_EQ(lib.one("SELECT COUNT(*) FROM label_albums"), "1");
}

// Five events, three added. The one at 1000 repeats a play the library has for the same track and
// is passed over without being counted; the last one has no track.
TEST(BackupRestoreHistory, EventsAreClampedAndAnEventAtAnExistingStartIsNotAddedAgain) {
    RestoreLibrary lib;
    lib.tracks(2);
    lib.library().play(1, 1000);
    auto doc = doc_with_tracks(2);
    const auto year_ahead = now_ms() + 365 * kDayMs;
    // In the kind with the control character, the k after \x01 is not a hex digit, so the escape
    // ends there and the text holds one control byte.
    doc.history = {
        {0, 1000, 5, true, false, true, "album"},                       // same start: not added
        {0, 2000, 100'000'000, true, false, true, "album"},             // played held at one day
        {1, year_ahead, -3, false, true, false, std::string(33, 'k')},  // kind too long: NULL
        {1, -1, 10, false, false, false, "bad\x01kind"},                // control: NULL
        {2, 5, 5, false, false, false, std::nullopt},                   // unmatched
    };
    const auto before = now_ms();
    const auto report = lib.restore(doc, {.history = true});
    EXPECT_EQ(report.history_added, 3u);
    EXPECT_EQ(report.skipped_unmatched, 1u);
    // Only the two starts known in advance are compared row by row: -1 became 0, and 2000 is
    // unchanged with its length cut from 100,000,000 to 86,400,000. The third event's start
    // depends on the clock and is checked separately.
    EXPECT_EQ(
        lib.rows("SELECT track_id, started_at, played_ms, completed, skipped, counted,"
                 " source_kind, source_id FROM play_events WHERE started_at IN (0, 2000)"
                 " ORDER BY started_at"),
        (std::vector<std::string>{"2|0|10|0|0|0|NULL|NULL", "1|2000|86400000|1|0|1|album|NULL"}));
    EXPECT_EQ(lib.one("SELECT COUNT(*) FROM play_events WHERE started_at = 1000"), "1");
    // The event a year ahead is the only one marked skipped, so that flag finds it without knowing
    // its clamped start.
    const auto ahead = std::stoll(lib.one("SELECT started_at FROM play_events WHERE skipped = 1"));
    EXPECT_GE(ahead, before + kDayMs);
    EXPECT_LE(ahead, now_ms() + kDayMs);
    EXPECT_EQ(lib.one("SELECT source_kind IS NULL FROM play_events WHERE skipped = 1"), "1");
}

// Restoring must be repeatable. The first run adds two likes, one rating and one override, and the
// second finds them all in place. Entries that can never be applied are counted again on each run.
TEST(BackupRestoreSections, TheSameBackupTwiceAddsNothingTheSecondTime) {
    RestoreLibrary lib;
    lib.tracks(3);
    auto doc = doc_with_tracks(3);
    doc.albums = {{"First", "Ann", std::nullopt}};
    doc.likes = {{LikeKind::Track, 0, std::nullopt, std::nullopt, 1},
                 {LikeKind::Album, std::nullopt, 0, std::nullopt, 1}};
    doc.ratings = {{1, 6, 1}, {0, 12, 1}};
    doc.overrides = {{2, "year", 2001, "user", 1}};
    doc.labels = {{"Mood", "blue", 0, {0, 1, 3}, {0}}};
    doc.folders = {{1, "Box", std::nullopt, false}};
    doc.playlists = {fixtures::playlist_entry("Mix", 1, {{0, 1}, {0, 2}, {3, 3}})};
    doc.history = {{0, 100, 1, false, false, false, std::nullopt}};
    const auto first = lib.restore(doc, fixtures::kAllRowSections);
    EXPECT_EQ(first.likes_added + first.ratings_added + first.overrides_added, 4u);
    const auto second = lib.restore(doc, fixtures::kAllRowSections);
    // Starts from an empty report and copies in only the two skip counters, so the comparison
    // fails if any added, created or merged counter of the second run is not zero.
    RestoreReport nothing;
    nothing.skipped_unmatched = second.skipped_unmatched;
    nothing.skipped_other = second.skipped_other;
    EXPECT_EQ(second, nothing);
    EXPECT_EQ(second.skipped_other, 1u) << "12 half stars";
    EXPECT_EQ(second.skipped_unmatched, 2u) << "the label's and the playlist's missing track";
    EXPECT_EQ(first.skipped_unmatched, 2u);
}

// Both entries name a track the library has and would be added if their sections were on, so the
// empty tables come from the flags and not from a failed match.
TEST(BackupRestoreSections, AllFlagsOffCommitsNothingAndCountsNothing) {
    RestoreLibrary lib;
    lib.tracks(1);
    auto doc = doc_with_tracks(1);
    doc.likes = {{LikeKind::Track, 0, std::nullopt, std::nullopt, 1}};
    doc.history = {{0, 100, 1, false, false, false, std::nullopt}};
    EXPECT_EQ(lib.restore(doc, {}), RestoreReport{});
    // The two counts are added in one query, so a single "0" proves both tables empty.
    EXPECT_EQ(
        lib.one("SELECT (SELECT COUNT(*) FROM favorites) + (SELECT COUNT(*) FROM play_events)"),
        "0");
}

}  // namespace
}  // namespace zuno::store::backup
