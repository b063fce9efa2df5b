// The candidate queries of background enrichment and the attempts it records.
#include <array>
#include <string>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/enrich.hpp"

namespace zuno::store::enrich {
namespace {

// A track wants lyrics: present, titled, not turned down, no lyrics from the user or online and
// none with timing, not tried after the cutoff.
constexpr std::string_view kLyricsBody =
    "t.id AS id FROM tracks t\n"
    "WHERE t.missing_since IS NULL AND t.root_offline = 0 AND TRIM(t.title) <> ''\n"
    "AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)\n"
    "AND NOT EXISTS (SELECT 1 FROM lyrics l\n"
    "WHERE l.track_id = t.id\n"
    "AND (l.source IN ('user', 'online') OR l.kind <> 'plain'))\n"
    "AND NOT EXISTS (SELECT 1 FROM enrich_tried x\n"
    "WHERE x.feature = 'lyrics' AND x.subject_id = t.id\n"
    "AND x.tried_at > ?1)";

// An album wants a cover: none shown and none chosen, a present track with a release id of its
// own or from an accepted match, not tried after the cutoff.
constexpr std::string_view kCoversBody =
    "al.id AS id FROM albums al\n"
    "WHERE (al.cover_hash IS NULL OR al.cover_hash = '')\n"
    "AND NOT EXISTS (SELECT 1 FROM album_cover_choice c WHERE c.album_id = al.id)\n"
    "AND EXISTS (SELECT 1 FROM tracks t\n"
    "WHERE t.album_id = al.id AND t.missing_since IS NULL\n"
    "AND t.root_offline = 0\n"
    "AND ((t.mb_release_id IS NOT NULL AND t.mb_release_id <> '')\n"
    "OR EXISTS (SELECT 1 FROM online_matches m\n"
    "WHERE m.entity = 'track' AND m.local_id = t.id\n"
    "AND m.status IN ('auto', 'confirmed')\n"
    "AND m.release_mbid IS NOT NULL\n"
    "AND m.release_mbid <> '')))\n"
    "AND NOT EXISTS (SELECT 1 FROM enrich_tried x\n"
    "WHERE x.feature = 'covers' AND x.subject_id = al.id\n"
    "AND x.tried_at > ?1)";

// An artist wants information: not hidden, a MusicBrainz id of its own or from an accepted
// match where it is the first main artist, a present track, not tried after the cutoff.
constexpr std::string_view kArtistInfoBody =
    "a.id AS id FROM artists a\n"
    "WHERE NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = a.id)\n"
    "AND ((a.mb_artist_id IS NOT NULL AND a.mb_artist_id <> '')\n"
    "OR EXISTS (SELECT 1 FROM online_matches m\n"
    "JOIN track_artists ta ON ta.track_id = m.local_id\n"
    "AND ta.artist_id = a.id AND ta.role = 'main'\n"
    "AND ta.position = 0\n"
    "WHERE m.entity = 'track' AND m.status IN ('auto', 'confirmed')\n"
    "AND m.artist_mbid IS NOT NULL AND m.artist_mbid <> ''))\n"
    "AND EXISTS (SELECT 1 FROM track_artists ta JOIN tracks t ON t.id = ta.track_id\n"
    "WHERE ta.artist_id = a.id AND t.missing_since IS NULL\n"
    "AND t.root_offline = 0)\n"
    "AND NOT EXISTS (SELECT 1 FROM enrich_tried x\n"
    "WHERE x.feature = 'artist_info' AND x.subject_id = a.id\n"
    "AND x.tried_at > ?1)";

// The statements that run: each answers the same ids as its body above, ascending, written so
// that the walk reads only narrow lists and turns an item down at its cheapest test. Lyrics read
// the tracks that may still want them, kept (tracks/lookup_lists.hpp) with the time of their last
// lookup: the never-tried ones in track order through their own index, merged with the range of
// those looked up at or before the cutoff, so a find never steps over the tracks tried lately;
// the count takes the range of the recent lookups from the whole list.
// Covers merge two lists in album order: the albums that show no cover (their own index) less the
// albums looked up after the cutoff (the attempts' primary key, read in album order: the unary
// plus keeps SQLite from reading them by time, which would need a sort), so a find steps over the
// albums done lately without a probe for each; only the albums left are tested for a chosen
// cover and a present track with a release id. The inner LIMIT -1 keeps the inner ORDER BY, which
// SQLite would otherwise drop and then sort the whole answer, so the merge streams in order and a
// find stops at its limit.
// Artist information walks the kept list of the artists with an id to look up
// (`enrich_artists_with_mbid`, kept by the schema's triggers) in artist order, its lookup time
// turning down the ones done lately, and tests only those for being hidden or without a present
// track.
constexpr std::string_view kLyricsWanted =
    "SELECT w.track_id AS id FROM enrich_lyrics_wanted w\n"
    "INDEXED BY idx_enrich_lyrics_wanted_untried WHERE w.tried_at IS NULL\n"
    "UNION ALL SELECT w.track_id FROM enrich_lyrics_wanted w\n"
    "INDEXED BY idx_enrich_lyrics_wanted_tried WHERE w.tried_at <= ?1\n"
    "ORDER BY 1";

constexpr std::string_view kLyricsLeft =
    "SELECT (SELECT COUNT(*) FROM enrich_lyrics_wanted)\n"
    "- (SELECT COUNT(*) FROM enrich_lyrics_wanted WHERE tried_at > ?1)";

constexpr std::string_view kCoversWanted =
    "SELECT w.id AS id FROM (SELECT al.id AS id FROM albums al\n"
    "INDEXED BY idx_albums_without_cover\n"
    "WHERE al.cover_hash IS NULL OR al.cover_hash = ''\n"
    "EXCEPT SELECT x.subject_id FROM enrich_tried x\n"
    "WHERE x.feature = 'covers' AND +x.tried_at > ?1\n"
    "ORDER BY 1 LIMIT -1) w\n"
    "WHERE NOT EXISTS (SELECT 1 FROM album_cover_choice c WHERE c.album_id = w.id)\n"
    "AND EXISTS (SELECT 1 FROM tracks t\n"
    "WHERE t.album_id = w.id AND t.missing_since IS NULL AND t.root_offline = 0\n"
    "AND ((t.mb_release_id IS NOT NULL AND t.mb_release_id <> '')\n"
    "OR EXISTS (SELECT 1 FROM online_matches m\n"
    "WHERE m.entity = 'track' AND m.local_id = t.id AND m.status IN ('auto', 'confirmed')\n"
    "AND m.release_mbid IS NOT NULL AND m.release_mbid <> '')))\n"
    "ORDER BY 1";

constexpr std::string_view kArtistInfoWanted =
    "SELECT w.artist_id AS id FROM enrich_artists_with_mbid w\n"
    "WHERE (w.tried_at IS NULL OR w.tried_at <= ?1)\n"
    "AND NOT EXISTS (SELECT 1 FROM artist_info_hidden h WHERE h.artist_id = w.artist_id)\n"
    "AND EXISTS (SELECT 1 FROM track_artists ta JOIN tracks t ON t.id = ta.track_id\n"
    "WHERE ta.artist_id = w.artist_id AND t.missing_since IS NULL AND t.root_offline = 0)\n"
    "ORDER BY 1";

std::string_view wanted_sql(EnrichStoreFeature feature) noexcept {
    switch (feature) {
        case EnrichStoreFeature::Lyrics:
            return kLyricsWanted;
        case EnrichStoreFeature::Covers:
            return kCoversWanted;
        case EnrichStoreFeature::ArtistInfo:
            return kArtistInfoWanted;
    }
    return kLyricsWanted;
}

constexpr std::size_t index_of(EnrichStoreFeature feature) noexcept {
    return static_cast<std::size_t>(feature);
}

}  // namespace

std::int64_t enrich_window_ms(EnrichStoreFeature feature) noexcept {
    return feature == EnrichStoreFeature::ArtistInfo ? kEnrichLongWindowMs : kEnrichShortWindowMs;
}

std::string_view enrich_feature_name(EnrichStoreFeature feature) noexcept {
    switch (feature) {
        case EnrichStoreFeature::Lyrics:
            return "lyrics";
        case EnrichStoreFeature::Covers:
            return "covers";
        case EnrichStoreFeature::ArtistInfo:
            return "artist_info";
    }
    return "lyrics";
}

std::string_view enrich_candidate_body(EnrichStoreFeature feature) noexcept {
    switch (feature) {
        case EnrichStoreFeature::Lyrics:
            return kLyricsBody;
        case EnrichStoreFeature::Covers:
            return kCoversBody;
        case EnrichStoreFeature::ArtistInfo:
            return kArtistInfoBody;
    }
    return kLyricsBody;
}

const std::string& find_enrich_candidates_sql(EnrichStoreFeature feature) {
    static const std::array<std::string, 3> sql = [] {
        std::array<std::string, 3> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = std::string(wanted_sql(static_cast<EnrichStoreFeature>(i))) + " LIMIT ?2";
        }
        return texts;
    }();
    return sql[index_of(feature)];
}

