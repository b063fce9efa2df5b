// The search box's answer. The matching ids come from the shared track query (present
// tracks, relevance order, at most 150), their full rows from one more statement; the album
// and artist groups and the best match are made in memory from those tracks. While the
// catalogue index answers, the ids come with the fields the groups read, and only the tracks
// the answer shows are read whole.
#include "zuno/core/catalog/search.hpp"
#include "zuno/core/catalog/search_grouping.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/search_matches.hpp"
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

// A matched track as the groups read it: the fields they compare and count, nothing else.
domain::Track grouping_track(const store::SearchMatchFields& fields) {
    domain::Track track;
    track.id = fields.id;
    track.title = fields.title;
    track.artist = fields.artist;
    track.album = fields.album;
    if (fields.album_artist)
        track.album_artist = std::string(*fields.album_artist);
    track.cover_hash = fields.cover_hash;
    return track;
}

// The answer from the catalogue index's matches: every track as the groups read it, then the
// whole records of those the answer shows. Nothing when the index does not rank this text or a
// commit landed before the records were read: the statements answer then.
std::optional<std::expected<domain::SearchResults, domain::AppError>> search_from_index(
    const CatalogStore& catalog, std::string& query, const std::string& text) {
    auto matches = store::indexed_search_matches(catalog.store, search_track_query(text));
    if (!matches)
        return std::nullopt;
    const auto& fields = matches->tracks();
    std::vector<std::string_view> titles;
    titles.reserve(fields.size());
    for (const auto& track : fields)
        titles.push_back(track.title);
    const auto shown = search_ranks_shown(text, titles);
    std::vector<std::int64_t> shown_ids;
    shown_ids.reserve(shown.size());
    for (const auto rank : shown)
        shown_ids.push_back(fields[rank].id);
    auto records = store::search_match_records(catalog.store, *matches, shown_ids);
    if (!records)
        return std::unexpected(store::store_error_to_app_error(std::move(records.error())));
    if (!*records)
        return std::nullopt;
    std::vector<domain::Track> tracks;
    tracks.reserve(fields.size());
    for (const auto& track : fields)
        tracks.push_back(grouping_track(track));
    for (std::size_t i = 0; i < shown.size(); ++i)
        tracks[shown[i]] = store::track_from_row(std::move((**records)[i]));
    return build_search_results(std::move(query), text, std::move(tracks));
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
    if (auto answered = search_from_index(catalog, query, text))
        return std::move(*answered);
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
