// A batch keeps its prepared statements and name look-ups for all its tracks; saving the tracks one
// per transaction prepares everything afresh. Both must give the same database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saved_library_fixture.hpp"

namespace zuno::store {
namespace {

using testing::one;
using testing::SavedLibrary;

ScannedTrack track(const std::string& rel_path, const std::string& artist, const std::string& album,
                   const std::string& genre) {
    ScannedTrack s;
    s.root_id = 1;
    s.rel_path = rel_path;
    s.track.path = "/m/" + rel_path;
    s.track.title = "Song of " + rel_path;
    s.track.artist = artist;
    s.track.album = album;
    s.track.genre = genre;
    s.track.year = 1999;
    s.track.mtime_ms = 5'000;
    return s;
}

// Tracks that take every branch of the grouping and the name look-ups, in an order where later
// tracks depend on what earlier ones of the batch wrote.
std::vector<ScannedTrack> varied_tracks() {
    std::vector<ScannedTrack> out;
    out.push_back(track("live/1.flac", "A", "Live", "Rock"));
    out.push_back(track("live/2.flac", "B", "Live", "rock"));  // converts "Live" to various
    out.push_back(track("ete/1.flac", "Écho", "Été", "Électro"));
    out.push_back(track("ete/2.flac", "écho", "ÉTÉ", "électro"));  // found through lowercasing
    out.push_back(track("misc/1.flac", "C", "", ""));              // the folder's untitled album
    out.push_back(track("misc/2.flac", "D", "", "Jazz"));
    auto sorted = track("sorted/1.flac", "The Eagles", "Hotel (Disc 1)", "Rock");
    sorted.track.extras->artist_sort = "Eagles, The";
    sorted.track.extras->album_sort = "Hotel";
    sorted.track.album_artist = "The Eagles";
    sorted.track.extras->album_artist_sort = "Eagles";
    out.push_back(sorted);
    auto second_disc = track("sorted/2.flac", "The Eagles", "Hotel (Disc 2)", "Rock");
    second_disc.track.extras->artist_sort = "Other sort";  // the first sort name stays
    second_disc.track.extras->featured = {"Guest", "guest"};
    out.push_back(second_disc);
    auto various = track("comp/1.flac", "E", "Hits", "Pop");
    various.track.extras->compilation = true;
    various.track.cover_hash = "c1.jpg";
    various.track.extras->cover =
        domain::CoverInfo{"c1.jpg", domain::CoverSource::Embedded, 300, 300, "#010101", "#020202"};
    various.track.lyrics = {{domain::LyricsSource::Sidecar, "[00:01.00]la la", 7}};
    various.track.extras->rating = 6;
    various.track.track_total = 10;
    various.track.disc_total = 1;
    various.track.comment = "a comment";
    auto& x = *various.track.extras;
    x.codec = "mp3";
    x.container = "mpeg";
    x.bitrate_kbps = 256;
    x.sample_rate_hz = 48'000;
    x.bit_depth = 16;
    x.channels = 2;
    x.rg_track_gain_db = -3.5;
    x.rg_track_peak = 0.5;
    x.rg_album_gain_db = -4.25;
    x.rg_album_peak = 0.75;
    x.mb_recording_id = "rec";
    x.mb_track_id = "trk";
    x.mb_release_id = "rel";
    x.isrc = "GBAAA9900001";
    x.bpm = 99.5;
    x.date_text = "1999-12-31";
    x.has_embedded_lyrics = true;
    out.push_back(various);
    auto va = track("comp/2.flac", "F", "Hits", "Pop");
    va.track.album_artist = "V/A";
    va.track.cover_hash = "c2.jpg";
    out.push_back(va);
    return out;
}

TEST(SaveTracksBatch, ABatchGivesTheDatabaseOfItsTracksSavedOneByOne) {
    const auto tracks = varied_tracks();
    SavedLibrary batched;
    SavedLibrary one_by_one;
    for (int scan = 0; scan < 2; ++scan) {
        SCOPED_TRACE(scan == 0 ? "first scan" : "rescan");
        batched.save(tracks);
        for (const auto& t : tracks)
            one_by_one.save({t});
        EXPECT_EQ(batched.picture(), one_by_one.picture());
        batched.expect_derived_texts_follow_the_links(scan == 0 ? "first scan" : "rescan");
    }
    // The fixture does what it means to: these are the branches the comparison went through.
    EXPECT_EQ(
        one(batched.db(),
            "SELECT group_concat(al.title || '/' || a.name, ', ') FROM (SELECT * FROM "
            "albums ORDER BY id) al JOIN artists a ON a.id = al.album_artist_id"),
        "Live/Various Artists, Été/Écho, /Various Artists, Hotel/The Eagles, Hits/Various Artists");
    EXPECT_EQ(one(batched.db(), "SELECT COUNT(*) FROM artists WHERE name IN ('Écho', 'écho')"),
              "1");
    EXPECT_EQ(one(batched.db(), "SELECT sort_name FROM artists WHERE name = 'The Eagles'"),
              "Eagles, The");
}

}  // namespace
}  // namespace zuno::store
