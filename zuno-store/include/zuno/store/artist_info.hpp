#pragma once
// What the store keeps of an artist's online information: the stored profile (`artist_profile`),
// the user's hide mark (`artist_info_hidden`), the MusicBrainz id the library knows for the
// artist, and the one transaction that writes a looked-up profile with its picture's cover row.
//
// Reads fail with `Failed` "DB_ARTIST_INFO_READ_FAILED", writes with
// "DB_ARTIST_INFO_WRITE_FAILED". Times are milliseconds since 1970.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/store/store.hpp"

namespace zuno::store::artist_info {

inline constexpr std::string_view kArtistInfoReadFailed = "DB_ARTIST_INFO_READ_FAILED";
inline constexpr std::string_view kArtistInfoWriteFailed = "DB_ARTIST_INFO_WRITE_FAILED";

// The id of the artist: match ids (priority 2, by their count of accepted matches of tracks
// whose first main artist it is) before the artist's own id (priority 1), then the larger
// count, then the smaller id in byte order. The matches are reached from the artist's own
// credits (an index of `track_artists` by artist), then each track and its matches by their
// keys; the CROSS JOINs keep that order, which SQLite without statistics does not pick on its
// own (it would walk every accepted match of the library).
inline constexpr std::string_view kChooseArtistMbidSql =
    "SELECT mbid FROM (\n"
    "SELECT a.mb_artist_id AS mbid, 1 AS pri, 1 AS n\n"
    "FROM artists a\n"
    "WHERE a.id = ?1 AND a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> ''\n"
    "UNION ALL\n"
    "SELECT m.artist_mbid, 2, COUNT(*)\n"
    "FROM track_artists ta\n"
    "CROSS JOIN tracks t ON t.id = ta.track_id\n"
    "CROSS JOIN online_matches m ON m.entity = 'track' AND m.local_id = t.id\n"
    "WHERE ta.artist_id = ?1 AND ta.role = 'main' AND ta.position = 0\n"
    "AND m.status IN ('auto', 'confirmed')\n"
    "AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> ''\n"
    "GROUP BY m.artist_mbid\n"
    ") ORDER BY pri DESC, n DESC, mbid LIMIT 1";

// One `artist_profile` row, the artist id aside.
struct ArtistProfileRow {
    std::string mbid;
    std::string mb_name;
    std::optional<std::string> wikidata;
    std::optional<std::string> bio;
    std::optional<std::string> bio_lang;
    std::optional<std::string> bio_title;
    std::optional<std::string> photo_hash;
    std::optional<std::string> photo_file;
    std::optional<std::string> photo_credit;
    std::optional<std::string> photo_license;
    std::int64_t fetched_at = 0;
    bool operator==(const ArtistProfileRow&) const = default;
};

// The `covers` row of a stored picture.
struct ArtistPhotoCover {
    std::string hash;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::optional<std::string> accent;
    std::optional<std::string> accent_dark;
};

// "SELECT 1 FROM artists WHERE id = ?1".
std::expected<bool, StoreError> artist_exists(const Store& store, std::int64_t artist_id);

// The id by `kChooseArtistMbidSql`, or nothing.
std::expected<std::optional<std::string>, StoreError> choose_artist_mbid(const Store& store,
                                                                         std::int64_t artist_id);

// The artist's stored profile, or nothing.
std::expected<std::optional<ArtistProfileRow>, StoreError> read_artist_profile(
    const Store& store, std::int64_t artist_id);

// Whether the artist carries the hide mark.
std::expected<bool, StoreError> artist_info_hidden(const Store& store, std::int64_t artist_id);

// The hide mark set (kept when already set, with its first time) or removed.
std::expected<void, StoreError> set_artist_info_hidden(const Store& store, std::int64_t artist_id,
                                                       bool hidden, std::int64_t now_ms);

// One transaction: the artist check (false, with nothing written, when the artist is gone);
// the time from `now_ms`, taken after the check; the cover row of the picture when there is
// one (an existing hash keeps its source and creation time, the rest is replaced); the profile
// row of twelve columns, replacing a stored one whole, with `fetched_at` that time. The row's
// own `fetched_at` is ignored.
std::expected<bool, StoreError> write_artist_profile(const Store& store, std::int64_t artist_id,
                                                     const ArtistProfileRow& row,
                                                     const std::optional<ArtistPhotoCover>& cover,
                                                     const std::function<std::int64_t()>& now_ms);

}  // namespace zuno::store::artist_info
