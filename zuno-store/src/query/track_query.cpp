/*
 * Turns a track filter, a sort and a page into SQL and runs it, either for full rows with a total
 * or for ids alone. Both queries first get a search plan, whose terms are merged with the filter;
 * the FROM clause, the conditions and the order are then built from the same plan and have to
 * agree on which tables are joined. The id query tries several specialised readers before the
 * plain statement, and these reuse the filter and order builders here. A change to the conditions
 * or sort keys therefore reaches those readers too.
 */
#include "zuno/store/track_query.hpp"

#include <algorithm>
#include <limits>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "query/bind_builder.hpp"
#include "query/filter_shape.hpp"
#include "query/label_tracks_sql.hpp"
#include "query/matched_index_walk.hpp"
#include "query/ranked_matches_page.hpp"
#include "query/rating_order_page.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

using domain::MissingFilterDto;
using domain::SortDirDto;
using domain::TrackSortDto;

constexpr std::string_view kFindTracksFailed = "DB_FIND_TRACKS_FAILED";
// The page readers in the query folder clamp with limits of their own, also 10,000; the values
// have to stay equal for their pages to match the plain statement's.
constexpr std::int64_t kMaxLimit = 10'000;
// Caps the lowest rating a filter may ask for and closes the range when no upper end is given.
constexpr std::uint8_t kTopRatingHalfStars = 10;
// Stored paths may hold either separator, so they are brought to "/" before being compared with a
// normalised folder path.
constexpr std::string_view kFolderColumn = "replace(t.rel_path, '\\', '/')";
// Appends " WHERE " before the first condition and " AND " before each later one.
class Conditions {
  public:
    explicit Conditions(SqlBuilder& sql) : sql_(sql) {}
    // The caller has to push a condition after every call, or the statement is left with a
    // dangling WHERE or AND. The first-condition flag belongs to this object, so code adding
    // conditions to the same statement later writes its own AND.
    SqlBuilder& next() {
        sql_.push(first_ ? " WHERE " : " AND ");
        first_ = false;
        return sql_;
    }

  private:
    SqlBuilder& sql_;
    bool first_ = true;
};

// Compares a prefix of the path instead of using LIKE, so "%" and "_" in folder names are plain
// characters. A path that does not normalise becomes the constant 0 and selects nothing.
void push_folder_condition(SqlBuilder& sql, const domain::FolderScopeDto& folder) {
    const auto path = normalize_folder_path(folder.rel_path);
    if (!path) {
        sql.push("0");
        return;
    }
    // The empty path is the root: recursively it takes every track, otherwise only those whose
    // path has no separator.
    if (path->empty()) {
        if (folder.recursive)
            sql.push("1");
        else
            sql.push("instr(").push(kFolderColumn).push(", '/') = 0");
        return;
    }
    // The trailing "/" keeps "Rock/Live" from matching "Rock/Live 2/a.flac". The length is in code
    // points because SQLite's substr counts characters of text, not bytes: "Été/" is 4 characters
    // but 6 bytes.
    const std::string prefix = *path + "/";
    const std::string n = std::to_string(domain::text::count_code_points(prefix));
    sql.push("substr(").push(kFolderColumn).push(", 1, ").push(n).push(") = ").push_bind(prefix);
    // Whatever follows the prefix must be a bare file name: under "Rock/Live/" (10 characters) the
    // text from character 11 on may hold no further "/".
    if (!folder.recursive)
        sql.push(" AND instr(substr(")
            .push(kFolderColumn)
            .push(", ")
            .push(n)
            .push(" + 1), '/') = 0");
}

// Each list ends in a unique key, the track id or the position in the id array, so rows never tie
// and successive pages neither repeat nor skip a row of an unchanged list. The specialised readers
// walk indexes built for these orders, so the keys and those indexes have to change together.
std::vector<std::string_view> order_keys(TrackSortDto sort, SearchPlanKind plan) {
    static constexpr std::string_view artist = "t.artist_text COLLATE NOCASE";
    static constexpr std::string_view album = "t.album_title COLLATE NOCASE";
    static constexpr std::string_view title = "t.title COLLATE NOCASE";
    switch (sort) {
        case TrackSortDto::Artist:
            return {artist, album, "t.disc_no", "t.track_no", title, "t.id"};
        case TrackSortDto::Album:
            return {album, artist, "t.disc_no", "t.track_no", title, "t.id"};
        case TrackSortDto::Title:
            return {title, "t.id"};
        case TrackSortDto::Year:
            return {"t.year", artist, "t.id"};
        case TrackSortDto::Duration:
            return {"t.duration_ms", "t.id"};
        case TrackSortDto::Added:
            return {"t.added_at", "t.id"};
        case TrackSortDto::Rating:
            // The rating has to stay the first key: the reader of the rating order cuts it off and
            // uses the remaining keys for the unrated tracks.
            return {"COALESCE(r.stars, 0)", artist, album, "t.track_no", "t.id"};
        case TrackSortDto::Relevance:
            // The rank expression needs the full-text table itself in FROM, which the statements
            // arrange for exactly this sort and plan. Without a search there is no relevance, and
            // the artist order stands in.
            if (plan == SearchPlanKind::Fts)
                return {kTrackFtsRank, "t.id"};
            if (plan == SearchPlanKind::Ids)
                return {"j.key"};
            return order_keys(TrackSortDto::Artist, plan);
    }
    return {"t.id"};
}

}  // namespace

