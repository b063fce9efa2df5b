/*
 * Reads what the smart rules need about the present tracks into parallel columns, where one index,
 * the track's place in the ascending id list, stands for the same track throughout. The present
 * tracks are read first, because the favorites, title order and membership rows that follow carry
 * track ids, and a binary search in that list turns them into places or drops them. Label rows
 * come from two queries into one map, so its lists are sorted and freed of repeats after both. A
 * separate step turns the track list's orders from ids into places. A query or row that fails ends
 * the read with its error.
 */
#include "index/smart_facts.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "index/like_text.hpp"
#include "lib/sqlite/rows.hpp"
#include "smart/smart_query.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store::index {
namespace {

// Every column as the rule conditions write it, so that the index compares the same values.
std::string present_facts_sql() {
    // The columns are read by position: their order and number must stay in step with the type
    // list and the names bound in `read_present_facts`.
    std::string sql =
        "SELECT t.id, t.title, t.album_title, aa.name, t.codec, t.bitrate_kbps, t.sample_rate_hz,"
        " t.root_id, t.duration_ms, t.added_at, t.year, t.codec IN ";
    // For a NULL codec this IN gives NULL, not 0, so the column is read as an optional.
    sql.append(smart::kLosslessCodecs);
    // The LEFT JOINs keep a track that has no album, album artist, rating or statistics row. The
    // three counts then become 0, while the last play stays NULL, which the date conditions tell
    // apart from a real date.
    sql +=
        ", COALESCE(r.stars, 0), COALESCE(pc.play_count, 0), COALESCE(pc.skip_count, 0),"
        " pc.last_played_at FROM tracks t"
        " LEFT JOIN albums al ON al.id = t.album_id"
        " LEFT JOIN artists aa ON aa.id = al.album_artist_id"
        " LEFT JOIN ratings r ON r.track_id = t.id"
        " LEFT JOIN track_play_stats pc ON pc.track_id = t.id";
    // `title_order_sql` appends the same filter, so within one transaction both queries cover the
    // same tracks and each present track gets a title rank.
    sql.append(smart::kSmartPresenceFilter);
    // `place_of` searches the ids by halves and `place_track_orders` takes the last one as the
    // largest, so both depend on this order.
    sql += " ORDER BY t.id";
    return sql;
}

std::string title_order_sql() {
    std::string sql = "SELECT t.id FROM tracks t";
    sql.append(smart::kSmartPresenceFilter);
    sql += " ORDER BY ";
    sql +=
        push_order_by(domain::TrackSortDto::Title, domain::SortDirDto::Asc, SearchPlanKind::None);
    return sql;
}

// Favorites may name tracks that are not present; `place_of` finds no place for them and they are
// passed over.
constexpr std::string_view kLikedTracksSql =
    "SELECT entity_id FROM favorites WHERE entity = 'track'";
constexpr std::string_view kGenreNamesSql = "SELECT id, name FROM genres ORDER BY id";
constexpr std::string_view kArtistNamesSql = "SELECT id, name FROM artists ORDER BY id";
// The join to `labels` leaves out links whose label has no row of its own.
constexpr std::string_view kLabelTracksSql =
    "SELECT lt.label_id, lt.track_id FROM label_tracks lt JOIN labels l ON l.id = lt.label_id";
// A track linked to a label both directly and through its album comes back from this query and
// from the one above, which is one source of the repeats `sort_members` removes.
constexpr std::string_view kLabelAlbumTracksSql =
    "SELECT la.label_id, lat.id FROM label_albums la JOIN labels l ON l.id = la.label_id"
    " JOIN tracks lat ON lat.album_id = la.album_id";

std::string artist_tracks_sql() {
    return "SELECT artist_id, track_id FROM track_artists WHERE role IN " +
           std::string(smart::kSmartArtistRoles);
}

// Needs `ids` ascending. With ids 3, 7, 9 the id 7 gives place 1, while 8 stops at the 9, is not
// equal to it and gives nothing, as does 10, which runs off the end.
std::optional<std::size_t> place_of(const std::vector<std::int64_t>& ids, std::int64_t id) {
    const auto found = std::lower_bound(ids.begin(), ids.end(), id);
    if (found == ids.end() || *found != id)
        return std::nullopt;
    return static_cast<std::size_t>(found - ids.begin());
}

std::expected<void, sqlite::Error> read_present_facts(sqlite::Connection& connection,
                                                      SmartFacts& facts) {
    auto visited = sqlite::visit_rows(
        connection, present_facts_sql(),
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            using Text = std::optional<std::string>;
            using Number = std::optional<std::int64_t>;
            auto values = sqlite::columns<std::int64_t, Text, Text, Text, Text, Number, Number,
                                          std::int64_t, std::int64_t, std::int64_t, Number, Number,
                                          std::int64_t, std::int64_t, std::int64_t, Number>()(row);
            if (!values)
                return std::unexpected(values.error());
            auto& [id, title, album, album_artist, format, bitrate, sample_rate, root, duration,
                   added, year, lossless, stars, plays, skips, last] = *values;
            // Each row adds exactly one value to each column, NULL or not. A column that skipped a
            // row would give all later tracks their neighbour's value.
            facts.ids.push_back(id);
            facts.title.push(std::move(title));
            facts.album.push(std::move(album));
            facts.album_artist.push(std::move(album_artist));
            facts.format.push(std::move(format));
            facts.bitrate.push_back(bitrate);
            facts.sample_rate.push_back(sample_rate);
            facts.root_id.push_back(root);
            facts.duration_ms.push_back(duration);
            facts.added_at.push_back(added);
            facts.year.push_back(year);
            // Keeps three states: in the lossless codecs, not in them, and no codec at all.
            facts.lossless.push_back(lossless ? std::optional<bool>(*lossless != 0) : std::nullopt);
            facts.stars.push_back(stars);
            facts.play_count.push_back(plays);
            facts.skip_count.push_back(skips);
            facts.last_played.push_back(last);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    // The columns grew by doubling: give back what they will never fill.
    for (auto* column : {&facts.title, &facts.album, &facts.album_artist, &facts.format})
        column->shrink_to_fit();
    return {};
}

std::expected<SmartFacts::Names, sqlite::Error> read_names(sqlite::Connection& connection,
                                                           std::string_view sql) {
    // The three lists run in parallel, one entry a name, in the id order the queries ask for.
    SmartFacts::Names names;
    auto visited = sqlite::visit_rows(
        connection, sql, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::string>()(row);
            if (!values)
                return std::unexpected(values.error());
            auto& [id, name] = *values;
            names.ids.push_back(id);
            // The folded form is made before the next line moves the name away.
            names.folded.push_back(like_folded(name));
            names.names.push_back(std::move(name));
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return names;
}

// Every (key, track) row of `sql` whose track is present, filed under its key, each list
// ascending without repeats once `sort_members` has run.
std::expected<void, sqlite::Error> read_members(sqlite::Connection& connection,
                                                std::string_view sql,
                                                const std::vector<std::int64_t>& ids,
                                                SmartFacts::Members& into) {
    auto visited = sqlite::visit_rows(
        connection, sql, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            const auto [key, track] = *values;
            // The map entry is created only once a place is found, so a label or artist without
            // present tracks has no entry, and a lookup for it finds nothing.
            if (const auto place = place_of(ids, track))
                into[key].push_back(static_cast<std::uint32_t>(*place));
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

void sort_members(SmartFacts::Members& members) {
    for (auto& [key, places] : members) {
        // `std::unique` drops equal neighbours only, so the sort has to come first: 5, 2, 5
        // becomes 2, 5, 5 and then 2, 5.
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        places.shrink_to_fit();
    }
}

std::size_t held_text_bytes(const std::vector<std::string>& texts) {
    std::size_t total = texts.capacity() * sizeof(std::string);
    // libstdc++ keeps texts of up to 15 bytes inside the string object, which the line above has
    // counted already. A longer one has its own block with room for the closing NUL, so a capacity
    // of 30 adds 31.
    for (const auto& text : texts)
        total += text.capacity() > 15 ? text.capacity() + 1 : 0;
    return total;
}

std::size_t members_bytes(const SmartFacts::Members& members) {
    // An estimate of the hash table: a pointer a bucket, then for each entry the pair, two words
    // for the node around it and the block its list of places holds.
    std::size_t total = members.bucket_count() * sizeof(void*);
    for (const auto& [key, places] : members)
        total += sizeof(SmartFacts::Members::value_type) + 2 * sizeof(void*) +
                 places.capacity() * sizeof(std::uint32_t);
    return total;
}

std::size_t names_bytes(const SmartFacts::Names& names) {
    return names.ids.capacity() * sizeof(std::int64_t) + held_text_bytes(names.names) +
           held_text_bytes(names.folded);
}

}  // namespace

void SmartFacts::TextColumn::push(std::optional<std::string> text) {
    // The flag is what tells NULL from an empty text, since both take up no bytes in the buffers.
    null_.push_back(text ? 0 : 1);
    if (text) {
        folded_chars_ += like_folded(*text);
        raw_chars_ += *text;
    }
    // The ends are recorded for NULL too, so that index i stays track i. After "Abc", NULL and
    // "de" they are 3, 3, 5: text 1 runs from 3 to 3 and is empty, text 2 from 3 to 5. The folded
    // buffer keeps ends of its own, so a folded text may differ in length from the stored one.
    raw_ends_.push_back(static_cast<std::uint32_t>(raw_chars_.size()));
    folded_ends_.push_back(static_cast<std::uint32_t>(folded_chars_.size()));
}

void SmartFacts::TextColumn::shrink_to_fit() {
    raw_chars_.shrink_to_fit();
    folded_chars_.shrink_to_fit();
    raw_ends_.shrink_to_fit();
    folded_ends_.shrink_to_fit();
    null_.shrink_to_fit();
}

std::size_t SmartFacts::TextColumn::bytes() const {
    return raw_chars_.capacity() + folded_chars_.capacity() +
           (raw_ends_.capacity() + folded_ends_.capacity()) * sizeof(std::uint32_t) +
           null_.capacity();
}

std::size_t SmartFacts::bytes() const {
    // Counts capacity, the memory really held, rather than size. `values[0]` inside `sizeof` is
    // never evaluated, so an empty column is fine.
    const auto numbers = [](const auto& values) { return values.capacity() * sizeof(values[0]); };
    return numbers(ids) + title.bytes() + album.bytes() + album_artist.bytes() + format.bytes() +
           numbers(bitrate) + numbers(sample_rate) + numbers(root_id) + numbers(duration_ms) +
           numbers(added_at) + numbers(year) + numbers(lossless) + numbers(stars) +
           numbers(play_count) + numbers(skip_count) + numbers(last_played) + numbers(liked) +
           numbers(title_rank) +
           [&] {
               std::size_t total = 0;
               for (const auto& places : order_places)
                   total += numbers(places);
               return total;
           }() +
           names_bytes(genres) + names_bytes(artists) + members_bytes(artist_places) +
           members_bytes(label_places);
}

void place_track_orders(SmartFacts& facts, const TrackOrders& orders) {
    // The ids must have been read already: the places written here are positions in this list.
    const auto& ids = facts.ids;
    // A table by id when the ids are dense enough, else a search in the ascending list.
    std::vector<std::uint32_t> by_id;
    constexpr auto kNone = static_cast<std::uint32_t>(-1);
    // The table costs one entry for each id up to the largest, so it is used only while that stays
    // near the track count. With 1,000 tracks the largest id may be 8,095 (4 * 1,000 + 4,096 =
    // 8,096, exclusive). The list ascends, so a first id of 0 or more rules out negative indexes.
    if (!ids.empty() && ids.front() >= 0 &&
        ids.back() < 4 * static_cast<std::int64_t>(ids.size()) + 4096) {
        by_id.assign(static_cast<std::size_t>(ids.back()) + 1, kNone);
        for (std::size_t i = 0; i < ids.size(); ++i)
            by_id[static_cast<std::size_t>(ids[i])] = static_cast<std::uint32_t>(i);
    }
    const auto place = [&](std::int64_t id) -> std::optional<std::size_t> {
        // An empty table means the ids were too sparse, or that there are none, and the search
        // handles both.
        if (!by_id.empty()) {
            if (id < 0 || static_cast<std::size_t>(id) >= by_id.size() ||
                by_id[static_cast<std::size_t>(id)] == kNone)
                return std::nullopt;
            return by_id[static_cast<std::size_t>(id)];
        }
        return place_of(ids, id);
    };
    for (std::size_t sort = 0; sort < TrackOrders::kSorts; ++sort) {
        auto& places = facts.order_places[sort];
        places.clear();
        const auto& order = orders.ascending[sort];
        // Another number of tracks means the order belongs to another set. The list stays empty,
        // which `ordered_places` recognises by its length.
        if (order.size() != ids.size())
            continue;
        places.reserve(order.size());
        for (const auto id : order) {
            const auto at = place(id);
            // One unknown id voids the whole order, because a shortened list would silently lose
            // tracks. The break leaves this order only; the remaining ones are still tried.
            if (!at) {
                places.clear();
                break;
            }
            places.push_back(static_cast<std::uint32_t>(*at));
        }
    }
}

std::expected<SmartFacts, sqlite::Error> read_smart_facts(sqlite::Connection& connection) {
    // `order_places` is not filled here; that is left to `place_track_orders`, which needs the ids
    // read below.
    SmartFacts facts;
    if (auto read = read_present_facts(connection, facts); !read)
        return std::unexpected(read.error());
    const std::size_t n = facts.ids.size();
    // Sized before the rows are visited, since favorites arrive in no set order and are written
    // straight to their place.
    facts.liked.assign(n, 0);
    auto liked =
        sqlite::visit_rows(connection, kLikedTracksSql,
                           [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                               auto id = row.int64_at(0);
                               if (!id)
                                   return std::unexpected(id.error());
                               if (const auto place = place_of(facts.ids, *id))
                                   facts.liked[*place] = 1;
                               return {};
                           });
    if (!liked)
        return std::unexpected(liked.error());
    facts.title_rank.assign(n, 0);
    std::uint32_t rank = 0;
    auto titles =
        sqlite::visit_rows(connection, title_order_sql(),
                           [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                               auto id = row.int64_at(0);
                               if (!id)
                                   return std::unexpected(id.error());
                               if (const auto place = place_of(facts.ids, *id))
                                   facts.title_rank[*place] = rank;
                               // Counts rows, so two tracks never share a rank, even with equal
                               // titles. That lets the rank settle ties for good.
                               ++rank;
                               return {};
                           });
    if (!titles)
        return std::unexpected(titles.error());
    auto genres = read_names(connection, kGenreNamesSql);
    if (!genres)
        return std::unexpected(genres.error());
    facts.genres = std::move(*genres);
    auto artists = read_names(connection, kArtistNamesSql);
    if (!artists)
        return std::unexpected(artists.error());
    facts.artists = std::move(*artists);
    // Held in a variable of its own because the list below keeps only a view of the text, which
    // must live until the loop ends.
    const std::string artist_tracks = artist_tracks_sql();
    for (const auto& [sql, into] :
         {std::pair{std::string_view(kLabelTracksSql), &facts.label_places},
          std::pair{std::string_view(kLabelAlbumTracksSql), &facts.label_places},
          std::pair{std::string_view(artist_tracks), &facts.artist_places}})
        if (auto read = read_members(connection, sql, facts.ids, *into); !read)
            return std::unexpected(read.error());
    // Runs once both label queries have been filed; sorting between them would leave the second
    // query's places out of order.
    sort_members(facts.label_places);
    sort_members(facts.artist_places);
    return facts;
}

}  // namespace zuno::store::index
