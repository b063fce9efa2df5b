// The records of an artist's songs without a look-up per track of their album, album artist and
// credited artists: a whole record costs a few b-tree searches, and most of them found the same
// few albums and artists again for every song. The album, album artist and credits are filled as
// the record's statement fills them: the album's title (empty without an album row) and its
// artist's name (nothing without one), and the main credits' names joined by ", " in credit
// position and artist id order (credits without an artist row left out, empty without any).
#include "artists/artist_song_records.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lib/sqlite/rows.hpp"
#include "tracks/row_columns.hpp"

namespace zuno::store::artists {
namespace {

using R = TrackRecordRow;

// The record's columns of the track row itself; `album_id` follows them.
const std::array<tracks::RowColumn<R>, 18> kSongOwnColumns = {
    tracks::column<&R::id>("id"),
    tracks::column<&R::path>("path"),
    tracks::column<&R::title>("title"),
    tracks::column<&R::composer>("composer"),
    tracks::column<&R::genre>("genre"),
    tracks::column<&R::year>("year"),
    tracks::column<&R::track_no>("track_no"),
    tracks::column<&R::track_total>("track_total"),
    tracks::column<&R::disc_no>("disc_no"),
    tracks::column<&R::disc_total>("disc_total"),
    tracks::column<&R::comment>("comment"),
    tracks::column<&R::duration_ms>("duration_ms"),
    tracks::column<&R::cover_hash>("cover_hash"),
    tracks::column<&R::added_at_ms>("added_at_ms"),
    tracks::column<&R::mtime_ms>("mtime_ms"),
    tracks::column<&R::size_bytes>("size_bytes"),
    tracks::column<&R::missing_since_ms>("missing_since_ms"),
    tracks::column<&R::file_key>("file_key"),
};
// Counted from 0: the 18 columns above take places 0 to 17 in the SELECT, so `album_id` is at 18.
// This one is read by place, not by name, so a column added before it in the statement has to move
// this number as well.
constexpr int kSongAlbumIdColumn = 18;

// NOT INDEXED keeps SQLite from choosing a secondary index, such as one on a filtered column,
// while a lookup by rowid stays possible. The IN list acts as a set: an id given twice yields one
// row, and an id that is unknown, missing or on an offline root yields none, so the result can be
// shorter than the ids asked for.
constexpr std::string_view kSongRowsSql =
    "SELECT t.id AS id, t.path AS path, t.title AS title, t.composer AS composer,\n"
    " t.genre_text AS genre, t.year AS year, t.track_no AS track_no,\n"
    " t.track_total AS track_total, t.disc_no AS disc_no, t.disc_total AS disc_total,\n"
    " t.comment AS comment, t.duration_ms AS duration_ms,\n"
    " COALESCE(t.cover_hash, '') AS cover_hash, t.added_at AS added_at_ms,\n"
    " t.mtime_ms AS mtime_ms, t.size_bytes AS size_bytes,\n"
    " t.missing_since AS missing_since_ms, t.file_key AS file_key, t.album_id AS album_id\n"
    "FROM tracks t NOT INDEXED\n"
    "WHERE t.id IN (SELECT value FROM json_each(?1)) AND t.missing_since IS NULL AND "
    "t.root_offline = 0";

// The LEFT JOIN keeps an album that has no artist row; its name then comes back NULL and is read
// as an empty optional. An inner join would lose the album's title too.
constexpr std::string_view kSongAlbumsSql =
    "SELECT al.id, al.title, aa.name FROM albums al\n"
    " LEFT JOIN artists aa ON aa.id = al.album_artist_id\n"
    "WHERE al.id IN (SELECT value FROM json_each(?1))";

// Without ORDER BY, since `fill_artists` sorts the credits itself before it groups them by track.
constexpr std::string_view kSongCreditsSql =
    "SELECT ta.track_id, ta.position, ta.artist_id FROM track_artists ta\n"
    "WHERE ta.track_id IN (SELECT value FROM json_each(?1)) AND ta.role = 'main'";

constexpr std::string_view kSongArtistNamesSql =
    "SELECT id, name FROM artists WHERE id IN (SELECT value FROM json_each(?1))";

// Values by id, sorted by it once filled.
template <class Value>
class ById {
  public:
    void add(std::int64_t id, Value value) { entries_.emplace_back(id, std::move(value)); }
    void sort() {
        std::sort(entries_.begin(), entries_.end(),
                  [](const auto& left, const auto& right) { return left.first < right.first; });
    }
    // A binary search, so `sort` has to run after the last `add` and before the first `find`.
    // Gives null for an id that was not added; the pointer refers into the vector and does not
    // outlive a later `add` or `sort`.
    const Value* find(std::int64_t id) const {
        const auto at =
            std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const auto& entry, std::int64_t key) { return entry.first < key; });
        return at != entries_.end() && at->first == id ? &at->second : nullptr;
    }

