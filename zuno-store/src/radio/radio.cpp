/*
 * Chooses radio tracks by comparing the library with a set of seed tracks. The seeds' rows become
 * a taste profile, the tracks sharing a key with it are weighed by similarity and play count, and
 * pick_in_passes draws from the ids and weights. The weighing runs either on the catalogue index's
 * keys or on SQL statements; both end in radio_similarity and radio_weight, so the two must be
 * changed together. One transaction spans the reads of a choice, and choose_radio_tracks repeats
 * the choice by statements if the index snapshot was replaced meanwhile.
 */
#include "zuno/store/radio.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <variant>

#include "index/current_snapshot.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "radio/indexed_radio_candidates.hpp"
#include "radio/radio_passes.hpp"
#include "radio/shared_track_keys.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kRadioFailed = "DB_RADIO_FAILED";
// How many recently played tracks are read; all of them go to the passes as recent, while at most
// the first 10 can also serve as seeds.
constexpr std::int64_t kRecentLimit = 50;
constexpr std::size_t kRecentSeeds = 10;

// The innermost query takes at most the newest 50 * 8 = 400 play events, which bounds the grouping
// however long the history is. Fewer than 50 tracks can come back when repeats fill that window:
// 400 plays in a row of one track yield that track alone.
constexpr std::string_view kRecentSql =
    "SELECT track_id FROM ( SELECT track_id, MAX(started_at) AS last_at FROM ( SELECT track_id, "
    "started_at FROM play_events ORDER BY started_at DESC LIMIT ?1 * 8 ) GROUP BY track_id ) "
    "ORDER BY last_at DESC LIMIT ?1";

// The columns of a radio row; a track's counted plays come from the counted-plays index.
constexpr std::string_view kCandidateColumns =
    "SELECT t.id AS id,\n"
    "       (SELECT group_concat(ta.artist_id) FROM track_artists ta\n"
    "         WHERE ta.track_id = t.id AND ta.role = 'main') AS artist_ids,\n"
    "       al.album_artist_id AS album_artist_id,\n"
    "       t.album_id AS album_id,\n"
    "       (SELECT group_concat(tg.genre_id) FROM track_genres tg\n"
    "         WHERE tg.track_id = t.id) AS genre_ids,\n"
    "       t.year AS year,\n"
    "       (SELECT COUNT(*) FROM play_events pe\n"
    "         WHERE pe.track_id = t.id AND pe.counted = 1) AS play_count\n";

// The seeds, as a JSON array of ids.
constexpr std::string_view kSeedSource =
    "  FROM tracks t\n"
    "  LEFT JOIN albums al ON al.id = t.album_id\n"
    " WHERE t.id IN (SELECT value FROM json_each(?1)) ORDER BY t.id";

// The present tracks among the ids of an ascending JSON array, in its order, each with its
// counted plays: each row is found by its id, the array read first.
constexpr std::string_view kPresentPlayCounts =
    "SELECT t.id, (SELECT COUNT(*) FROM play_events pe\n"
    "               WHERE pe.track_id = t.id AND pe.counted = 1)\n"
    "  FROM json_each(?1) j CROSS JOIN tracks t ON t.id = j.value\n"
    " WHERE t.missing_since IS NULL AND t.root_offline = 0";

// A track's main artists as the candidate statement lists them.
constexpr std::string_view kMainArtistIds =
    "SELECT group_concat(ta.artist_id) FROM track_artists ta\n"
    " WHERE ta.track_id = ?1 AND ta.role = 'main'";

// The column types here follow the order of kCandidateColumns and the structured binding below; a
// column added or moved in one place must be changed in all three.
std::expected<std::vector<RadioCandidate>, sqlite::Error> read_candidates(
    sqlite::Statement& statement) {
    const auto read =
        sqlite::columns<std::int64_t, std::optional<std::string>, std::optional<std::int64_t>,
                        std::optional<std::int64_t>, std::optional<std::string>,
                        std::optional<std::int64_t>, std::int64_t>();
    return sqlite::collect_rows(
        statement,
        [&read](const sqlite::Statement& row) -> std::expected<RadioCandidate, sqlite::Error> {
            auto values = read(row);
            if (!values)
                return std::unexpected(values.error());
            const auto& [id, artist_ids, album_artist, album, genre_ids, year, plays] = *values;
            RadioCandidate c;
            c.id = id;
            c.artists = parse_id_list(artist_ids);
            c.genres = parse_id_list(genre_ids);
            c.album_artist = album_artist;
            c.album = album;
            // Integer division groups the years, so 1990 to 1999 all give 199. A year that is
            // NULL, zero or negative leaves the decade unset, and such a track neither adds to nor
            // matches the profile's decades.
            if (year && *year > 0)
                c.decade = *year / 10;
            c.play_count = plays;
            return c;
        });
}

