/*
 * Turns page requests, radio requests and shuffle modes into ordered results by plain SQL, with
 * the scoring and picking done in memory by the store's shared functions. A page request first
 * becomes a search plan, which then decides the joins, filter and order of the one statement that
 * reads the ids. The radio runs its row query twice, once over the seeds for a taste profile and
 * once over the present tracks to weigh against it. The shuffle reads every eligible row with a
 * weight, then reorders the rows by a weighted draw. A database error ends the function at once
 * and is handed to the caller as a value.
 */
#pragma once
// The track list, search, radio and smart-shuffle statements in their first, plain form, run on
// one connection. The faster forms the store uses must give exactly these rows in this order: the
// equivalence tests compare the two, and the query benchmark times both side by side.
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "query/bind_builder.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/radio.hpp"
#include "zuno/store/search_text.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/store/track_search.hpp"

namespace zuno::store::literal {

template <class T>
using Result = std::expected<T, sqlite::Error>;

// The trigram query of the fallback: the best-ranked rows of a trigram expression with their text.
inline Result<std::vector<std::tuple<std::int64_t, std::string>>> trigram_rows(
    sqlite::Connection& db, const std::string& expression, std::int64_t count) {
    return sqlite::collect_rows(db,
                                "SELECT rowid, text FROM tracks_trigram WHERE tracks_trigram "
                                "MATCH ?1 ORDER BY rank LIMIT ?2",
                                sqlite::columns<std::int64_t, std::string>(), expression, count);
}

// The search plan: a ranked probe of five, then the trigram fallback when it finds fewer.
inline Result<SearchPlan> search_plan(sqlite::Connection& db, const domain::TrackPageArgs& args) {
    SearchPlan plan;
    if (args.filter.text)
        plan.terms = parse_search_syntax(*args.filter.text);
    plan.expression = track_fts_expression(plan.terms);
    // Nothing to match leaves the kind at its default, but the parsed terms are already in the
    // plan, and track_ids still merges them into the filter.
    if (plan.expression.empty())
        return plan;
    plan.kind = SearchPlanKind::Fts;
    const auto& terms = plan.terms;
    // A search that names an artist, album or genre keeps the full-text plan however few rows it
    // finds.
    if (!terms.artists.empty() || !terms.albums.empty() || !terms.genres.empty())
        return plan;
    std::vector<std::string> long_words;
    std::vector<std::string> query_words;
    for (const auto& word : terms.terms) {
        auto folded = fold_search_text(word);
        if (folded.empty())
            continue;
        // Counted in code points, not bytes, since a trigram index cannot match fewer than three
        // characters: "日本" is six bytes but two characters, so it stays out of the expression.
        // Short words still go into query_words and take part in the scoring.
        if (domain::text::count_code_points(folded) >= 3)
            long_words.push_back(folded);
        query_words.push_back(std::move(folded));
    }
    const std::string trigrams = trigram_match_expression(long_words);
    if (trigrams.empty())
        return plan;
    // The limit of five is enough to tell whether the full-text search finds plenty. The ids come
    // in rank order, which matters when they head the merged list below.
    auto probed =
        sqlite::collect_rows(db,
                             "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ?1 "
                             "ORDER BY " +
                                 std::string(kTrackFtsRank) + " LIMIT ?2",
                             sqlite::column<std::int64_t>(0), plan.expression, std::int64_t{5});
    if (!probed)
        return std::unexpected(probed.error());
    if (probed->size() >= 5)
        return plan;
    auto rows = trigram_rows(db, trigrams, 300);
    if (!rows)
        return std::unexpected(rows.error());
    struct Hit {
        std::int64_t id;
        std::size_t position;
        double score;
    };
    std::vector<Hit> hits;
    for (std::size_t position = 0; position < rows->size(); ++position) {
        const auto& [id, text] = (*rows)[position];
        // A row without a score is dropped here, although the trigram index matched it.
        if (auto score = trigram_row_score(query_words, text))
            hits.push_back({id, position, *score});
    }
    // Equal scores fall back to the position in the trigram result, so the index's own rank breaks
    // ties.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.score != b.score ? a.score > b.score : a.position < b.position;
    });
    if (hits.size() > 200)
        hits.resize(200);
    // The probe's ids stay in front and the scored hits follow, each id once: a probe of 7, 3 with
    // hits 3, 9 gives 7, 3, 9. At most four probed ids and 200 hits make 204.
    std::vector<std::int64_t> ids = std::move(*probed);
    std::unordered_set<std::int64_t> listed(ids.begin(), ids.end());
    for (const auto& hit : hits)
        if (listed.insert(hit.id).second)
            ids.push_back(hit.id);
    // With no id from either search the plan stays full-text, and its expression has just matched
    // nothing.
    if (!ids.empty()) {
        plan.kind = SearchPlanKind::Ids;
        plan.ids = std::move(ids);
    }
    return plan;
}

