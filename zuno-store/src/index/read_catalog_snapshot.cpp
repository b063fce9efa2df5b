#include "index/read_catalog_snapshot.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <thread>

#include "artists/artist_row_decode.hpp"
#include "catalog/album_row_sql.hpp"
#include "catalog/whole_list_reads.hpp"
#include "index/folder_levels.hpp"
#include "index/like_text.hpp"
#include "index/nocase_order.hpp"
#include "index/search_fields.hpp"
#include "index/search_tokens.hpp"
#include "index/smart_facts.hpp"
#include "index/track_keys.hpp"
#include "index/track_orders.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "lib/sqlite/wal_snapshot.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::store::index {
namespace {

// The album cards of the albums screen without a filter, by id, with the keys of its orders.
std::string album_cards_sql() {
    std::string sql(catalog::kAlbumRowColumns);
    sql +=
        ", COALESCE(aa.sort_name, aa.name) AS artist_key,\n"
        "COALESCE(al.sort_title, al.title) AS title_key,\n"
        "COALESCE(al.year, 0) AS year_key, MAX(t.added_at) AS added_key\n"
        "FROM albums al\n";
    sql += catalog::kAlbumArtistJoin;
    sql += catalog::kPresentTracksJoin;
    sql += "GROUP BY al.id\nORDER BY al.id";
    return sql;
}

// The counted plays of every song of each album, present or not.
constexpr std::string_view kAlbumPlaysSql =
    "SELECT pt.album_id, COALESCE(SUM(pe.counted), 0) FROM play_events pe\n"
    "JOIN tracks pt ON pt.id = pe.track_id WHERE pt.album_id IS NOT NULL\n"
    "GROUP BY pt.album_id";

constexpr std::string_view kLikedAtSql =
    "SELECT entity_id, created_at FROM favorites WHERE entity = ?1";

struct AlbumKeys {
    std::optional<std::string> artist;
    std::optional<std::string> title;
    std::int64_t year = 0;
    std::optional<std::int64_t> added;
};

// NULL first, as SQLite orders it.
int compare_text(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b)
        return static_cast<int>(a.has_value()) - static_cast<int>(b.has_value());
    return nocase_compare(*a, *b);
}

template <class T>
int compare_value(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class T>
int compare_value(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b)
        return static_cast<int>(a.has_value()) - static_cast<int>(b.has_value());
    return compare_value(*a, *b);
}

// Sorts the row positions by `compare` (negative: first before second).
template <class Compare>
CardOrder sorted_positions(std::size_t count, Compare compare) {
    CardOrder order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    return order;
}

std::expected<std::unordered_map<std::int64_t, std::int64_t>, sqlite::Error> read_liked_at(
    sqlite::Connection& connection, std::string_view entity) {
    std::unordered_map<std::int64_t, std::int64_t> liked;
    auto visited = sqlite::visit_rows(
        connection, kLikedAtSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            liked.emplace(std::get<0>(*values), std::get<1>(*values));
            return {};
        },
        std::string(entity));
    if (!visited)
        return std::unexpected(visited.error());
    return liked;
}

