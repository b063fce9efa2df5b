// Metadata edits on a real database: the override rows' life cycle, the field writers, the album
// regroup an edit causes, and the rows a rescan skips.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "library_fixture.hpp"
#include "overrides/override_store.hpp"
#include "zuno/store/save_tracks.hpp"

namespace zuno::store {
namespace {

using overrides::EditBatch;
using overrides::FieldEdit;
using overrides::OverrideSource;
using testing::exec;
using testing::one;
using testing::rows;

// Fixture for tests that edit tracks and then read the stored rows back with plain SQL. The row
// helpers join columns with '|' into one string, so a single comparison covers a whole row. NULL
// is spelled out through COALESCE because in SQLite one NULL operand makes the whole joined string
// NULL.
class MetadataEdits : public testing::LibraryDatabase {
  protected:
    // Saves a scanned file and gives its id.
    std::int64_t save(const std::string& name, const std::string& album,
                      std::vector<std::string> genres = {"Rock", "Pop"}) {
        // The tag values are built from the file name: "a.flac" gets the title "Title of a.flac"
        // and the sort title "Sort of a.flac", which the expected strings below rely on. Saving
        // the same name a second time uses the same path again and so acts as a rescan.
        ScannedTrack s;
        s.root_id = 1;
        s.rel_path = name;
        s.track.path = "/m/" + name;
        s.track.title = "Title of " + name;
        s.track.artist = "Band";
        s.track.album = album;
        s.track.year = 2001;
        s.track.extras->genres = std::move(genres);
        s.track.extras->sort_title = "Sort of " + name;
        EXPECT_TRUE(save_track(store_, s));
        // The id is looked up by path, since the result of save_track is only tested for success
        // here.
        return std::stoll(one(db(), "SELECT id FROM tracks WHERE path = '/m/" + name + "'"));
    }

    // Makes one edit in a batch of its own and regroups at once. The result is true only if the
    // call succeeded and reported a change, so false covers both "nothing to do" and a failure,
    // and a failure is also reported by the EXPECT below. A test that must edit several tracks
    // before the regroup has to build its own batch.
    bool set(std::int64_t track, OverrideField field, OverrideValue value,
             OverrideSource source = OverrideSource::User, std::int64_t now = 100) {
        sqlite::StatementCache statements(db());
        EditBatch batch;
        const std::vector<std::pair<OverrideField, OverrideValue>> values = {
            {field, std::move(value)}};
        // The edit comes first because it fills the batch that the regroup then works through.
        auto changed =
            overrides::set_metadata_override(statements, batch, track, values, source, now);
        EXPECT_TRUE(changed) << (changed ? "" : changed.error().text());
        EXPECT_TRUE(overrides::regroup_edited_album(statements, batch));
        return changed && *changed;
    }

