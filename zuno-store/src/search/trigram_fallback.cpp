/*
 * Prepares the query words for the typo-tolerant search and orders the rows it found by how well
 * they match. Both sides are folded the same way, or their bytes could not be compared. One scorer
 * serves all rows, so the query's trigrams are cut once.
 */
#include "search/trigram_fallback.hpp"

#include <algorithm>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/search_text.hpp"

namespace zuno::store::search {

FallbackWords fallback_words(const SearchQuery& terms) {
    FallbackWords words;
    for (const auto& word : terms.terms) {
        auto folded = fold_search_text(word);
        if (folded.empty())
            continue;
        // The copy has to come first, since the move below gives the string away.
        if (domain::text::count_code_points(folded) >= 3)
            words.long_words.push_back(folded);
        words.query_words.push_back(std::move(folded));
    }
    return words;
}

std::vector<std::int64_t> scored_trigram_hits(
    const std::vector<std::tuple<std::int64_t, std::string>>& rows,
    const std::vector<std::string>& query_words) {
    std::vector<TrigramRow> views;
    views.reserve(rows.size());
    // The views point into the strings of `rows`, which outlive the call below.
    for (const auto& [id, text] : rows)
        views.push_back({id, text});
    return scored_trigram_hits(views, query_words);
}

std::vector<std::int64_t> scored_trigram_hits(std::span<const TrigramRow> rows,
                                              const std::vector<std::string>& query_words) {
    struct Hit {
        std::int64_t id;
        std::size_t position;
        double score;
    };
    std::vector<Hit> hits;
    TrigramRowScorer scorer(query_words);
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const auto& row = rows[position];
        // A folded text supplied by the caller saves folding the row again. Rows without a score
        // are dropped.
        if (auto score = row.folded ? scorer.score_folded(*row.folded) : scorer.score(row.text))
            hits.push_back({row.id, position, *score});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.score != b.score ? a.score > b.score : a.position < b.position;
    });
    // Cut only after sorting, so that the best hits remain and not the first ones read.
    if (hits.size() > kMaxTrigramHits)
        hits.resize(kMaxTrigramHits);
    std::vector<std::int64_t> ids;
    ids.reserve(hits.size());
    for (const auto& hit : hits)
        ids.push_back(hit.id);
    return ids;
}

}  // namespace zuno::store::search
