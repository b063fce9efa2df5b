// An artist's songs by name: present tracks with a main credit of an artist of that name
// (SQLite NOCASE: ASCII letters fold), in year, album, disc, track number and title order.
// The credited tracks' ids are read first, then their whole records in slices side by side on
// several connections over the same committed state, and the records are sorted here: reading
// and sorting the whole records in one statement cost most of the answer. SQLite's sort keeps
// rows with equal keys in the order they reach it, the ascending id order its statement reads
// them in, so the order here ends on the id and is the same. Each slice is sorted on the thread
// that read it, and the sorted slices are merged; the records stay where they were read.
#include <algorithm>
#include <span>
#include <thread>

#include "artists/artist_song_order.hpp"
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

// The tracks with a main credit of an artist of that name, each once.
std::expected<std::vector<std::int64_t>, sqlite::Error> credited_track_ids(
    sqlite::Connection& connection, const std::string& name) {
    static const std::string sql =
        "SELECT DISTINCT ta.track_id FROM track_artists ta JOIN artists ar ON ar.id = "
        "ta.artist_id\n"
        "WHERE ta.role = 'main' AND ar.name = ?1 COLLATE NOCASE";
    return sqlite::collect_rows(connection, sql, sqlite::column<std::int64_t>(0), name);
}

// A slice's keys in their order.
std::vector<artists::SongKey> sorted_keys(const std::vector<TrackRecordRow>& rows) {
    std::vector<artists::SongKey> keys;
    keys.reserve(rows.size());
    for (std::uint32_t at = 0; at < rows.size(); ++at)
        keys.push_back(artists::song_key(rows[at], at));
    std::sort(keys.begin(), keys.end(), &artists::song_before);
    return keys;
}

// The sorted slices merged, the first `out.size()` places of the order from the front, or (from
// the back) the last ones from the back: the order is total (it ends on the id), so the two ends
// merged apart meet without a gap or an overlap.
void merge_places(const std::vector<std::vector<artists::SongKey>>& sorted, bool from_back,
                  std::span<ArtistSongs::Place> out) {
    // Per slice, how many of its keys are taken from this end.
    std::vector<std::size_t> taken(sorted.size(), 0);
    const auto next = [&](std::size_t slice) -> const artists::SongKey& {
        const auto& keys = sorted[slice];
        return keys[from_back ? keys.size() - 1 - taken[slice] : taken[slice]];
    };
    for (std::size_t filled = 0; filled < out.size(); ++filled) {
        std::size_t best = sorted.size();
        for (std::size_t slice = 0; slice < sorted.size(); ++slice) {
            if (taken[slice] == sorted[slice].size())
                continue;
            if (best == sorted.size() ||
                (from_back ? artists::song_before(next(best), next(slice))
                           : artists::song_before(next(slice), next(best))))
                best = slice;
        }
        out[from_back ? out.size() - 1 - filled : filled] = {static_cast<std::uint32_t>(best),
                                                             next(best).at};
        ++taken[best];
    }
}

// The whole order: with enough songs its two halves are merged side by side.
std::vector<ArtistSongs::Place> merged_places(
    const std::vector<std::vector<artists::SongKey>>& sorted) {
    std::size_t count = 0;
    for (const auto& keys : sorted)
        count += keys.size();
    std::vector<ArtistSongs::Place> order(count);
    const std::span<ArtistSongs::Place> all(order);
    if (count < kSongsMergedInHalves) {
        merge_places(sorted, false, all);
        return order;
    }
    const std::size_t front = count / 2;
    {
        std::jthread back([&] {
            domain::set_current_thread_name("zuno-store-read");
            merge_places(sorted, true, all.subspan(front));
        });
        merge_places(sorted, false, all.first(front));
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
    std::vector<std::vector<artists::SongKey>> sorted(sliced.size());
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
                auto& records = sliced[slice];
                records = std::move(*rows);
                auto& keys = sorted[slice];
                keys = sorted_keys(records);
                if (!on_slice)
                    return {};
                std::vector<std::uint32_t> order;
                order.reserve(keys.size());
                for (const auto& key : keys)
                    order.push_back(key.at);
                on_slice(slice, records, order);
                // The keys' texts are read again where the records hold them now.
                for (auto& key : keys) {
                    key.album = records[key.at].album;
                    key.title = records[key.at].title;
                }
                return {};
            });
    }
    const auto side = ops::free_side_connections(store, parts.size() - 1);
    if (auto read = sqlite::read_side_by_side(**lease, side.connections, parts); !read)
        return std::unexpected(ops::failed(kSongsByNameCode, read.error()));
    if (auto ended = transaction->commit(); !ended)
        return std::unexpected(ops::failed(kSongsByNameCode, ended.error()));

    songs.order = merged_places(sorted);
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
