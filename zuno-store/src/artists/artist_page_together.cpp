// An artist's page read whole over one committed state: its statements side by side on several
// connections (sqlite::read_side_by_side), so that the page costs about its longest read rather
// than the sum of them.
#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>

#include "artists/artist_page_reads.hpp"
#include "index/current_snapshot.hpp"
#include "index/snapshot_pages.hpp"
#include "lib/sqlite/side_by_side_read.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "ops/side_connections.hpp"
#include "zuno/store/artist_store.hpp"

namespace zuno::store {
namespace {

// Beside the reader pool's connection: one for each statement read from the database but the
// first (the row and albums come from the catalogue index as a rule).
constexpr std::size_t kArtistPageSideConnections = 4;

// The reads in the page's order, which is also the order their failures are reported in.
// The ordered ids are read in two halves, each with a place of its own.
enum class PageRead : std::size_t { Row, Like, Top, Albums, AppearsOn, Ids, IdsSecondHalf, Count };

constexpr std::array<std::string_view, static_cast<std::size_t>(PageRead::Count)> kReadCodes = {
    "DB_LIST_ARTISTS_FAILED", "DB_LIST_ARTISTS_FAILED", "DB_FIND_TRACKS_FAILED",
    "DB_LIST_ALBUMS_FAILED",  "DB_LIST_ALBUMS_FAILED",  "DB_FIND_TRACKS_FAILED",
    "DB_FIND_TRACKS_FAILED"};

// The last failure of each read: a read given back by another connection and read again on the
// first clears its failure there. Each read writes only its own place.
using ReadFailures =
    std::array<std::optional<sqlite::Error>, static_cast<std::size_t>(PageRead::Count)>;

StoreError first_failure(const ReadFailures& failures, const sqlite::Error& fallback) {
    for (std::size_t i = 0; i < failures.size(); ++i)
        if (failures[i])
            return ops::failed(kReadCodes[i], *failures[i]);
    return ops::failed(kReadCodes[0], fallback);
}

}  // namespace

std::expected<ArtistPageReads, StoreError> artist_page_reads(const Store& store,
                                                             std::int64_t artist_id,
                                                             std::int64_t top_limit,
                                                             std::int64_t ids_limit) {
    ArtistPageReads page;
    const auto snapshot = index::current_snapshot(store);
    if (snapshot) {
        page.row = index::artist_card_from(*snapshot, artist_id);
        if (!page.row)
            return page;
        page.albums = index::artist_albums_from(*snapshot, artist_id);
    }

    const std::string_view first_code = kReadCodes[0];
    auto lease = store.reader->acquire();
    if (!lease)
        return std::unexpected(ops::failed(first_code, lease.error()));
    const auto side = ops::free_side_connections(store, kArtistPageSideConnections);
    auto transaction = sqlite::Transaction::begin(**lease, sqlite::Transaction::Kind::Deferred);
    if (!transaction)
        return std::unexpected(ops::failed(first_code, transaction.error()));

    // A read failing on the first connection is kept and the others go on, so that every read
    // is tried and the failure reported is the first in the page's order, as when they ran one
    // after another; one failing on another connection is given back and read again on the
    // first.
    ReadFailures failures;
    sqlite::Connection* const first = &**lease;
    const auto keep = [&failures, first](sqlite::Connection& connection, PageRead read,
                                         auto&& value,
                                         auto& into) -> std::expected<void, sqlite::Error> {
        auto& failure = failures[static_cast<std::size_t>(read)];
        if (!value) {
            failure = value.error();
            if (&connection == first)
                return {};
            return std::unexpected(value.error());
        }
        failure.reset();
        into = std::move(*value);
        return {};
    };
    // Longest first, so that the reads handed out last are short.
    std::vector<sqlite::ReadPart> parts;
    parts.emplace_back([&](sqlite::Connection& connection) {
        return keep(connection, PageRead::AppearsOn,
                    artists::read_appears_on(connection, artist_id), page.appears_on);
    });
    parts.emplace_back([&](sqlite::Connection& connection) {
        return keep(connection, PageRead::Top,
                    artists::read_top_tracks(connection, artist_id, top_limit), page.top_tracks);
    });
    // The ordered ids, the longest read, in two halves whose keys are sorted together after.
    std::array<std::vector<artists::SongOrderKey>, 2> id_keys;
    for (std::int64_t half = 0; half < 2; ++half)
        parts.emplace_back([&, half](sqlite::Connection& connection) {
            return keep(connection, half == 0 ? PageRead::Ids : PageRead::IdsSecondHalf,
                        artists::read_song_order_keys(connection, artist_id, half),
                        id_keys[static_cast<std::size_t>(half)]);
        });
    parts.emplace_back([&](sqlite::Connection& connection) {
        return keep(connection, PageRead::Like, artists::read_like_and_plays(connection, artist_id),
                    page.like);
    });
    if (!snapshot) {
        parts.emplace_back([&](sqlite::Connection& connection) {
            return keep(connection, PageRead::Row, artists::read_artist_row(connection, artist_id),
                        page.row);
        });
        parts.emplace_back([&](sqlite::Connection& connection) {
            return keep(connection, PageRead::Albums,
                        artists::read_artist_albums(connection, artist_id), page.albums);
        });
    }

    auto read = sqlite::read_side_by_side(**lease, side.connections, parts);
    if (!read)
        return std::unexpected(first_failure(failures, read.error()));
    const bool failed = std::ranges::any_of(failures, [](const auto& f) { return f.has_value(); });
    if (!failures[static_cast<std::size_t>(PageRead::Row)] && !page.row)
        return ArtistPageReads{};
    if (failed)
        return std::unexpected(first_failure(failures, sqlite::Error{}));
    auto& keys = id_keys[0];
    std::move(id_keys[1].begin(), id_keys[1].end(), std::back_inserter(keys));
    page.track_ids = artists::ids_in_discography_order(std::move(keys), ids_limit);
    if (auto ended = transaction->commit(); !ended)
        return std::unexpected(ops::failed(first_code, ended.error()));
    return page;
}

}  // namespace zuno::store