std::expected<AlbumCards, sqlite::Error> read_album_cards(sqlite::Connection& connection) {
    AlbumCards cards;
    std::vector<AlbumKeys> keys;
    auto visited = sqlite::visit_rows(
        connection, album_cards_sql(),
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto card = artists::album_row_from_db(row);
            if (!card)
                return std::unexpected(card.error());
            // The four keys follow the nine card columns.
            auto artist = sqlite::value_at<std::optional<std::string>>(row, 9);
            auto title = sqlite::value_at<std::optional<std::string>>(row, 10);
            auto year = sqlite::value_at<std::int64_t>(row, 11);
            auto added = sqlite::value_at<std::optional<std::int64_t>>(row, 12);
            if (!artist || !title || !year || !added)
                return std::unexpected(!artist  ? artist.error()
                                       : !title ? title.error()
                                       : !year  ? year.error()
                                                : added.error());
            cards.rows.push_back(std::move(*card));
            keys.push_back(AlbumKeys{std::move(*artist), std::move(*title), *year, *added});
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());

    const std::size_t count = cards.rows.size();
    std::unordered_map<std::int64_t, std::uint32_t> at;
    for (std::uint32_t i = 0; i < count; ++i)
        at.emplace(cards.rows[i].album_id, i);
    cards.folded_titles.reserve(count);
    cards.folded_artists.reserve(count);
    for (const auto& row : cards.rows) {
        cards.folded_titles.push_back(like_folded(row.album));
        cards.folded_artists.push_back(like_folded(row.artist));
    }
    cards.plays.assign(count, 0);
    auto plays =
        sqlite::visit_rows(connection, kAlbumPlaysSql,
                           [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                               auto values = sqlite::columns<std::int64_t, std::int64_t>()(row);
                               if (!values)
                                   return std::unexpected(values.error());
                               if (auto found = at.find(std::get<0>(*values)); found != at.end())
                                   cards.plays[found->second] = std::get<1>(*values);
                               return {};
                           });
    if (!plays)
        return std::unexpected(plays.error());
    auto liked = read_liked_at(connection, "album");
    if (!liked)
        return std::unexpected(liked.error());
    cards.liked_at.assign(count, std::nullopt);
    for (const auto& [id, created_at] : *liked)
        if (auto found = at.find(id); found != at.end())
            cards.liked_at[found->second] = created_at;

    const auto id = [&](std::uint32_t a, std::uint32_t b) {
        return compare_value(cards.rows[a].album_id, cards.rows[b].album_id);
    };
    const auto title = [&](std::uint32_t a, std::uint32_t b) {
        return compare_text(keys[a].title, keys[b].title);
    };
    const auto then = [](int first, auto next) { return first != 0 ? first : next(); };
    cards.by_title = sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
        return then(title(a, b), [&] { return id(a, b); });
    });
    cards.by_year = sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
        return then(compare_value(keys[a].year, keys[b].year),
                    [&] { return then(title(a, b), [&] { return id(a, b); }); });
    });
    cards.by_artist = sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
        return then(compare_text(keys[a].artist, keys[b].artist), [&] {
            return then(compare_value(keys[a].year, keys[b].year),
                        [&] { return then(title(a, b), [&] { return id(a, b); }); });
        });
    });
    cards.by_added = sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
        return then(compare_value(keys[a].added, keys[b].added), [&] { return id(a, b); });
    });
    cards.by_plays = sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
        return then(compare_value(cards.plays[a], cards.plays[b]),
                    [&] { return then(title(a, b), [&] { return id(a, b); }); });
    });
    // Descending plays keep the titles A to Z and only the ids turn round.
    cards.by_plays_desc = sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
        return then(compare_value(cards.plays[b], cards.plays[a]),
                    [&] { return then(title(a, b), [&] { return id(b, a); }); });
    });
    for (const auto position : sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
             return then(compare_value(cards.liked_at[a], cards.liked_at[b]),
                         [&] { return id(a, b); });
         }))
        if (cards.liked_at[position])
            cards.by_liked_at.push_back(position);
    return cards;
}

std::expected<ArtistCards, sqlite::Error> read_artist_cards(sqlite::Connection& connection) {
    ArtistCards cards;
    const std::string sql =
        artists_page_sql(domain::ArtistSortDto::Name, domain::SortDirDto::Asc, false);
    const std::optional<std::string> none;
    auto rows = sqlite::with_statement(connection, sql, &artists::collect_artist_rows, none,
                                       std::int64_t{-1}, std::int64_t{0}, none, none, none);
    if (!rows)
        return std::unexpected(rows.error());
    cards.rows = std::move(*rows);
    const std::size_t count = cards.rows.size();
    // The statement gave them in the name order.
    cards.by_name.resize(count);
    std::iota(cards.by_name.begin(), cards.by_name.end(), 0u);
    cards.folded_names.reserve(count);
    for (const auto& row : cards.rows)
        cards.folded_names.push_back(like_folded(row.artist));

    auto liked = read_liked_at(connection, "artist");
    if (!liked)
        return std::unexpected(liked.error());
    cards.liked_at.assign(count, std::nullopt);
    std::unordered_map<std::int64_t, std::uint32_t> at;
    for (std::uint32_t i = 0; i < count; ++i)
        at.emplace(cards.rows[i].artist_id, i);
    for (const auto& [id, created_at] : *liked)
        if (auto found = at.find(id); found != at.end())
            cards.liked_at[found->second] = created_at;

    const auto id = [&](std::uint32_t a, std::uint32_t b) {
        return compare_value(cards.rows[a].artist_id, cards.rows[b].artist_id);
    };
    cards.by_tracks = sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
        const int tracks = compare_value(cards.rows[a].track_count, cards.rows[b].track_count);
        return tracks != 0 ? tracks : id(a, b);
    });
    for (const auto position : sorted_positions(count, [&](std::uint32_t a, std::uint32_t b) {
             const int at_time = compare_value(cards.liked_at[a], cards.liked_at[b]);
             return at_time != 0 ? at_time : id(a, b);
         }))
        if (cards.liked_at[position])
            cards.by_liked_at.push_back(position);
    return cards;
}