std::expected<std::vector<std::int64_t>, sqlite::Error> recent_tracks(sqlite::Connection& db) {
    return sqlite::collect_rows(db, kRecentSql, sqlite::column<std::int64_t>(0), kRecentLimit);
}

// The condition is appended straight after the column list, so it must begin with the FROM clause
// and define the aliases t and al that the columns use. Values go in through the binds, in
// parameter order.
template <class... Binds>
std::expected<std::vector<RadioCandidate>, sqlite::Error> candidates(sqlite::Connection& db,
                                                                     std::string_view condition,
                                                                     const Binds&... binds) {
    auto statement = db.prepare(std::string(kCandidateColumns) + std::string(condition));
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_all(binds...); !bound)
        return std::unexpected(bound.error());
    return read_candidates(*statement);
}

// Takes the highest weight among the ids, not their sum, so a track with many artists or genres
// gains nothing from the number alone. An empty list, or one with no id in the map, gives 0.
double best_weight(const std::unordered_map<std::int64_t, double>& map,
                   const std::vector<std::int64_t>& ids) {
    double best = 0.0;
    for (auto id : ids)
        if (auto it = map.find(id); it != map.end())
            best = std::max(best, it->second);
    return best;
}

double weight_of(const std::unordered_map<std::int64_t, double>& map,
                 const std::optional<std::int64_t>& id) {
    if (!id)
        return 0.0;
    auto it = map.find(*id);
    return it == map.end() ? 0.0 : it->second;
}

// The present tracks that share a key with the profile, weighed, read by the key statements.
std::expected<radio::WeighedIds, sqlite::Error> weighed_by_statements(
    sqlite::Connection& db, const TasteProfile& profile,
    const std::unordered_set<std::int64_t>& excluded) {
    auto shared = radio::shared_track_keys(db, profile);
    if (!shared)
        return std::unexpected(shared.error());
    std::vector<std::int64_t> shared_ids;
    shared_ids.reserve(shared->size());
    // Keeps the order of the shared tracks, which the merge below relies on.
    for (const auto& c : *shared)
        shared_ids.push_back(c.id);
    auto present =
        sqlite::collect_rows(db, kPresentPlayCounts, sqlite::columns<std::int64_t, std::int64_t>(),
                             ids_json_array(shared_ids));
    if (!present)
        return std::unexpected(present.error());

    // Both lists ascend by id: the present ones are a subsequence of the shared ones.
    radio::WeighedIds weighed;
    weighed.ids.reserve(present->size());
    weighed.weights.reserve(present->size());
    auto next = shared->begin();
    for (const auto& [id, plays] : *present) {
        // Steps over shared tracks that are not present. With shared ids 2, 5, 9 and present ids
        // 5, 9, the walk skips 2, pairs 5 with 5, then moves on to 9. One forward pass is enough
        // because neither list goes back to a smaller id.
        while (next != shared->end() && next->id < id)
            ++next;
        // Each present id came from the shared list, so a miss here means the order or the ids no
        // longer agree; it is returned as an error instead of weighing a track with another
        // track's keys.
        if (next == shared->end() || next->id != id)
            return std::unexpected(sqlite::mismatch_error("a present candidate has no keys"));
        if (excluded.contains(id))
            continue;
        const double weight = radio_weight(plays, radio_similarity(profile, *next));
        if (weight > 0.0) {
            weighed.ids.push_back(id);
            weighed.weights.push_back(weight);
        }
    }

    return weighed;
}