// A page of track ids: the plan above, then the one statement of the filter, order and window.
inline Result<std::vector<std::int64_t>> track_ids(sqlite::Connection& db,
                                                   const domain::TrackPageArgs& args) {
    auto plan = search_plan(db, args);
    if (!plan)
        return std::unexpected(plan.error());
    const auto merged = merge_track_filter(args.filter, plan->terms);
    // The full-text table is joined for its rank only. Other sorts do not need it, and a plan of
    // ids carries its order in the list, which is why the plan's kind also goes to push_order_by.
    const bool fts_join =
        args.sort == domain::TrackSortDto::Relevance && plan->kind == SearchPlanKind::Fts;
    SqlBuilder sql("SELECT t.id");
    push_track_from_clause(sql, *plan, fts_join,
                           merged.rating.has_value() || args.sort == domain::TrackSortDto::Rating);
    build_track_filter_sql(sql, args.filter, merged, *plan, fts_join);
    // Out-of-range windows are pulled in, not refused: a limit of 0 becomes 1, 50000 becomes
    // 10000, and a negative offset becomes 0.
    sql.push(" ORDER BY ")
        .push(push_order_by(args.sort, args.dir, plan->kind))
        .push(" LIMIT ")
        .push_bind(std::clamp<std::int64_t>(args.limit, 1, 10'000))
        .push(" OFFSET ")
        .push_bind(std::max<std::int64_t>(args.offset, 0));
    auto statement = query::prepare_built(db, sql);
    if (!statement)
        return std::unexpected(statement.error());
    return sqlite::collect_rows(*statement, sqlite::column<std::int64_t>(0));
}

// The columns stand in the order radio_rows decodes them, so a change here needs the same change
// there. Plays are grouped before the join to keep one row per track, and a track without counted
// plays gets 0. The trailing space lets a WHERE text follow directly.
inline constexpr std::string_view kRadioSource =
    "SELECT t.id AS id, (SELECT group_concat(ta.artist_id) FROM track_artists ta WHERE "
    "ta.track_id = t.id AND ta.role = 'main') AS artist_ids, al.album_artist_id AS "
    "album_artist_id, t.album_id AS album_id, (SELECT group_concat(tg.genre_id) FROM track_genres "
    "tg WHERE tg.track_id = t.id) AS genre_ids, t.year AS year, COALESCE(h.plays, 0) AS "
    "play_count FROM tracks t LEFT JOIN albums al ON al.id = t.album_id LEFT JOIN (SELECT "
    "track_id, COUNT(*) AS plays FROM play_events WHERE counted = 1 GROUP BY track_id) h ON "
    "h.track_id = t.id ";

template <class... Binds>
Result<std::vector<RadioCandidate>> radio_rows(sqlite::Connection& db, std::string_view condition,
                                               const Binds&... binds) {
    return sqlite::collect_rows(
        db, std::string(kRadioSource) + std::string(condition),
        [](const sqlite::Statement& row) -> Result<RadioCandidate> {
            auto values = sqlite::columns<std::int64_t, std::optional<std::string>,
                                          std::optional<std::int64_t>, std::optional<std::int64_t>,
                                          std::optional<std::string>, std::optional<std::int64_t>,
                                          std::int64_t>()(row);
            if (!values)
                return std::unexpected(values.error());
            const auto& [id, artist_ids, album_artist, album, genre_ids, year, plays] = *values;
            RadioCandidate c;
            c.id = id;
            c.artists = parse_id_list(artist_ids);
            c.genres = parse_id_list(genre_ids);
            c.album_artist = album_artist;
            c.album = album;
            // A missing, zero or negative year leaves the decade unset. 1994 gives 199.
            if (year && *year > 0)
                c.decade = *year / 10;
            c.play_count = plays;
            return c;
        },
        binds...);
}

// The radio's pick: recent plays, seed rows found by a scan, every present track a candidate.
inline Result<std::vector<std::int64_t>> radio_pick(sqlite::Connection& db,
                                                    const RadioRequest& request,
                                                    RandomSource& random) {
    // Reads the newest 400 events (50 * 8), counted or not, and keeps one row per track at its
    // latest start. Many repeats of a few tracks can therefore leave fewer than 50 ids.
    auto recent = sqlite::collect_rows(
        db,
        "SELECT track_id FROM ( SELECT track_id, MAX(started_at) AS last_at FROM ( SELECT "
        "track_id, started_at FROM play_events ORDER BY started_at DESC LIMIT ?1 * 8 ) GROUP BY "
        "track_id ) ORDER BY last_at DESC LIMIT ?1",
        sqlite::column<std::int64_t>(0), std::int64_t{50});
    if (!recent)
        return std::unexpected(recent.error());
    std::vector<std::int64_t> seeds = request.seed_ids;
    if (request.seed_recent)
        seeds.insert(seeds.end(), recent->begin(),
                     recent->begin() +
                         static_cast<std::ptrdiff_t>(std::min<std::size_t>(10, recent->size())));
    // Sorting comes first because unique drops only neighbouring duplicates, as when a recent
    // track is also a requested seed.
    std::sort(seeds.begin(), seeds.end());
    seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    std::string seed_text;
    for (auto id : seeds)
        seed_text += (seed_text.empty() ? "" : ",") + std::to_string(id);
    // The commas around both sides make only whole ids match: ",3,17," holds ",17," but not ",7,".
    // An empty seed list gives ",,", which matches no track. Missing or offline seeds are not
    // filtered out, so they still shape the profile.
    auto seed_rows =
        radio_rows(db, "WHERE instr(',' || ?1 || ',', ',' || t.id || ',') > 0", seed_text);
    if (!seed_rows)
        return std::unexpected(seed_rows.error());
    const auto profile = taste_profile(*seed_rows);
    // Without a profile there is nothing to compare with, so the answer is an empty list and not
    // an error.
    if (profile.empty())
        return std::vector<std::int64_t>{};
    auto all = radio_rows(db, "WHERE t.missing_since IS NULL AND t.root_offline = 0");
    if (!all)
        return std::unexpected(all.error());
    const auto excluded = distinct_ids(request.exclude_ids);
    std::vector<WeighedCandidate> weighed;
    // Each weighed entry points into the rows of `all`, so `c` must stay a reference and `all`
    // must outlive the pick and not change.
    for (const auto& c : *all) {
        if (excluded.contains(c.id))
            continue;
        const double weight = radio_weight(c.play_count, radio_similarity(profile, c));
        if (weight > 0.0)
            weighed.push_back({&c, weight});
    }
    return pick_radio_tracks(weighed, distinct_ids(*recent), request.count, random);
}

// The smart-shuffle statement of a select list: every eligible track with its play figures
// grouped from all play events in the same statement.
inline std::string shuffle_sql(std::string_view select_list, domain::ShuffleMode mode) {
    // The play figures come after the select list because shuffle_rows finds them from the end.
    // The mode's condition is appended straight after the WHERE terms, so it has to bring its own
    // leading space and AND.
    return "SELECT " + std::string(select_list) +
           ", COALESCE(h.plays, 0) AS play_count, h.last_played AS last_played_at FROM tracks t "
           "LEFT JOIN albums al ON al.id = t.album_id LEFT JOIN artists aa ON aa.id = "
           "al.album_artist_id LEFT JOIN (SELECT track_id, COUNT(*) AS plays, MAX(started_at) AS "
           "last_played FROM play_events WHERE counted = 1 GROUP BY track_id) h ON h.track_id = "
           "t.id WHERE t.missing_since IS NULL AND t.root_offline = 0" +
           std::string(smart_shuffle_condition(mode));
}

// The rows of a smart shuffle in its weighted order, each read by `read` (its play figures are
// the two last columns).
template <class Read>
auto shuffle_rows(sqlite::Connection& db, std::string_view select_list, domain::ShuffleMode mode,
                  std::int64_t now_ms, RandomSource& random, Read&& read)
    -> Result<std::vector<sqlite::RowOf<Read>>> {
    using Row = sqlite::RowOf<Read>;
    auto statement = db.prepare(shuffle_sql(select_list, mode));
    if (!statement)
        return std::unexpected(statement.error());
    if (mode == domain::ShuffleMode::TimeMachine)
        if (auto bound = statement->bind(1, time_machine_cutoff(now_ms)); !bound)
            return std::unexpected(bound.error());
    std::vector<std::pair<Row, double>> rows;
    for (;;) {
        auto more = statement->step();
        if (!more)
            return std::unexpected(more.error());
        if (!*more)
            break;
        // Counting from the end works for any select list: three selected columns make n = 5, with
        // plays at index 3 and the last play at 4.
        const int n = statement->column_count();
        auto plays = statement->int64_at(n - 2);
        auto last = statement->optional_int64_at(n - 1);
        auto row = read(*statement);
        // `last` fails only when the column cannot be read. A never-played track has a null there,
        // which decodes to an empty optional and passes on to the weight.
        if (!plays || !last || !row)
            return std::unexpected(sqlite::mismatch_error("a shuffle row does not decode"));
        rows.emplace_back(std::move(*row), smart_shuffle_weight(mode, *plays, *last, now_ms));
    }
    std::vector<double> weights;
    for (const auto& entry : rows)
        weights.push_back(entry.second);
    std::vector<Row> ordered;
    // Weights and rows share their indexes, so a position from the draw names its row. Rows are
    // moved out, so each position may be used only once.
    for (const auto position : weighted_order(weights, random))
        ordered.push_back(std::move(rows[position].first));
    return ordered;
}

}  // namespace zuno::store::literal