std::string rediscover_cards_sql() {
    std::string sql(catalog::kAlbumRowColumns);
    sql +=
        ", SUM(s.play_count) AS plays_sum, MAX(s.last_played_at) AS last_played\n"
        "FROM albums al\n";
    sql += catalog::kAlbumArtistJoin;
    sql += catalog::kPresentTracksJoin;
    sql += "JOIN track_play_stats s ON s.track_id = t.id\nGROUP BY al.id";
    return sql;
}

std::expected<std::vector<RediscoverCard>, sqlite::Error> read_rediscover_cards(
    sqlite::Connection& connection) {
    std::vector<RediscoverCard> cards;
    auto visited =
        sqlite::visit_rows(connection, rediscover_cards_sql(),
                           [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                               auto card = artists::album_row_from_db(row);
                               if (!card)
                                   return std::unexpected(card.error());
                               auto plays = sqlite::value_at<std::optional<std::int64_t>>(row, 9);
                               if (!plays)
                                   return std::unexpected(plays.error());
                               auto last = sqlite::value_at<std::optional<std::int64_t>>(row, 10);
                               if (!last)
                                   return std::unexpected(last.error());
                               cards.push_back(RediscoverCard{std::move(*card), *plays, *last});
                               return {};
                           });
    if (!visited)
        return std::unexpected(visited.error());
    // Most plays first (an album without a total never passes the shelf's test), then the
    // longest unplayed (none first, as SQLite orders NULL), then the id.
    std::sort(cards.begin(), cards.end(), [](const RediscoverCard& a, const RediscoverCard& b) {
        if (const int plays = compare_value(b.plays, a.plays); plays != 0)
            return plays < 0;
        if (const int last = compare_value(a.last_played, b.last_played); last != 0)
            return last < 0;
        return a.row.album_id < b.row.album_id;
    });
    return cards;
}

constexpr std::string_view kCountedAlbumPlaysSql =
    "SELECT pt.album_id, pe.started_at FROM play_events pe JOIN tracks pt ON pt.id = pe.track_id\n"
    "WHERE pe.counted = 1 AND pt.album_id IS NOT NULL";

// The local "%m-%d" and "%Y" of a start time as SQLite's strftime(..., started_at / 1000,
// 'unixepoch', 'localtime') gives them. SQLite calls the C library's localtime_r on the whole
// seconds for the years 1970 to 2037 and maps other years first; those are left to SQLite's
// statement (nothing here).
std::optional<std::pair<std::string, std::string>> local_day_of(std::int64_t started_at) {
    const std::int64_t seconds = started_at / 1000;  // SQL's integer division truncates too
    // A day inside SQLite's bounds (1970-01-01 and 2038-01-18, 00:00 UTC) on either side, so
    // that no time zone moves a play across them.
    constexpr std::int64_t kFirst = 86'400;
    constexpr std::int64_t kLast = 2'147'385'600 - 86'400;
    if (seconds < kFirst || seconds > kLast)
        return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return std::nullopt;
    char day[32];
    char year[32];
    std::snprintf(day, sizeof day, "%02d-%02d", local.tm_mon + 1, local.tm_mday);
    std::snprintf(year, sizeof year, "%04d", local.tm_year + 1900);
    return std::pair<std::string, std::string>{day, year};
}

