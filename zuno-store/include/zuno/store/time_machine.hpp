#pragma once
// The time machine's two reads of a period of the listening history: every play of it in start
// order, and the summary the database computes (distinct counts, the four top lists of ten and
// the discoveries). A play belongs to the period when `from_ms` <= started_at < `to_ms`; an
// absent bound is no bound. Only plays of tracks available now count (present, root online).
// Blocking calls on the reader pool; every failure is "DB_HISTORY_READ_FAILED".
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/store/store.hpp"

namespace zuno::store {

struct PeriodBounds {
    std::optional<std::int64_t> from_ms;  // inclusive
    std::optional<std::int64_t> to_ms;    // exclusive
};

struct PeriodPlayRow {
    std::int64_t started_at = 0;
    std::int64_t played_ms = 0;
    bool counted = false;
    bool operator==(const PeriodPlayRow&) const = default;
};

struct TopTrackRow {
    std::int64_t track_id = 0;
    std::int64_t plays = 0;      // counted plays
    std::int64_t listen_ms = 0;  // every play, as stored
    bool operator==(const TopTrackRow&) const = default;
};

struct TopArtistRow {
    std::int64_t artist_id = 0;
    std::string name;
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TopArtistRow&) const = default;
};

struct TopAlbumRow {
    std::int64_t album_id = 0;
    std::string title;
    std::string album_artist;
    std::string cover_hash;  // the album's, else the greatest of its played tracks', else ""
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TopAlbumRow&) const = default;
};

struct TopGenreRow {
    std::int64_t genre_id = 0;
    std::string name;
    std::int64_t plays = 0;
    std::int64_t listen_ms = 0;
    bool operator==(const TopGenreRow&) const = default;
};

struct DiscoveryRow {
    std::int64_t track_id = 0;
    std::int64_t first_played_at = 0;  // the track's first counted start in the period
    bool operator==(const DiscoveryRow&) const = default;
};

struct PeriodSummary {
    std::int64_t unique_tracks = 0;
    std::int64_t unique_albums = 0;
    std::int64_t unique_artists = 0;
    std::vector<TopTrackRow> top_tracks;  // at most 10 each
    std::vector<TopArtistRow> top_artists;
    std::vector<TopAlbumRow> top_albums;
    std::vector<TopGenreRow> top_genres;
    std::int64_t discovered = 0;
    std::vector<DiscoveryRow> discoveries;  // at most 10, latest first
    bool operator==(const PeriodSummary&) const = default;
};

struct PeriodRows {
    std::vector<PeriodPlayRow> plays;  // every play of the period, counted or not, by start
    PeriodSummary summary;
};

// A period's plays and summary from one read transaction: the plays are walked once, by
// `idx_play_events_started` with each track looked up by its key, and folded per track for the
// summary's statements. The first failure ends the read.
std::expected<PeriodRows, StoreError> read_period(const Store& store, PeriodBounds bounds);

}  // namespace zuno::store