const std::string& count_enrich_left_sql(EnrichStoreFeature feature) {
    static const std::array<std::string, 3> sql = [] {
        std::array<std::string, 3> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto feature = static_cast<EnrichStoreFeature>(i);
            texts[i] = feature == EnrichStoreFeature::Lyrics
                           ? std::string(kLyricsLeft)
                           : "SELECT COUNT(*) FROM (" + std::string(wanted_sql(feature)) + ")";
        }
        return texts;
    }();
    return sql[index_of(feature)];
}

std::expected<std::vector<std::int64_t>, StoreError> find_enrich_candidates(
    const Store& store, EnrichStoreFeature feature, std::int64_t cutoff_ms, std::int64_t limit) {
    const std::string& sql = find_enrich_candidates_sql(feature);
    return ops::read(store, kEnrichReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::collect_rows(connection, sql, sqlite::column<std::int64_t>(0), cutoff_ms,
                                    limit);
    });
}

std::expected<std::int64_t, StoreError> count_enrich_left(const Store& store,
                                                          EnrichStoreFeature feature,
                                                          std::int64_t cutoff_ms) {
    const std::string& sql = count_enrich_left_sql(feature);
    return ops::read(store, kEnrichReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::one_row(connection, sql, "no count row", sqlite::column<std::int64_t>(0),
                               cutoff_ms);
    });
}

std::expected<std::int64_t, StoreError> count_enrich_tried(const Store& store,
                                                           EnrichStoreFeature feature,
                                                           std::int64_t cutoff_ms) {
    return ops::read(store, kEnrichReadFailed, [&](sqlite::Connection& connection) {
        return sqlite::one_row(connection, kCountEnrichTriedSql, "no count row",
                               sqlite::column<std::int64_t>(0), enrich_feature_name(feature),
                               cutoff_ms);
    });
}

std::expected<void, StoreError> record_enrich_attempt(const Store& store,
                                                      EnrichStoreFeature feature,
                                                      std::int64_t subject_id,
                                                      std::int64_t tried_at_ms) {
    return ops::write(store, kEnrichWriteFailed, [&](sqlite::Connection& connection) {
        return connection.run(kRecordEnrichAttemptSql, enrich_feature_name(feature), subject_id,
                              tried_at_ms);
    });
}

}  // namespace zuno::store::enrich
