/*
 * Turns the search text of a page request into a plan: a full-text expression to run later, or a
 * finished list of track ids. The text is parsed into free words and field filters, which together
 * form the expression. If there are only free words, a probe checks whether that expression finds
 * enough tracks; if not, trigram matches are scored and added behind the probe's hits. Any case
 * that the fallback cannot serve or improve leaves the full-text plan as it is.
 */
#include "zuno/store/track_search.hpp"

#include <unordered_set>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"
#include "search/trigram_fallback.hpp"
#include "search/trigram_ranking.hpp"
#include "zuno/store/search_text.hpp"

namespace zuno::store {

namespace {

constexpr std::string_view kSearchFailed = "DB_SEARCH_FAILED";
using search::kProbeSize;

// The tokens of a value split at white space, joined by blanks.
std::string joined_tokens(std::string_view value) {
    std::string out;
    // Pieces that yield no token are skipped without leaving a stray blank, so a value made only
    // of such pieces gives an empty string.
    SearchWords pieces(value);
    while (auto piece = pieces.next()) {
        if (auto token = fts_prefix_token(*piece)) {
            if (!out.empty())
                out += ' ';
            out += *token;
        }
    }
    return out;
}

void add_field_clauses(std::vector<std::string>& clauses, std::string_view columns,
                       const std::vector<std::string>& values) {
    for (const auto& value : values) {
        const auto tokens = joined_tokens(value);
        // A column filter with nothing after the colon would be a syntax error in the whole
        // expression.
        if (!tokens.empty())
            clauses.push_back("{" + std::string(columns) + "} : " + tokens);
    }
}

// The best-ranked matches, at most five. Whether five exist is learnt first without ranking, so
// that a word with many matches does not rank them all; only fewer than five are ranked.
std::expected<std::vector<std::int64_t>, sqlite::Error> probe(sqlite::Connection& connection,
                                                              const std::string& expression) {
    auto any = sqlite::collect_rows(
        connection, "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ?1 LIMIT ?2",
        sqlite::column<std::int64_t>(0), expression, kProbeSize);
    // Five hits go back unranked, as the caller then looks only at their number. An error takes
    // the same way out.
    if (!any || any->size() >= static_cast<std::size_t>(kProbeSize))
        return any;
    return sqlite::collect_rows(connection,
                                "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ?1 ORDER BY " +
                                    std::string(kTrackFtsRank) + " LIMIT ?2",
                                sqlite::column<std::int64_t>(0), expression, kProbeSize);
}

std::expected<std::vector<std::int64_t>, sqlite::Error> trigram_hits(
    sqlite::Connection& connection, const std::string& expression,
    const std::vector<std::string>& query_words) {
    // SQL picks the candidates by rank; the scorer then decides which of them really resemble the
    // query and in what order.
    auto rows = search::ranked_trigram_rows(connection, expression, search::kTrigramQuerySize);
    if (!rows)
        return std::unexpected(rows.error());
    return search::scored_trigram_hits(*rows, query_words);
}

}  // namespace

// Blanks between the clauses mean AND in FTS5, so a track has to satisfy them all. The result is
// empty when nothing in the query yields a token.
std::string track_fts_expression(const SearchQuery& terms) {
    std::vector<std::string> clauses;
    std::string words;
    for (const auto& word : terms.terms) {
        if (auto token = fts_prefix_token(word)) {
            if (!words.empty())
                words += ' ';
            words += *token;
        }
    }
    if (!words.empty())
        clauses.push_back(std::move(words));
    add_field_clauses(clauses, "artists album_artist", terms.artists);
    add_field_clauses(clauses, "album", terms.albums);
    add_field_clauses(clauses, "genre", terms.genres);
    std::string expression;
    for (const auto& clause : clauses) {
        if (!expression.empty())
            expression += ' ';
        expression += clause;
    }
    return expression;
}

std::expected<SearchPlan, StoreError> search_tracks(ConnectionPool& pool,
                                                    const domain::TrackPageArgs& args) {
    SearchPlan plan;
    if (args.filter.text)
        plan.terms = parse_search_syntax(*args.filter.text);
    plan.expression = track_fts_expression(plan.terms);
    // An empty expression cannot be matched, so the plan keeps its default kind and no query is
    // run.
    if (plan.expression.empty())
        return plan;
    plan.kind = SearchPlanKind::Fts;
    const auto& terms = plan.terms;
    // The fallback looks at the free words alone, so its hits could ignore a field filter.
    if (!terms.artists.empty() || !terms.albums.empty() || !terms.genres.empty())
        return plan;

    const auto words = search::fallback_words(terms);
    const auto& query_words = words.query_words;
    const std::string trigrams = trigram_match_expression(words.long_words);
    // Without a word of three or more characters there is no trigram to look up.
    if (trigrams.empty())
        return plan;

    auto found =
        ops::on_pool(pool, kSearchFailed,
                     [&](sqlite::Connection& connection)
                         -> std::expected<std::optional<std::vector<std::int64_t>>, sqlite::Error> {
                         // The probe and the trigram query read one snapshot.
                         auto transaction = sqlite::Transaction::begin(connection);
                         if (!transaction)
                             return std::unexpected(transaction.error());
                         auto probed = probe(connection, plan.expression);
                         if (!probed)
                             return std::unexpected(probed.error());
                         // An empty optional, unlike an empty list, says that the full-text search
                         // finds enough by itself.
                         if (probed->size() >= static_cast<std::size_t>(kProbeSize))
                             return std::nullopt;
                         auto hits = trigram_hits(connection, trigrams, query_words);
                         if (!hits)
                             return std::unexpected(hits.error());
                         std::vector<std::int64_t> ids = std::move(*probed);
                         // The probe's hits stay in front in rank order, and trigram hits follow
                         // by score, without those already listed: 7, 2 and then 2, 9 give 7, 2,
                         // 9.
                         std::unordered_set<std::int64_t> listed(ids.begin(), ids.end());
                         for (const auto id : *hits)
                             if (listed.insert(id).second)
                                 ids.push_back(id);
                         if (auto committed = transaction->commit(); !committed)
                             return std::unexpected(committed.error());
                         return ids;
                     });
    if (!found)
        return std::unexpected(std::move(found.error()));
    // Neither a full probe nor an empty list changes the plan; it then stays a full-text one.
    if (*found && !(*found)->empty()) {
        plan.kind = SearchPlanKind::Ids;
        plan.ids = std::move(**found);
    }
    return plan;
}

}  // namespace zuno::store
