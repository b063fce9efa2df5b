// An artist's songs by name: present tracks with a main credit of an artist of that name
// (SQLite NOCASE: ASCII letters fold), in year, album, disc, track number and title order.
// The credited tracks' ids are read first, then their whole records in slices side by side on
// several connections over the same committed state, and the records are sorted here: reading
// and sorting the whole records in one statement cost most of the answer. SQLite's sort keeps
// rows with equal keys in the order they reach it, the ascending id order its statement reads
// them in, so the order here ends on the id and is the same. Each slice is sorted on the thread
// that read it, and the sorted slices are merged; the records stay where they were read.
#include <algorithm>
#include <compare>
#include <span>
#include <thread>

#include "artists/artist_song_records.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/side_by_side_read.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "ops/side_connections.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kSongsByNameCode = "DB_FIND_TRACKS_BY_ARTIST_ORDERED_FAILED";
// Beside the reader pool's connection; and the fewest songs worth a slice of their own.
constexpr std::size_t kSongsByNameSideConnections = kArtistSongsSlicesMost - 1;
constexpr std::size_t kSongsPerSlice = 64;
// The fewest songs whose order is merged from both ends at once.
constexpr std::size_t kSongsMergedInHalves = 1024;

// The statement's order: NULL numbers first, the album (empty without one) and the title byte
// for byte (BINARY), then the id.
bool sorts_before(const TrackRecordRow& left, const TrackRecordRow& right) {
    // std::optional orders nothing before every value; std::string compares bytes unsigned.
    if (const auto order = left.year <=> right.year; order != 0)
        return order < 0;
    if (const int order = left.album.compare(right.album); order != 0)
        return order < 0;
    if (const auto order = left.disc_no <=> right.disc_no; order != 0)
        return order < 0;
    if (const auto order = left.track_no <=> right.track_no; order != 0)
        return order < 0;
    if (const int order = left.title.compare(right.title); order != 0)
        return order < 0;
    return left.id < right.id;
}

// The tracks with a main credit of an artist of that name, each once.
std::expected<std::vector<std::int64_t>, sqlite::Error> credited_track_ids(
    sqlite::Connection& connection, const std::string& name) {
    static const std::string sql =
        "SELECT DISTINCT ta.track_id FROM track_artists ta JOIN artists ar ON ar.id = "
        "ta.artist_id\n"
        "WHERE ta.role = 'main' AND ar.name = ?1 COLLATE NOCASE";
    return sqlite::collect_rows(connection, sql, sqlite::column<std::int64_t>(0), name);
}

// The places of a slice's records in their order.
std::vector<std::uint32_t> sorted_places(const std::vector<TrackRecordRow>& rows) {
    std::vector<std::uint32_t> places(rows.size());
    for (std::uint32_t at = 0; at < places.size(); ++at)
        places[at] = at;
    std::sort(places.begin(), places.end(), [&rows](std::uint32_t left, std::uint32_t right) {
        return sorts_before(rows[left], rows[right]);
    });
    return places;
}

// The sorted slices merged, the first `out.size()` places of the order from the front, or (from
// the back) the last ones from the back: the order is total (it ends on the id), so the two ends
// merged apart meet without a gap or an overlap.
void merge_places(const std::vector<std::vector<TrackRecordRow>>& slices,
                  const std::vector<std::vector<std::uint32_t>>& sorted, bool from_back,
                  std::span<ArtistSongs::Place> out) {
    // Per slice, how many of its places are taken from this end.
    std::vector<std::size_t> taken(sorted.size(), 0);
    const auto next = [&](std::size_t slice) {
        const auto& places = sorted[slice];
        return places[from_back ? places.size() - 1 - taken[slice] : taken[slice]];
    };
    for (std::size_t filled = 0; filled < out.size(); ++filled) {
        std::size_t best = sorted.size();
        for (std::size_t slice = 0; slice < sorted.size(); ++slice) {
            if (taken[slice] == sorted[slice].size())
                continue;
            if (best == sorted.size())
                best = slice;
            else if (const auto& row = slices[slice][next(slice)], &held = slices[best][next(best)];
                     from_back ? sorts_before(held, row) : sorts_before(row, held))
                best = slice;
        }
        const ArtistSongs::Place place{static_cast<std::uint32_t>(best), next(best)};
        out[from_back ? out.size() - 1 - filled : filled] = place;
        ++taken[best];
    }
}