// Where both the filter and the search terms set a bound, the narrower one wins: years from 1990
// and from 1985 merge to 1990. Bounds that cross, such as 2000 to 1990, are kept and match no
// track. Label names come from the terms alone; the filter's label ids are tested separately.
MergedTrackFilter merge_track_filter(const domain::TrackFilterDto& filter,
                                     const SearchQuery& terms) {
    MergedTrackFilter merged;
    merged.label_names = terms.labels;
    if (filter.year_min && terms.year_min)
        merged.year_min = std::max(*filter.year_min, *terms.year_min);
    else
        merged.year_min = filter.year_min ? filter.year_min : terms.year_min;
    if (filter.year_max && terms.year_max)
        merged.year_max = std::min(*filter.year_max, *terms.year_max);
    else
        merged.year_max = filter.year_max ? filter.year_max : terms.year_max;
    merged.liked = filter.liked || terms.liked;
    merged.lossless = filter.lossless || terms.lossless;
    const bool terms_rating = terms.rating_min && terms.rating_max;
    // A filter minimum of 6 with terms of 4 to 8 gives 6 to 8, and without terms 6 to 10. A
    // minimum above 10 is lowered to 10, so it still finds the top rating. A rating in the terms
    // counts only when both its ends are set.
    if (filter.rating_min) {
        const std::uint8_t lowest = std::min(*filter.rating_min, kTopRatingHalfStars);
        merged.rating = terms_rating
                            ? std::pair{std::max(lowest, *terms.rating_min), *terms.rating_max}
                            : std::pair{lowest, kTopRatingHalfStars};
    } else if (terms_rating) {
        merged.rating = std::pair{*terms.rating_min, *terms.rating_max};
    }
    return merged;
}

// `fts_join` has to be the same here and in `build_track_filter_sql`, whose MATCH condition names
// the joined table when it is true. `ratings_join` is needed as soon as a condition or sort key
// reads `r.stars`; being a LEFT JOIN, it keeps tracks that have no rating row.
void push_track_from_clause(SqlBuilder& sql, const SearchPlan& plan, bool fts_join,
                            bool ratings_join) {
    switch (plan.kind) {
        case SearchPlanKind::None:
            sql.push(" FROM tracks t");
            break;
        case SearchPlanKind::Fts:
            sql.push(fts_join ? " FROM tracks_fts JOIN tracks t ON t.id = tracks_fts.rowid"
                              : " FROM tracks t");
            break;
        case SearchPlanKind::Ids:
            // The ids travel as one bound JSON array, and `j.key`, the position in it, carries the
            // plan's order for the relevance sort.
            sql.push(" FROM json_each(")
                .push_bind(ids_json_array(plan.ids))
                .push(") j JOIN tracks t ON t.id = j.value");
            break;
    }
    if (ratings_join)
        sql.push(" LEFT JOIN ratings r ON r.track_id = t.id");
}

