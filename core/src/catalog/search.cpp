// The search box's answer. The matching ids come from the shared track query (present
// tracks, relevance order, at most 150), their full rows from one more statement; the album
// and artist groups and the best match are made in memory from those tracks.
#include "zuno/core/catalog/search.hpp"
#include "zuno/core/catalog/search_grouping.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/search_syntax.hpp"
#include "zuno/store/search_track_records.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::core::catalog {
namespace {

domain::TrackPageArgs search_track_query(std::string_view text) {
    domain::TrackPageArgs args;
    args.filter.text = std::string(text);
    args.filter.missing = domain::MissingFilterDto::Hide;
    args.sort = domain::TrackSortDto::Relevance;
    args.dir = domain::SortDirDto::Asc;
    args.limit = kSearchIdLimit;
    args.offset = 0;
    return args;
}

}  // namespace

std::expected<domain::SearchResults, domain::AppError> search_catalog(const CatalogStore& catalog,
                                                                      std::string query) {
    // The length is the text as typed, before the trim.
    if (auto fits = ipc::ensure_max_chars(query, kSearchQueryMaxChars, "query"); !fits) {
        return std::unexpected(std::move(fits.error()));
    }
    const std::string text(domain::text::trim_white_space(query));
    // Blank, or no word, term, bound or flag: nothing to look for.
    if (store::parse_search_syntax(text) == store::SearchQuery{}) {
        return build_search_results(std::move(query), text, {});
    }
    auto ids = store::query_track_ids(catalog.store, search_track_query(text));
    if (!ids) {
        return std::unexpected(store::store_error_to_app_error(std::move(ids.error())));
    }
    auto rows = store::search_track_records(catalog.store, *ids);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    std::vector<domain::Track> tracks;
    tracks.reserve(rows->size());
    for (auto& row : *rows) {
        tracks.push_back(store::track_from_row(std::move(row)));
    }
    return build_search_results(std::move(query), text, std::move(tracks));
}

}  // namespace zuno::core::catalog