// The whole order: with enough songs its two halves are merged side by side.
std::vector<ArtistSongs::Place> merged_places(
    const std::vector<std::vector<TrackRecordRow>>& slices,
    const std::vector<std::vector<std::uint32_t>>& sorted) {
    std::size_t count = 0;
    for (const auto& places : sorted)
        count += places.size();
    std::vector<ArtistSongs::Place> order(count);
    const std::span<ArtistSongs::Place> all(order);
    if (count < kSongsMergedInHalves) {
        merge_places(slices, sorted, false, all);
        return order;
    }
    const std::size_t front = count / 2;
    {
        std::jthread back([&] {
            domain::set_current_thread_name("zuno-store-read");
            merge_places(slices, sorted, true, all.subspan(front));
        });
        merge_places(slices, sorted, false, all.first(front));
    }
    return order;
}

}  // namespace

std::expected<ArtistSongs, StoreError> artist_songs_in_place(const Store& store,
                                                             const std::string& name,
                                                             const ArtistSongsSliceRead& on_slice) {
    auto lease = store.reader->acquire();
    if (!lease)
        return std::unexpected(ops::failed(kSongsByNameCode, lease.error()));
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Deferred);
    if (!transaction)
        return std::unexpected(ops::failed(kSongsByNameCode, transaction.error()));
    auto ids = credited_track_ids(**lease, name);
    if (!ids)
        return std::unexpected(ops::failed(kSongsByNameCode, ids.error()));

    if (ids->empty()) {
        if (auto ended = transaction->commit(); !ended)
            return std::unexpected(ops::failed(kSongsByNameCode, ended.error()));
        return ArtistSongs{};
    }

    const std::size_t slices =
        std::clamp<std::size_t>(ids->size() / kSongsPerSlice, 1, kSongsByNameSideConnections + 1);
    const std::size_t each = (ids->size() + slices - 1) / slices;
    ArtistSongs songs;
    auto& sliced = songs.slices;
    sliced.resize((ids->size() + each - 1) / each);
    std::vector<std::vector<std::uint32_t>> sorted(sliced.size());
    std::vector<sqlite::ReadPart> parts;
    for (std::size_t first = 0, slice = 0; first < ids->size(); first += each, ++slice) {
        const std::span<const std::int64_t> range(ids->data() + first,
                                                  std::min(each, ids->size() - first));
        parts.emplace_back(
            [&, range,
             slice](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
                auto rows = artists::present_song_records(connection, range);
                if (!rows)
                    return std::unexpected(rows.error());
                sliced[slice] = std::move(*rows);
                sorted[slice] = sorted_places(sliced[slice]);
                if (on_slice)
                    on_slice(slice, sliced[slice], sorted[slice]);
                return {};
            });
    }
    const auto side = ops::free_side_connections(store, parts.size() - 1);
    if (auto read = sqlite::read_side_by_side(**lease, side.connections, parts); !read)
        return std::unexpected(ops::failed(kSongsByNameCode, read.error()));
    if (auto ended = transaction->commit(); !ended)
        return std::unexpected(ops::failed(kSongsByNameCode, ended.error()));

    songs.order = merged_places(sliced, sorted);
    return songs;
}

std::expected<std::vector<TrackRecordRow>, StoreError> artist_tracks_ordered(
    const Store& store, const std::string& name) {
    auto songs = artist_songs_in_place(store, name);
    if (!songs)
        return std::unexpected(std::move(songs.error()));
    std::vector<TrackRecordRow> rows;
    rows.reserve(songs->size());
    for (std::size_t at = 0; at < songs->size(); ++at)
        rows.push_back(std::move(songs->at(at)));
    return rows;
}

}  // namespace zuno::store