// Writes nothing when no condition applies, not even WHERE. When `merged.rating` is set, the FROM
// clause has to include `ratings r` already.
void build_track_filter_sql(SqlBuilder& sql, const domain::TrackFilterDto& filter,
                            const MergedTrackFilter& merged, const SearchPlan& plan,
                            bool fts_join) {
    Conditions where(sql);
    if (plan.kind == SearchPlanKind::Fts) {
        if (fts_join)
            where.next().push("tracks_fts MATCH ").push_bind(plan.expression);
        else
            where.next()
                .push("t.id IN (SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ")
                .push_bind(plan.expression)
                .push(")");
    }
    // The unary "+" leaves the value unchanged but keeps SQLite from using the term to search an
    // index on that column. Any other treatment than these two adds no condition; the second needs
    // its parentheses because of the OR.
    if (filter.missing == MissingFilterDto::Hide)
        where.next().push("+t.missing_since IS NULL AND +t.root_offline = 0");
    else if (filter.missing == MissingFilterDto::Only)
        where.next().push("(t.missing_since IS NOT NULL OR t.root_offline = 1)");
    // A folder is relative to its root, so without a root id it is ignored.
    if (filter.root_id) {
        where.next().push("t.root_id = ").push_bind(*filter.root_id);
        if (filter.folder)
            push_folder_condition(where.next(), *filter.folder);
    }
    // An existence test keeps a track with several genres to one row, where a join could repeat
    // it.
    if (filter.genre)
        where.next()
            .push(
                "EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id = tg.genre_id "
                "WHERE tg.track_id = t.id AND g.name = ")
            .push_bind(*filter.genre)
            .push(" COLLATE NOCASE)");
    // A track whose year is NULL fails either comparison, so setting one bound already leaves it
    // out.
    if (merged.year_min)
        where.next().push("t.year >= ").push_bind(*merged.year_min);
    if (merged.year_max)
        where.next().push("t.year <= ").push_bind(*merged.year_max);
    if (merged.liked)
        where.next().push(
            "EXISTS (SELECT 1 FROM favorites f WHERE f.entity = 'track' AND f.entity_id = t.id)");
    if (merged.lossless)
        where.next().push("t.codec IN ('flac', 'alac', 'ape', 'pcm', 'wavpack')");
    // Each label adds its own condition, so a track has to hold all of them, by id and by name
    // alike.
    for (const auto id : filter.label_ids)
        query::push_label_track_ids(where.next(), true, "l.id = ", id);
    for (const auto& name : merged.label_names)
        query::push_label_track_ids(where.next(), true, "l.name = ", name, " COLLATE NOCASE");
    // Both ends are included, and a track without a rating counts as 0, so a range starting at 0
    // keeps the unrated.
    if (merged.rating)
        where.next()
            .push("COALESCE(r.stars, 0) BETWEEN ")
            .push_bind(std::int64_t{merged.rating->first})
            .push(" AND ")
            .push_bind(std::int64_t{merged.rating->second});
}

// Returns the text and leaves appending it to the caller. The direction goes on every key, the id
// included, so descending is the exact reverse of ascending: by title it reads "t.title COLLATE
// NOCASE DESC, t.id DESC".
std::string push_order_by(TrackSortDto sort, SortDirDto dir, SearchPlanKind plan) {
    const std::string_view direction = dir == SortDirDto::Asc ? " ASC" : " DESC";
    std::string out;
    for (const auto key : order_keys(sort, plan)) {
        if (!out.empty())
            out += ", ";
        out.append(key).append(direction);
    }
    return out;
}

SqlBuilder track_ids_statement(const domain::TrackPageArgs& args, const SearchPlan& plan) {
    const auto merged = merge_track_filter(args.filter, plan.terms);
    // SQLite reads a negative LIMIT as no limit at all; the clamp turns 0 and below into 1 row.
    const std::int64_t limit = std::clamp<std::int64_t>(args.limit, 1, kMaxLimit);
    const std::int64_t offset = std::max<std::int64_t>(args.offset, 0);
    // Only the relevance order needs the full-text table joined; other sorts test membership in a
    // subquery.
    const bool fts_join = args.sort == TrackSortDto::Relevance && plan.kind == SearchPlanKind::Fts;
    const bool ratings_join = merged.rating.has_value() || args.sort == TrackSortDto::Rating;
    SqlBuilder sql("SELECT t.id");
    if (args.sort == TrackSortDto::Rating && plan.kind == SearchPlanKind::None) {
        // No index gives the rating order, and the present-track list indexes would be walked
        // only to seek each row of the table in their own order: the table is read in turn.
        sql.push(" FROM tracks t NOT INDEXED LEFT JOIN ratings r ON r.track_id = t.id");
    } else {
        push_track_from_clause(sql, plan, fts_join, ratings_join);
    }
    build_track_filter_sql(sql, args.filter, merged, plan, fts_join);
    sql.push(" ORDER BY ")
        .push(push_order_by(args.sort, args.dir, plan.kind))
        .push(" LIMIT ")
        .push_bind(limit)
        .push(" OFFSET ")
        .push_bind(offset);
    return sql;
}

SqlBuilder track_page_statement(const domain::TrackPageArgs& args, const SearchPlan& plan) {
    const auto merged = merge_track_filter(args.filter, plan.terms);
    const bool fts_join = args.sort == TrackSortDto::Relevance && plan.kind == SearchPlanKind::Fts;
    SqlBuilder sql("SELECT ");
    sql.push(kTrackListColumns);
    push_track_from_clause(sql, plan, fts_join, true);
    // LEFT JOINs keep tracks without an album or album artist, so the page holds the same tracks
    // that the count statement, which skips these tables, counts.
    sql.push(
        " LEFT JOIN albums al ON al.id = t.album_id\n"
        " LEFT JOIN artists aa ON aa.id = al.album_artist_id");
    build_track_filter_sql(sql, args.filter, merged, plan, fts_join);
    sql.push(" ORDER BY ")
        .push(push_order_by(args.sort, args.dir, plan.kind))
        .push(" LIMIT ")
        .push_bind(std::clamp<std::int64_t>(args.limit, 1, kMaxLimit))
        .push(" OFFSET ")
        .push_bind(std::max<std::int64_t>(args.offset, 0));
    return sql;
}

