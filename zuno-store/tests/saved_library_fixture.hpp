/*
 * Builds a temporary library.db, saves batches of scanned tracks into it and reads the tables back
 * as text, so that two databases can be compared by equality. The constructor opens the store
 * once, closes its pools and goes on with one connection, which saving, reading and checking
 * share. That connection carries two temp tables that the index queries in the list below read, so
 * the whole list runs only on a connection prepared this way. Each save is a transaction of its
 * own.
 */
#pragma once
// A migrated library written through the save's own per-track step, and a picture of everything
// the save touches, for comparing two ways of reaching the same database.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/sqlite/transaction.hpp"
#include "store_test_support.hpp"
#include "tracks/track_upsert.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store::testing {

// What the save touches, without the columns that take the time of the save.
inline const std::vector<std::pair<std::string, std::string>> kPicture = {
    {"tracks",
     "SELECT id, root_id, path, rel_path, file_key, size_bytes, mtime_ms, title, sort_title, "
     "album_id, disc_no, disc_total, track_no, track_total, year, genre_text, composer, comment, "
     "duration_ms, cover_hash, dir, missing_since, root_offline, artist_text, album_title, "
     "lyrics_stamp, date_text, bpm, compilation, codec, container, bitrate_kbps, sample_rate_hz, "
     "bit_depth, channels, rg_track_gain_db, rg_track_peak, rg_album_gain_db, rg_album_peak, "
     "mb_recording_id, mb_track_id, mb_release_id, isrc, has_embedded_lyrics, cue_start_ms, "
     "cue_end_ms FROM tracks ORDER BY id"},
    {"albums",
     "SELECT id, title, album_artist_id, year, folder, sort_title, cover_hash, accent_color FROM "
     "albums ORDER BY id"},
    {"artists", "SELECT id, name, sort_name FROM artists ORDER BY id"},
    {"genres", "SELECT id, name FROM genres ORDER BY id"},
    {"track_artists",
     "SELECT track_id, artist_id, role, position FROM track_artists ORDER BY track_id, role, "
     "position, artist_id"},
    {"track_genres", "SELECT track_id, genre_id FROM track_genres ORDER BY track_id, genre_id"},
    {"lyrics", "SELECT track_id, source, kind, content FROM lyrics ORDER BY track_id, source"},
    {"covers", "SELECT hash, source, width, height, accent, accent_dark FROM covers ORDER BY hash"},
    {"tracks_fts",
     "SELECT rowid, title, artists, album, album_artist, genre, composer FROM tracks_fts ORDER BY "
     "rowid"},
    {"tracks_trigram", "SELECT rowid, text FROM tracks_trigram ORDER BY rowid"},
    {"fts index", "SELECT term, doc, col, offset FROM temp.fts_terms ORDER BY 1, 2, 3, 4"},
    {"trigram index", "SELECT term, doc, col, offset FROM temp.tri_terms ORDER BY 1, 2, 3, 4"},
    {"matches", "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH 'artists:b*' ORDER BY rowid"},
};

// The reference points into a constant with static storage, so it outlives the call. An unknown
// name throws, so a misspelt part can't pass for an empty result.
inline const std::string& query_of(std::string_view name) {
    for (const auto& [table, sql] : kPicture) {
        if (table == name)
            return sql;
    }
    throw std::logic_error("no such part of the picture");
}

// A library saved into one batch (one transaction, one set of kept statements) per call.
class SavedLibrary {
  public:
    SavedLibrary() {
        auto opened = open_store(folder_ / "library.db", {});
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        close_store_pools(opened->store);
        connection_.emplace(connect(folder_ / "library.db"));
        exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        // In instance mode fts5vocab gives one row per occurrence of a term, which exposes the
        // index itself and not just the stored columns. Temp tables belong to this connection
        // alone.
        exec(db(),
             "CREATE VIRTUAL TABLE temp.fts_terms USING fts5vocab(main, tracks_fts, instance);"
             "CREATE VIRTUAL TABLE temp.tri_terms USING fts5vocab(main, tracks_trigram, instance)");
    }

    sqlite::Connection& db() { return *connection_; }

    // The assertions return from this method only: after a failure the caller runs on, and
    // commit() has been skipped.
    void save(const std::vector<ScannedTrack>& batch) {
        std::vector<tracks::TrackUpsert> upserts;
        for (const auto& s : batch)
            upserts.push_back(tracks::to_track_upsert(s.root_id, s.rel_path, s.track));
        // The upserts are built beforehand, so the write lock that an immediate transaction takes
        // at once covers only the database work.
        auto transaction = sqlite::Transaction::begin(db(), sqlite::Transaction::Kind::Immediate);
        ASSERT_TRUE(transaction);
        {
            // The block ends the context's life before commit(). One context serves the whole
            // batch, and finish_track_saves gets that same one after the last upsert.
            tracks::SaveContext context(db());
            for (const auto& u : upserts) {
                auto saved = tracks::upsert_scanned_track(context, u);
                ASSERT_TRUE(saved) << saved.error().debug();
            }
            auto finished = tracks::finish_track_saves(context);
            ASSERT_TRUE(finished) << finished.error().debug();
        }
        ASSERT_TRUE(transaction->commit());
    }

    // Ids are part of the rows, so two databases match only if they also gave out the same ids.
    // Each query sorts its rows, which keeps scan order out of the comparison.
    std::map<std::string, std::vector<std::string>> picture() {
        std::map<std::string, std::vector<std::string>> out;
        for (const auto& [name, sql] : kPicture)
            out[name] = rows(db(), sql);
        return out;
    }

    // The texts kept by the triggers agree with what the current links give, and both full-text
    // indexes agree with their contents.
    void expect_derived_texts_follow_the_links(const std::string& when) {
        // group_concat over no rows is NULL, so COALESCE gives a track without main artists the
        // empty text.
        EXPECT_EQ(rows(db(), "SELECT id, artist_text FROM tracks ORDER BY id"),
                  rows(db(),
                       "SELECT t.id, COALESCE((SELECT group_concat(name, ', ') FROM (SELECT "
                       "a.name AS name FROM track_artists ta JOIN artists a ON a.id = "
                       "ta.artist_id WHERE ta.track_id = t.id AND ta.role = 'main' ORDER BY "
                       "ta.position, a.id)), '') FROM tracks t ORDER BY t.id"))
            << when;
        EXPECT_EQ(rows(db(), query_of("tracks_fts")),
                  rows(db(),
                       "SELECT id, title, artists, album, album_artist, genre, composer FROM "
                       "track_search_source ORDER BY id"))
            << when;
        // An empty part keeps its separator: title 'Song', no artists, album 'Record' and album
        // artist 'Gamma' give 'Song  Record Gamma' with two spaces.
        EXPECT_EQ(rows(db(), query_of("tracks_trigram")),
                  rows(db(),
                       "SELECT id, title || ' ' || artists || ' ' || album || ' ' || "
                       "album_artist FROM track_search_source ORDER BY id"))
            << when;
        for (const char* table : {"tracks_fts", "tracks_trigram"}) {
            // This is an FTS5 command and not a row: the column named like the table carries it.
            // FTS5 makes the statement fail when the check finds a mismatch.
            EXPECT_TRUE(db().exec(std::string("INSERT INTO ") + table + " (" + table +
                                  ", rank) VALUES ('integrity-check', 1)"))
                << table << ", " << when;
        }
    }

  private:
    // Declared before the connection, so it is destroyed after it and the database is closed
    // before the folder object goes.
    TempFolder folder_;
    std::optional<sqlite::Connection> connection_;
};

}  // namespace zuno::store::testing