  private:
    std::vector<std::pair<std::int64_t, Value>> entries_;
};

// The ids each once, ascending.
std::vector<std::int64_t> distinct_ids(std::vector<std::int64_t> ids) {
    // `std::unique` drops only neighbouring duplicates, hence the sort first: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

struct SongAlbum {
    std::string title;
    std::optional<std::string> artist;
};

struct SongCredit {
    std::int64_t track_id = 0;
    std::int64_t position = 0;
    std::int64_t artist_id = 0;
};

// `of` runs parallel to `rows`: `of[i]` is the album id of `rows[i]`, or nothing when the track
// has no album. Both must have the same length and order.
std::expected<void, sqlite::Error> fill_albums(sqlite::Connection& connection,
                                               std::vector<TrackRecordRow>& rows,
                                               const std::vector<std::optional<std::int64_t>>& of) {
    std::vector<std::int64_t> wanted;
    for (const auto& album_id : of) {
        if (album_id)
            wanted.push_back(*album_id);
    }
    wanted = distinct_ids(std::move(wanted));
    // With no album id at all the query is skipped, and the rows keep the album fields they came
    // with.
    if (wanted.empty())
        return {};
    ById<SongAlbum> albums;
    auto read = sqlite::visit_rows(
        connection, kSongAlbumsSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            auto title = row.text_at(1);
            auto artist = row.optional_text_at(2);
            if (!id)
                return std::unexpected(id.error());
            if (!title)
                return std::unexpected(title.error());
            if (!artist)
                return std::unexpected(artist.error());
            albums.add(*id, {std::move(*title), std::move(*artist)});
            return {};
        },
        ids_json_array(wanted));
    if (!read)
        return std::unexpected(read.error());
    albums.sort();
    for (std::size_t at = 0; at < rows.size(); ++at) {
        if (!of[at])
            continue;
        // An album id without an album row finds nothing and leaves the row's fields alone. The
        // values are copied, not moved, because later rows may share the same album.
        if (const auto* album = albums.find(*of[at])) {
            rows[at].album = album->title;
            rows[at].album_artist = album->artist;
        }
    }
    return {};
}