// Chooses on the caller's snapshot. Only the tracks that share a key with the profile can weigh
// above 0; of those, the present ones are weighed with their counted plays (from `keys`, the
// catalogue index's, when given; else by the statements), and the first artist of a candidate
// is read only when the first pass reaches it.
std::expected<std::vector<std::int64_t>, sqlite::Error> pick_from_snapshot(
    sqlite::Connection& db, const RadioRequest& request, const index::TrackKeys* keys,
    RandomSource& random) {
    // Read even when the request does not seed from recent plays, because the passes need the
    // recent tracks as well.
    auto recent = recent_tracks(db);
    if (!recent)
        return std::unexpected(recent.error());
    std::vector<std::int64_t> seeds = request.seed_ids;
    if (request.seed_recent) {
        // The list runs from the latest play back, so these are the latest played tracks, and the
        // minimum keeps the range inside a history shorter than 10.
        const auto n = std::min(kRecentSeeds, recent->size());
        seeds.insert(seeds.end(), recent->begin(),
                     recent->begin() + static_cast<std::ptrdiff_t>(n));
    }
    // A track that is both requested and recently played must be one seed. The sort is needed
    // first, as std::unique drops only neighbouring duplicates: 7, 3, 7 becomes 3, 7, 7 and then
    // 3, 7.
    std::sort(seeds.begin(), seeds.end());
    seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    // Seed ids without a row in tracks drop out here, so the profile divides by the seeds found,
    // not by those asked for.
    auto seed_rows = candidates(db, kSeedSource, ids_json_array(seeds));
    if (!seed_rows)
        return std::unexpected(seed_rows.error());
    const TasteProfile profile = taste_profile(*seed_rows);
    // With no seed found, or seeds without any keys, nothing could weigh above 0, so the answer is
    // an empty list and not an error.
    if (profile.empty())
        return std::vector<std::int64_t>{};

    const auto excluded = distinct_ids(request.exclude_ids);
    radio::WeighedIds weighed;
    if (keys) {
        weighed = radio::indexed_radio_candidates(*keys, profile, excluded);
    } else {
        auto read = weighed_by_statements(db, profile, excluded);
        if (!read)
            return std::unexpected(read.error());
        weighed = std::move(*read);
    }
    const auto& ids = weighed.ids;
    const auto& weights = weighed.weights;

    // Prepared once and bound anew for each candidate the passes ask about, so the callback below
    // must not outlive this function's locals.
    auto artists = db.prepare(kMainArtistIds);
    if (!artists)
        return std::unexpected(artists.error());
    return radio::pick_in_passes(
        ids, weights, distinct_ids(*recent), request.count, random,
        [&](std::size_t i) -> std::expected<std::optional<std::int64_t>, sqlite::Error> {
            // SQLite refuses to bind to a statement that has been stepped and not reset, so this
            // has to come before the bind from the second call on.
            artists->reset();
            if (auto bound = artists->bind(1, ids[i]); !bound)
                return std::unexpected(bound.error());
            // group_concat without GROUP BY returns one row even for a track with no main artist.
            // Its value is then NULL, which parses to an empty list and gives no artist instead of
            // an error.
            auto listed = sqlite::one_row(*artists, "no artist row",
                                          sqlite::column<std::optional<std::string>>(0));
            if (!listed)
                return std::unexpected(listed.error());
            const auto first = parse_id_list(*listed);
            if (first.empty())
                return std::nullopt;
            return first.front();
        });
}

}  // namespace

bool TasteProfile::empty() const {
    return artists.empty() && album_artists.empty() && albums.empty() && genres.empty() &&
           decades.empty();
}

// Each seed adds an equal share to every key it holds, so a key's weight is the fraction of seeds
// that have it. With 4 seeds the share is 0.25, and a genre held by 3 of them weighs 0.75.
TasteProfile taste_profile(const std::vector<RadioCandidate>& seeds) {
    TasteProfile profile;
    if (seeds.empty())
        return profile;
    const double share = 1.0 / static_cast<double>(seeds.size());
    for (const auto& seed : seeds) {
        // Counting distinct ids keeps a seed that lists an artist twice from adding its share
        // twice and lifting the weight above 1.
        for (auto id : distinct_ids(seed.artists))
            profile.artists[id] += share;
        for (auto id : distinct_ids(seed.genres))
            profile.genres[id] += share;
        if (seed.album_artist)
            profile.album_artists[*seed.album_artist] += share;
        if (seed.album)
            profile.albums[*seed.album] += share;
        if (seed.decade)
            profile.decades[*seed.decade] += share;
    }
    return profile;
}

// With weights from taste_profile the sum reaches about 10 at most, for a track matching every
// kind in full. An artist held by half the seeds plus a decade held by all gives 4 * 0.5 + 1 * 1 =
// 3.
double radio_similarity(const TasteProfile& profile, const RadioCandidate& candidate) {
    return 4.0 * best_weight(profile.artists, candidate.artists) +
           2.0 * best_weight(profile.genres, candidate.genres) +
           2.0 * weight_of(profile.album_artists, candidate.album_artist) +
           1.0 * weight_of(profile.albums, candidate.album) +
           1.0 * weight_of(profile.decades, candidate.decade);
}