// Uses the same conditions as the page but no order, so the full-text table is never joined and
// ratings only for a rating filter.
SqlBuilder track_count_statement(const domain::TrackPageArgs& args, const SearchPlan& plan) {
    const auto merged = merge_track_filter(args.filter, plan.terms);
    SqlBuilder sql("SELECT COUNT(*)");
    push_track_from_clause(sql, plan, false, merged.rating.has_value());
    build_track_filter_sql(sql, args.filter, merged, plan, false);
    return sql;
}

std::expected<TrackPage, StoreError> query_track_page(ConnectionPool& pool,
                                                      const domain::TrackPageArgs& args) {
    auto plan = search_tracks(pool, args);
    if (!plan)
        return std::unexpected(std::move(plan.error()));
    const SqlBuilder page_sql = track_page_statement(args, *plan);
    auto rows = ops::on_pool(pool, kFindTracksFailed,
                             [&](sqlite::Connection& connection)
                                 -> std::expected<std::vector<TrackListRow>, sqlite::Error> {
                                 auto statement = query::prepare_built(connection, page_sql);
                                 if (!statement)
                                     return std::unexpected(statement.error());
                                 return tracks::collect_track_list_rows(*statement);
                             });
    if (!rows)
        return std::unexpected(std::move(rows.error()));
    // Has to be the statement's clamped limit: with a raw limit of 50,000, a full page of 10,000
    // rows would look like the end of the list.
    const std::int64_t limit = std::clamp<std::int64_t>(args.limit, 1, kMaxLimit);
    const std::int64_t offset = std::max<std::int64_t>(args.offset, 0);
    const auto n = static_cast<std::int64_t>(rows->size());
    TrackPage page{std::move(*rows), 0};
    // A short page that has rows is the last one, so the total follows without a count: offset 200
    // and 37 rows of 100 make 237. The sum is capped at the largest integer instead of
    // overflowing.
    if (n > 0 && n < limit) {
        page.total = offset > std::numeric_limits<std::int64_t>::max() - n
                         ? std::numeric_limits<std::int64_t>::max()
                         : offset + n;
        return page;
    }
    // An empty first page means an empty list, and the total is already 0. A full page, or an
    // empty one at a later offset, does not tell the length and needs the count.
    if (n == 0 && offset == 0)
        return page;
    const SqlBuilder count_sql = track_count_statement(args, *plan);
    auto total = ops::on_pool(
        pool, kFindTracksFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::int64_t, sqlite::Error> {
            auto statement = query::prepare_built(connection, count_sql);
            if (!statement)
                return std::unexpected(statement.error());
            return sqlite::one_value<std::int64_t>(*statement, "the count of the list");
        });
    if (!total)
        return std::unexpected(std::move(total.error()));
    page.total = *total;
    return page;
}

std::expected<std::vector<std::int64_t>, StoreError> query_track_ids(
    ConnectionPool& pool, const domain::TrackPageArgs& args) {
    auto plan = search_tracks(pool, args);
    if (!plan)
        return std::unexpected(std::move(plan.error()));
    // Has to come before the readers below, which force an index with INDEXED BY that a
    // constant-false condition cannot be planned with. It follows the search, so a search error is
    // still reported.
    if (query::folder_selects_nothing(args.filter))
        return std::vector<std::int64_t>{};
    // The three tests exclude one another by sort and plan kind, so their order does not matter.
    if (query::reads_rating_order_in_parts(args, *plan))
        return ops::on_pool(pool, kFindTracksFailed, [&](sqlite::Connection& connection) {
            return query::rating_order_page(connection, args, *plan);
        });
    if (query::ranks_matches_alone(args, *plan))
        return ops::on_pool(pool, kFindTracksFailed, [&](sqlite::Connection& connection) {
            return query::ranked_matches_page(connection, args, *plan);
        });
    if (const auto index = query::present_index_for_matches(args, *plan))
        return ops::on_pool(pool, kFindTracksFailed, [&](sqlite::Connection& connection) {
            return query::matched_ids_page(connection, args, *plan, *index);
        });
    // Takes what the readers above decline, such as a title sort without search text or a plan
    // that is a list of ids.
    const SqlBuilder sql = track_ids_statement(args, *plan);
    return ops::on_pool(pool, kFindTracksFailed,
                        [&](sqlite::Connection& connection)
                            -> std::expected<std::vector<std::int64_t>, sqlite::Error> {
                            auto statement = query::prepare_built(connection, sql);
                            if (!statement)
                                return std::unexpected(statement.error());
                            return sqlite::collect_rows(*statement,
                                                        sqlite::column<std::int64_t>(0));
                        });
}

}  // namespace zuno::store