    // Gives the first override row without any ordering, so it suits tracks with at most one
    // edited field. The value columns hold JSON text, which is why an edited title shows up in
    // quotes.
    std::string override_row(std::int64_t track) {
        auto all = rows(db(),
                        "SELECT field || '|' || value || '|' || tag_value || '|' || "
                        "COALESCE(tag_aux, 'NULL') || '|' || source || '|' || updated_at "
                        "FROM metadata_overrides WHERE track_id = " +
                            std::to_string(track));
        return all.empty() ? "none" : all.front();
    }
    std::string title_row(std::int64_t track) {
        return one(db(),
                   "SELECT title || '|' || COALESCE(sort_title, 'NULL') FROM tracks WHERE "
                   "id = " +
                       std::to_string(track));
    }
};

// Follows one title through its states: no row, a first edit, a new source for the same value, a
// second edit, and back to the file's value. Each step starts from the row the step before it
// left, so the order matters.
TEST_F(MetadataEdits, TheLifeOfATitleEdit) {
    const auto t = save("a.flac", "Record");
    EXPECT_FALSE(set(t, OverrideField::Title, OverrideText{"Title of a.flac"}))
        << "the file's value without an edit writes nothing";
    EXPECT_EQ(override_row(t), "none");

    EXPECT_TRUE(set(t, OverrideField::Title, OverrideText{"New"}));
    // The row keeps what is needed to undo the edit: tag_value holds the file's title and tag_aux
    // its sort title. The track itself loses the sort title while the edit stands, so this row is
    // where it is kept.
    EXPECT_EQ(override_row(t), "title|\"New\"|\"Title of a.flac\"|Sort of a.flac|user|100");
    EXPECT_EQ(title_row(t), "New|NULL") << "an edited title has no sort title";

    // Nothing changes in the track, so the call reports false even though the source is rewritten.
    // The time stays 100 although this call passes 200.
    EXPECT_FALSE(
        set(t, OverrideField::Title, OverrideText{"New"}, OverrideSource::Musicbrainz, 200));
    EXPECT_EQ(override_row(t), "title|\"New\"|\"Title of a.flac\"|Sort of a.flac|musicbrainz|100")
        << "the same value only re-labels the source";

    // Titles are compared exactly, so "new" over "New" is a real edit with a new time. The stored
    // file value must still be the one from the tag, not the previous edit.
    EXPECT_TRUE(set(t, OverrideField::Title, OverrideText{"new"}, OverrideSource::User, 300));
    EXPECT_EQ(override_row(t), "title|\"new\"|\"Title of a.flac\"|Sort of a.flac|user|300")
        << "letter case matters for titles";

    // Giving the file's own value ends the edit: the row is deleted and the sort title returns to
    // the track.
    EXPECT_TRUE(set(t, OverrideField::Title, OverrideText{"Title of a.flac"}));
    EXPECT_EQ(override_row(t), "none");
    EXPECT_EQ(title_row(t), "Title of a.flac|Sort of a.flac") << "the file's sort title is back";

    // An unknown track is no error. The call succeeds and reports no change, otherwise the EXPECT
    // inside the helper would fail.
    EXPECT_FALSE(set(999, OverrideField::Title, OverrideText{"x"})) << "no such track";
}

// Checks when a given value equals the file's and so needs no override. The comparison depends on
// the field: here album text ignores case, and genres ignore both case and order, so {"pop",
// "ROCK"} equals {"Rock", "Pop"}.
TEST_F(MetadataEdits, WhatCountsAsTheFilesValue) {
    const auto t = save("a.flac", "Record", {"Rock", "Pop"});
    struct Row {
        OverrideField field;
        OverrideValue value;
        bool edit;
        const char* reason;
    };
    const std::vector<Row> cases = {
        {OverrideField::Album, OverrideText{"RECORD"}, false, "album case is ignored"},
        {OverrideField::Genres, OverrideList{{"pop", "ROCK"}}, false, "genres are a set"},
        {OverrideField::Year, OverrideNumber{2001}, false, "the same year"},
        {OverrideField::Genres, OverrideList{{"Jazz"}}, true, "another genre"},
    };
    // The cases run in turn on the same track. The one real edit is last, so the cases before it
    // see an unedited track.
    for (const auto& c : cases) {
        EXPECT_EQ(set(t, c.field, c.value), c.edit) << c.reason;
    }
    EXPECT_EQ(one(db(), "SELECT genre_text FROM tracks WHERE id = " + std::to_string(t)), "Jazz");
}

// Calls the field writer directly instead of going through set_metadata_override, to see what each
// kind of value does to the track's columns and link rows and which fields put the track in line
// for a regroup.
TEST_F(MetadataEdits, FieldWriters) {
    const auto t = save("a.flac", "Record");
    sqlite::StatementCache statements(db());
    EditBatch batch;
    // One call mixes good and bad input: a list with a repeated artist, an empty list, a number
    // for a text field and a plain number. The mismatched value must not stop the ones around it.
    const std::vector<FieldEdit> edits = {
        {std::nullopt, OverrideList{{"Duo", "DUO"}}, OverrideField::Artists},
        {std::nullopt, OverrideList{}, OverrideField::Genres},
        {std::nullopt, OverrideNumber{5}, OverrideField::Title},
        {std::nullopt, OverrideNumber{7}, OverrideField::TrackNo},
    };
    ASSERT_TRUE(overrides::apply_track_field_edit(statements, batch, t, edits));
    EXPECT_EQ(rows(db(),
                   "SELECT a.name || ':' || ta.position FROM track_artists ta JOIN artists "
                   "a ON a.id = ta.artist_id WHERE ta.role = 'main'"),
              (std::vector<std::string>{"Duo:0"}))
        << "names alike but for case make one row";
    // An empty genre list clears both places that hold genres: the link rows go and genre_text
    // becomes NULL.
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM track_genres"), "0");
    EXPECT_EQ(one(db(),
                  "SELECT COALESCE(genre_text, 'NULL') || '|' || title || '|' || track_no "
                  "FROM tracks"),
              "NULL|Title of a.flac|7")
        << "a number given for the title is skipped";
    // This has to be an ASSERT, because at(t) on the next line throws if the track has no entry.
    ASSERT_EQ(batch.pending_tracks, std::vector<std::int64_t>{t}) << "artists move albums";
    EXPECT_EQ(batch.pending_albums.at(t).album_title, "Record");

    // A fresh batch, so that the track left pending by the artist edit above cannot hide the
    // result.
    EditBatch numbers;
    const std::vector<FieldEdit> track_no = {
        {std::nullopt, OverrideNumber{3}, OverrideField::TrackNo}};
    ASSERT_TRUE(overrides::apply_track_field_edit(statements, numbers, t, track_no));
    EXPECT_TRUE(numbers.pending_tracks.empty()) << "a track number never regroups";
    const std::vector<FieldEdit> bad_album = {
        {std::nullopt, OverrideNumber{3}, OverrideField::Album}};
    ASSERT_TRUE(overrides::apply_track_field_edit(statements, numbers, t, bad_album));
    // The track becomes pending because of the field that was named, whether or not its value
    // could be written.
    EXPECT_EQ(numbers.pending_tracks.size(), 1u) << "a skipped album value still regroups";
}

// Covers both outcomes for an album's like: it follows when all tracks leave for the new album,
// and stays when one track remains behind.
TEST_F(MetadataEdits, RenamingAWholeAlbumCarriesItsUserDataOver) {
    const auto a = save("a.flac", "Old");
    const auto b = save("b.flac", "Old");
    const std::string old_album =
        one(db(), "SELECT album_id FROM tracks WHERE id = " + std::to_string(a));
    exec(db(), "INSERT INTO favorites (entity, entity_id, created_at) VALUES ('album', " +
                   old_album + ", 7)");
    sqlite::StatementCache statements(db());
    EditBatch batch;
    // Both tracks are edited in one batch before the regroup. Regrouping after the first edit
    // would find b.flac still in the old album, which is the situation tested at the end.
    for (auto t : {a, b}) {
        const std::vector<std::pair<OverrideField, OverrideValue>> values = {
            {OverrideField::Album, OverrideText{"New"}}};
        ASSERT_TRUE(overrides::set_metadata_override(statements, batch, t, values,
                                                     OverrideSource::User, 1));
    }
    ASSERT_TRUE(overrides::regroup_edited_album(statements, batch));
    EXPECT_EQ(one(db(), "SELECT COUNT(DISTINCT album_id) FROM tracks"), "1");
    const std::string new_album = one(db(), "SELECT album_id FROM tracks LIMIT 1");
    EXPECT_NE(new_album, old_album);
    EXPECT_EQ(one(db(), "SELECT title FROM albums WHERE id = " + new_album), "New");
    // Only the entity id changes; the time 7 must survive, so the like may not be recreated with a
    // new time.
    EXPECT_EQ(one(db(), "SELECT entity_id || '|' || created_at FROM favorites"), new_album + "|7")
        << "the like moved with its time";
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM albums WHERE id = " + old_album), "1")
        << "the old album row stays, empty";

    // Now only c.flac moves, while d.flac stays in "Third".
    const auto c = save("c.flac", "Third");
    save("d.flac", "Third");
    const std::string third =
        one(db(), "SELECT album_id FROM tracks WHERE id = " + std::to_string(c));
    exec(db(), "INSERT INTO favorites (entity, entity_id, created_at) VALUES ('album', " + third +
                   ", 9)");
    set(c, OverrideField::Album, OverrideText{"Elsewhere"});
    EXPECT_EQ(one(db(), "SELECT COUNT(*) FROM favorites WHERE entity_id = " + third), "1")
        << "an album that keeps a track keeps its like";
}

// Plants two override rows with unusable values and saves the file again. The rescan must succeed,
// fall back to the tag's values and leave the rows as they are.
TEST_F(MetadataEdits, RescanSkipsRowsItCannotRead) {
    const auto t = save("a.flac", "Record");
    // The two rows fail differently: 'not json' does not parse at all, while 1999.5 is valid JSON
    // but no whole number for a year.
    exec(db(),
         "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, "
         "updated_at) VALUES (" +
             std::to_string(t) + ", 'title', 'not json', '\"x\"', 'user', 1), (" +
             std::to_string(t) + ", 'year', '1999.5', '2001', 'user', 1)");
    save("a.flac", "Record");
    EXPECT_EQ(title_row(t), "Title of a.flac|Sort of a.flac") << "the tag's value stays";
    EXPECT_EQ(rows(db(),
                   "SELECT field || '|' || value || '|' || tag_value FROM "
                   "metadata_overrides ORDER BY field"),
              (std::vector<std::string>{"title|not json|\"x\"", "year|1999.5|2001"}))
        << "skipped rows are left unchanged";
    // Neither 1999 nor an empty year: the half-usable value is not rounded.
    EXPECT_EQ(one(db(), "SELECT year FROM tracks"), "2001");
}

// Compares the read of a whole track with the read of a single field, for a track without edits,
// one with edits of several kinds and one with an unreadable row. Both ways must agree on the
// current value, the file's value and the overridden flag.
TEST_F(MetadataEdits, ATracksFieldStatesReadAtOnceAreTheFieldByFieldOnes) {
    const auto plain = save("a.flac", "Record");
    // Saved without genres, so the genre edit below has an empty list as the file's value.
    const auto edited = save("b.flac", "Record", {});
    const auto unreadable = save("c.flac", "Other");
    set(edited, OverrideField::Title, OverrideText{"Edited"});
    set(edited, OverrideField::Artists, OverrideList{{"Duo", "Trio"}});
    set(edited, OverrideField::AlbumArtist, OverrideText{"Named Band"});
    set(edited, OverrideField::Year, OverrideNumber{std::nullopt});
    set(edited, OverrideField::Compilation, OverrideFlag{true});
    set(edited, OverrideField::Genres, OverrideList{{"Jazz"}});
    // A stored file value that does not read back counts as no override row.
    exec(db(),
         "INSERT INTO metadata_overrides (track_id, field, value, tag_value, source, "
         "updated_at) VALUES (" +
             std::to_string(unreadable) + ", 'disc_no', '3', 'not json', 'user', 1)");
    // Written straight to the track: disc_no takes the value the override names, as if it had been
    // applied, and track_no becomes NULL so that an empty number is compared too.
    exec(db(),
         "UPDATE tracks SET disc_no = 3, track_no = NULL WHERE id = " + std::to_string(unreadable));
    sqlite::StatementCache statements(db());
    for (const auto track : {plain, edited, unreadable}) {
        auto all = overrides::read_track_field_states(statements, track);
        // The outer check is for a successful read, the inner one for an existing track.
        ASSERT_TRUE(all && *all);
        // The field's enum number is also its index in the combined result, so the loop depends on
        // the enum's numbering from 0 to 8.
        for (std::size_t f = 0; f < 9; ++f) {
            const auto field = static_cast<OverrideField>(f);
            auto one_field = overrides::read_field_state(db(), track, field);
            ASSERT_TRUE(one_field);
            const auto& got = (**all)[f];
            EXPECT_TRUE(got.current == one_field->current) << track << " field " << f;
            EXPECT_TRUE(got.tag == one_field->tag) << track << " field " << f;
            EXPECT_EQ(got.overridden, one_field->overridden) << track << " field " << f;
        }
    }
    auto none = overrides::read_track_field_states(statements, 999);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value()) << "no such track";
}

// The values of one call are applied in order, each seeing what the one before it wrote. The
// second must therefore not take "First" for the file's title.
TEST_F(MetadataEdits, AFieldGivenTwiceInOneCallTakesItsLastValue) {
    const auto t = save("a.flac", "Record");
    sqlite::StatementCache statements(db());
    EditBatch batch;
    const std::vector<std::pair<OverrideField, OverrideValue>> values = {
        {OverrideField::Title, OverrideText{"First"}},
        {OverrideField::Title, OverrideText{"Second"}}};
    ASSERT_TRUE(
        overrides::set_metadata_override(statements, batch, t, values, OverrideSource::User, 100));
    ASSERT_TRUE(overrides::regroup_edited_album(statements, batch));
    EXPECT_EQ(override_row(t), "title|\"Second\"|\"Title of a.flac\"|Sort of a.flac|user|100")
        << "the second value keeps the file's value the first one stored";
    EXPECT_EQ(title_row(t), "Second|NULL");
}

}  // namespace
}  // namespace zuno::store