// Counted plays of songs with an album by their local day. Nothing when a play lies outside
// the years the C library's conversion is taken for: the on-this-day shelf then runs its
// statement.
std::expected<std::optional<std::unordered_map<std::string, std::vector<DatedPlay>>>, sqlite::Error>
read_plays_by_day(sqlite::Connection& connection) {
    std::unordered_map<std::string, std::vector<DatedPlay>> days;
    bool every_day_known = true;
    auto visited = sqlite::visit_rows(
        connection, kCountedAlbumPlaysSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            const auto [album, started] = *values;
            if (auto local = local_day_of(started))
                days[local->first].push_back(DatedPlay{album, started, std::move(local->second)});
            else
                every_day_known = false;
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    if (!every_day_known)
        return std::nullopt;
    return days;
}

// What the parts read into: the snapshot, and the search tokens still being built from rows
// already read (finished once every part is read).
struct ReadTargets {
    CatalogSnapshot& snapshot;
    std::optional<SearchTokensBuild> search;
    const std::function<void(const AlbumCards&)>* albums_read = nullptr;
};

// One part of the read: it reads on the connection it is given and keeps what it read in its
// own members of the targets, so parts on different connections never touch the same member.
struct Part {
    std::string_view name;
    std::expected<void, sqlite::Error> (*read)(sqlite::Connection&, ReadTargets&);
};

template <auto Read, auto Member>
std::expected<void, sqlite::Error> read_into(sqlite::Connection& connection, ReadTargets& targets) {
    auto value = Read(connection);
    if (!value)
        return std::unexpected(value.error());
    targets.snapshot.*Member = std::move(*value);
    return {};
}

// The album cards, handed on at once: the albums screen can answer from them before the rest.
std::expected<void, sqlite::Error> read_albums(sqlite::Connection& connection,
                                               ReadTargets& targets) {
    auto read = read_into<&read_album_cards, &CatalogSnapshot::albums>(connection, targets);
    if (read && targets.albums_read != nullptr && *targets.albums_read)
        (*targets.albums_read)(targets.snapshot.albums);
    return read;
}

std::expected<void, sqlite::Error> start_search_tokens(sqlite::Connection& connection,
                                                       ReadTargets& targets) {
    auto build = SearchTokensBuild::start(connection);
    if (!build)
        return std::unexpected(build.error());
    targets.search.emplace(std::move(*build));
    return {};
}

// Longest first (as measured on a 100,000-track library), so that the parts handed out last
// are short and the connections finish close together. The search part only reads its rows on
// the connection; it goes first since its build, on threads of its own, is the longest. The
// albums go second, out of that order, so that they are handed on early.
constexpr Part kParts[] = {
    {"search", &start_search_tokens},
    {"albums", &read_albums},
    {"artists", &read_into<&read_artist_cards, &CatalogSnapshot::artists>},
    {"smart_facts", &read_into<&read_smart_facts, &CatalogSnapshot::smart_facts>},
    {"search_fields", &read_into<&read_search_fields, &CatalogSnapshot::search_fields>},
    {"folders", &read_into<&read_folder_levels, &CatalogSnapshot::folders>},
    {"genres", &read_into<&catalog::read_genres, &CatalogSnapshot::genres>},
    {"plays_by_day", &read_into<&read_plays_by_day, &CatalogSnapshot::plays_by_day>},
    {"track_keys", &read_into<&read_track_keys, &CatalogSnapshot::track_keys>},
    {"rediscover", &read_into<&read_rediscover_cards, &CatalogSnapshot::rediscover>},
    {"years", &read_into<&catalog::read_years, &CatalogSnapshot::years>},
    {"track_orders", &read_into<&read_track_orders, &CatalogSnapshot::tracks>},
    {"totals", &read_into<&catalog::read_library_totals, &CatalogSnapshot::totals>},
    {"roots", &read_into<&catalog::read_library_roots, &CatalogSnapshot::roots>},
    {"likes", &read_into<&catalog::read_favorite_counts, &CatalogSnapshot::favorite_counts>},
};
constexpr std::size_t kPartCount = std::size(kParts);

// The parts not yet handed out, and what became of each.
class PartQueue {
  public:
    // The next part to read, or nothing once every part is handed out or the read failed.
    std::optional<std::size_t> next() {
        std::lock_guard lock(mutex_);
        if (failure_ || next_ == kPartCount)
            return std::nullopt;
        return next_++;
    }
    void done(std::size_t part, std::chrono::nanoseconds took) {
        std::lock_guard lock(mutex_);
        took_[part] = took;
    }
    // A part another connection could not read: `first` reads it once the others are done.
    void give_back(std::size_t part) {
        std::lock_guard lock(mutex_);
        given_back_.push_back(part);
    }
    void fail(sqlite::Error error) {
        std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = std::move(error);
    }
    // Only once the other connections' threads have ended.
    std::vector<std::size_t> given_back() const { return given_back_; }
    const std::optional<sqlite::Error>& failure() const { return failure_; }
    const std::array<std::chrono::nanoseconds, kPartCount>& times() const { return took_; }

  private:
    std::mutex mutex_;
    std::size_t next_ = 0;
    std::array<std::chrono::nanoseconds, kPartCount> took_{};
    std::vector<std::size_t> given_back_;
    std::optional<sqlite::Error> failure_;
};

std::optional<sqlite::Error> read_part(std::size_t part, sqlite::Connection& connection,
                                       ReadTargets& targets, PartQueue& queue) {
    const auto started = std::chrono::steady_clock::now();
    auto read = kParts[part].read(connection, targets);
    if (!read)
        return read.error();
    queue.done(part, std::chrono::steady_clock::now() - started);
    return std::nullopt;
}

// Reads parts on `first` until none is left; its failure ends the whole read.
void read_parts_on_first(sqlite::Connection& first, ReadTargets& targets, PartQueue& queue) {
    while (const auto part = queue.next())
        if (auto failed = read_part(*part, first, targets, queue)) {
            queue.fail(std::move(*failed));
            return;
        }
}

// Opens the first connection's state on `other` and reads parts there until none is left. A
// connection that cannot open the state reads nothing; a part that fails here is given back
// and this connection stops.
void read_parts_beside(sqlite::Connection& other, const sqlite::WalSnapshot& state,
                       ReadTargets& targets, PartQueue& queue, std::atomic<std::size_t>& opened) {
    domain::set_current_thread_name("zuno-index-read");
    auto transaction = sqlite::Transaction::begin(other, sqlite::Transaction::Kind::Deferred);
    if (!transaction)
        return;
    if (!state.open_on(other))
        return;
    opened.fetch_add(1);
    while (const auto part = queue.next())
        if (read_part(*part, other, targets, queue)) {
            queue.give_back(*part);
            return;
        }
    (void)transaction->commit();
}

}  // namespace