// Plays raise the weight slowly and similarity scales it. An unplayed track keeps its similarity,
// as ln(1) + 1 = 1; with 3 plays and similarity 2 the weight is (1.386 + 1) * 2, about 4.77.
// Negative counts are treated as 0 to keep the logarithm defined, and similarity 0 gives 0
// whatever the plays.
double radio_weight(std::int64_t play_count, double similarity) {
    const double plays = static_cast<double>(std::max<std::int64_t>(play_count, 0));
    return (std::log(plays + 1.0) + 1.0) * similarity;
}

// Keeps the ids in text order, duplicates included, and drops pieces that are not whole numbers:
// "7, +8,x,9a" gives 7 and 8. NULL and empty text both give an empty list.
std::vector<std::int64_t> parse_id_list(std::optional<std::string_view> text) {
    std::vector<std::int64_t> ids;
    if (!text)
        return ids;
    std::string_view rest = *text;
    while (true) {
        const auto comma = rest.find(',');
        auto piece = domain::text::trim_white_space(rest.substr(0, comma));
        // The check on the second character leaves "+-5" untouched so that from_chars rejects it;
        // with the plus removed it would be read as -5.
        if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-')
            piece.remove_prefix(1);  // from_chars takes a leading "-" but not "+"
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The end must be reached as well, since from_chars stops without an error after the 12 of
        // "12a". A number too large for 64 bits sets the error and is dropped too.
        if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size())
            ids.push_back(value);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return ids;
}

std::unordered_set<std::int64_t> distinct_ids(const std::vector<std::int64_t>& ids) {
    return {ids.begin(), ids.end()};
}

// The in-memory counterpart of the choice above: the same passes run, but the artist comes from
// the candidate itself. The candidate pointers must stay valid throughout the call.
std::vector<std::int64_t> pick_radio_tracks(const std::vector<WeighedCandidate>& weighed,
                                            const std::unordered_set<std::int64_t>& recent,
                                            std::size_t count, RandomSource& random) {
    std::vector<std::int64_t> ids;
    std::vector<double> weights;
    ids.reserve(weighed.size());
    weights.reserve(weighed.size());
    for (const auto& w : weighed) {
        ids.push_back(w.candidate->id);
        weights.push_back(w.weight);
    }
    // The position i counts in ids, which was filled in the order of weighed, so it also finds the
    // candidate. This lookup returns no error, hence the empty error type.
    auto picked = radio::pick_in_passes(
        ids, weights, recent, count, random,
        [&](std::size_t i) -> std::expected<std::optional<std::int64_t>, std::monostate> {
            const auto& artists = weighed[i].candidate->artists;
            if (artists.empty())
                return std::nullopt;
            return artists.front();
        });
    return std::move(*picked);
}

std::expected<std::vector<std::int64_t>, domain::AppError> choose_radio_tracks(
    const Store& store, const RadioRequest& request) {
    auto random = RandomSource::from_os();
    return choose_radio_tracks(store, request, random);
}

std::expected<std::vector<std::int64_t>, domain::AppError> choose_radio_tracks(
    const Store& store, const RadioRequest& request, RandomSource& random) {
    // The generator as it was, for a second choice by the statements alone.
    const RandomSource before = random;
    // Held until the end of the function, which keeps the keys alive while they are read and gives
    // the later comparison something to compare with.
    const auto snapshot = index::current_snapshot(store);
    const auto choose = [&](const index::TrackKeys* keys) {
        return ops::read(
            store, kRadioFailed,
            [&](sqlite::Connection& db) -> std::expected<std::vector<std::int64_t>, sqlite::Error> {
                // The statements read one snapshot of the library.
                auto transaction = sqlite::Transaction::begin(db);
                if (!transaction)
                    return std::unexpected(transaction.error());
                auto picked = pick_from_snapshot(db, request, keys, random);
                if (!picked)
                    return std::unexpected(picked.error());
                if (auto committed = transaction->commit(); !committed)
                    return std::unexpected(committed.error());
                return std::move(*picked);
            });
    };
    // Without a snapshot the first choice already goes through the statements, so it is never
    // repeated.
    auto picked = choose(snapshot ? &snapshot->track_keys : nullptr);
    // A commit during the choice may have made the index's keys older than the statements' view:
    // then the statements choose again, with the same draws.
    if (picked && snapshot && index::current_snapshot(store) != snapshot) {
        random = before;
        picked = choose(nullptr);
    }
    // A first choice that failed is not tried again by the statements; its error is returned as it
    // came.
    if (!picked)
        return std::unexpected(store_error_to_app_error(std::move(picked.error())));
    return std::move(*picked);
}

}  // namespace zuno::store