// Names are appended to each row's `artist`, so it has to be empty on entry. That holds because
// the column table above does not decode an artist; a second call on the same rows would join the
// names twice.
std::expected<void, sqlite::Error> fill_artists(sqlite::Connection& connection,
                                                std::vector<TrackRecordRow>& rows) {
    std::vector<std::int64_t> track_ids;
    track_ids.reserve(rows.size());
    for (const auto& row : rows)
        track_ids.push_back(row.id);
    auto credits = sqlite::collect_rows(
        connection, kSongCreditsSql,
        [](const sqlite::Statement& row) -> std::expected<SongCredit, sqlite::Error> {
            auto track_id = row.int64_at(0);
            auto position = row.int64_at(1);
            auto artist_id = row.int64_at(2);
            if (!track_id)
                return std::unexpected(track_id.error());
            if (!position)
                return std::unexpected(position.error());
            if (!artist_id)
                return std::unexpected(artist_id.error());
            return SongCredit{*track_id, *position, *artist_id};
        },
        ids_json_array(track_ids));
    if (!credits)
        return std::unexpected(credits.error());
    if (credits->empty())
        return {};

    // One entry per credit, so an artist credited on forty songs is here forty times until
    // `distinct_ids` reduces it to one lookup.
    std::vector<std::int64_t> artist_ids;
    artist_ids.reserve(credits->size());
    for (const auto& credit : *credits)
        artist_ids.push_back(credit.artist_id);
    ById<std::string> names;
    auto read = sqlite::visit_rows(
        connection, kSongArtistNamesSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            auto name = row.text_at(1);
            if (!id)
                return std::unexpected(id.error());
            if (!name)
                return std::unexpected(name.error());
            names.add(*id, std::move(*name));
            return {};
        },
        ids_json_array(distinct_ids(std::move(artist_ids))));
    if (!read)
        return std::unexpected(read.error());
    names.sort();

    // Brings a track's credits next to each other, which the grouping loop below depends on, and
    // puts them in the order in which their names are joined. Credits (track 8, position 0), (5,
    // 1), (5, 0) become (5, 0), (5, 1), (8, 0). The artist id settles equal positions, so the
    // joined text does not vary with the order SQLite returned the rows in.
    std::sort(credits->begin(), credits->end(),
              [](const SongCredit& left, const SongCredit& right) {
                  if (left.track_id != right.track_id)
                      return left.track_id < right.track_id;
                  if (left.position != right.position)
                      return left.position < right.position;
                  return left.artist_id < right.artist_id;
              });
    // Maps a track id to its place in `rows`, which are in no set order. Places stay valid since
    // `rows` is neither resized nor reordered here.
    ById<std::uint32_t> row_of;
    for (std::uint32_t at = 0; at < rows.size(); ++at)
        row_of.add(rows[at].id, at);
    row_of.sort();
    // Each pass handles one track's run of credits, from `first` up to but not including `end`.
    // With credits of tracks 5, 5, 8 the first pass covers 0 to 2 and the second 2 to 3. `end`
    // moves at least one step past `first`, so the loop ends.
    for (std::size_t first = 0; first < credits->size();) {
        const std::int64_t track_id = (*credits)[first].track_id;
        std::size_t end = first;
        while (end < credits->size() && (*credits)[end].track_id == track_id)
            ++end;
        if (const auto* at = row_of.find(track_id)) {
            // An empty name is a value of its own between separators, as group_concat has it.
            auto& artist = rows[*at].artist;
            // Set once a name has been written, even an empty one; testing `artist.empty()`
            // instead would lose a separator. Names "" and "X" give ", X". A credit whose artist
            // has no row is passed over before the separator is written, so "A", no row, "C" gives
            // "A, C".
            bool joined = false;
            for (std::size_t credit = first; credit < end; ++credit) {
                const auto* name = names.find((*credits)[credit].artist_id);
                if (name == nullptr)
                    continue;
                if (joined)
                    artist += ", ";
                joined = true;
                artist += *name;
            }
        }
        first = end;
    }
    return {};
}

}  // namespace

// Reads the track rows first, then fills in albums and artists from further statements. These need
// the caller's transaction to see one state; otherwise a change between them could pair a track
// with later credits. A failure in any step discards the whole result.
std::expected<std::vector<TrackRecordRow>, sqlite::Error> present_song_records(
    sqlite::Connection& connection, std::span<const std::int64_t> ids) {
    std::vector<TrackRecordRow> rows;
    std::vector<std::optional<std::int64_t>> album_of;
    rows.reserve(ids.size());
    album_of.reserve(ids.size());
    // Made from the first row and kept for the rest, so the column names are looked up once.
    std::optional<tracks::RowDecoder<R, kSongOwnColumns.size()>> decoder;
    auto read = sqlite::visit_rows(
        connection, kSongRowsSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            if (!decoder) {
                auto made = tracks::RowDecoder<R, kSongOwnColumns.size()>::of(row, kSongOwnColumns);
                if (!made)
                    return std::unexpected(made.error());
                decoder.emplace(std::move(*made));
            }
            auto record = decoder->decode(row);
            if (!record)
                return std::unexpected(record.error());
            auto album_id = row.optional_int64_at(kSongAlbumIdColumn);
            if (!album_id)
                return std::unexpected(album_id.error());
            // Both vectors grow together, and only after the record and its album id have decoded,
            // which keeps `album_of[i]` belonging to `rows[i]` for `fill_albums`.
            rows.push_back(std::move(*record));
            album_of.push_back(*album_id);
            return {};
        },
        ids_json_array(ids));
    if (!read)
        return std::unexpected(read.error());
    // No ids, or none of a present track, is an empty result rather than an error, and the further
    // statements are not run.
    if (rows.empty())
        return rows;
    if (auto filled = fill_albums(connection, rows, album_of); !filled)
        return std::unexpected(filled.error());
    if (auto filled = fill_artists(connection, rows); !filled)
        return std::unexpected(filled.error());
    return rows;
}

}  // namespace zuno::store::artists