std::expected<CatalogSnapshot, sqlite::Error> read_catalog_snapshot(sqlite::Connection& connection,
                                                                    std::uint64_t commits,
                                                                    CatalogReadParts* parts) {
    CatalogReadReport report;
    auto read = read_catalog_snapshot(connection, {}, commits, parts ? &report : nullptr);
    if (parts != nullptr)
        *parts = std::move(report.parts);
    return read;
}

std::expected<CatalogSnapshot, sqlite::Error> read_catalog_snapshot(
    sqlite::Connection& first, std::span<sqlite::Connection> others, std::uint64_t commits,
    CatalogReadReport* report, const std::function<void()>& before_others_open,
    const std::function<void(const AlbumCards&)>& albums_read) {
    auto transaction = sqlite::Transaction::begin(first, sqlite::Transaction::Kind::Deferred);
    if (!transaction)
        return std::unexpected(transaction.error());
    CatalogSnapshot snapshot;
    snapshot.commits = commits;
    ReadTargets targets{snapshot, std::nullopt, &albums_read};
    PartQueue queue;
    std::atomic<std::size_t> opened{0};
    // When the state cannot be taken the first connection reads every part alone, in the read
    // the attempt began (or, had it not begun, in the one its first statement begins).
    std::optional<sqlite::WalSnapshot> state;
    if (!others.empty())
        if (auto taken = sqlite::WalSnapshot::take(first))
            state.emplace(std::move(*taken));
    if (state) {
        if (before_others_open)
            before_others_open();
        std::vector<std::jthread> beside;
        beside.reserve(others.size());
        for (auto& other : others)
            beside.emplace_back([&, connection = &other] {
                read_parts_beside(*connection, *state, targets, queue, opened);
            });
        read_parts_on_first(first, targets, queue);
    }
    // Every other thread has ended here; what they gave back, and anything left, is read on
    // the first connection.
    if (!queue.failure())
        for (const auto part : queue.given_back())
            if (auto failed = read_part(part, first, targets, queue)) {
                queue.fail(std::move(*failed));
                break;
            }
    read_parts_on_first(first, targets, queue);
    if (queue.failure())
        return std::unexpected(*queue.failure());
    std::chrono::nanoseconds search_build{};
    auto search = targets.search->finish(&search_build);
    if (!search)
        return std::unexpected(search.error());
    snapshot.search = std::move(*search);
    for (std::uint32_t i = 0; i < snapshot.albums.rows.size(); ++i)
        snapshot.album_at.emplace(snapshot.albums.rows[i].album_id, i);
    for (std::uint32_t i = 0; i < snapshot.artists.rows.size(); ++i)
        snapshot.artist_at.emplace(snapshot.artists.rows[i].artist_id, i);
    place_track_orders(snapshot.smart_facts, snapshot.tracks);
    if (auto ended = transaction->commit(); !ended)
        return std::unexpected(ended.error());
    if (report != nullptr) {
        for (std::size_t part = 0; part < kPartCount; ++part)
            report->parts.emplace_back(kParts[part].name, queue.times()[part]);
        report->search_build = search_build;
        report->side_connections = opened.load();
    }
    return snapshot;
}

}  // namespace zuno::store::index
