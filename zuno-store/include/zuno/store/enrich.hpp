#pragma once
// What background enrichment remembers: for artist information, covers and lyrics, the items
// that still want an online lookup, how many there are, how many were looked up after a cutoff,
// and the one write that records a lookup (`enrich_tried`, one row per item and feature).
// Track matching keeps its own tables (`matches.hpp`).
//
// Reads fail with `Failed` "DB_ENRICH_READ_FAILED", the write with "DB_ENRICH_WRITE_FAILED".
// Times and cutoffs are milliseconds since 1970; an item counts as tried when its row's
// `tried_at` is later than the cutoff. Blocking: call them on a blocking thread.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/store/store.hpp"

namespace zuno::store::enrich {

inline constexpr std::string_view kEnrichReadFailed = "DB_ENRICH_READ_FAILED";
inline constexpr std::string_view kEnrichWriteFailed = "DB_ENRICH_WRITE_FAILED";

// The features this store keeps attempts of, by the store's own numbering.
enum class EnrichStoreFeature : std::uint8_t { Lyrics = 0, Covers = 1, ArtistInfo = 2 };

// The ask-again windows the callers subtract from now: 14 days for lyrics and covers, 30 for
// artist information.
inline constexpr std::int64_t kEnrichShortWindowMs = 1'209'600'000;
inline constexpr std::int64_t kEnrichLongWindowMs = 2'592'000'000;
std::int64_t enrich_window_ms(EnrichStoreFeature feature) noexcept;

// "lyrics", "covers", "artist_info": the value stored in `enrich_tried.feature`.
std::string_view enrich_feature_name(EnrichStoreFeature feature) noexcept;

// The feature's candidate query after its "SELECT ", one column `id`, ?1 the cutoff: the plain
// statement of which items want a lookup. The statements below answer the same ids, written for
// speed over large libraries.
std::string_view enrich_candidate_body(EnrichStoreFeature feature) noexcept;

// The full statements that run, for their query plans.
const std::string& find_enrich_candidates_sql(EnrichStoreFeature feature);
const std::string& count_enrich_left_sql(EnrichStoreFeature feature);
inline constexpr std::string_view kCountEnrichTriedSql =
    "SELECT COUNT(*) FROM enrich_tried WHERE feature = ?1 AND tried_at > ?2";
inline constexpr std::string_view kRecordEnrichAttemptSql =
    "INSERT INTO enrich_tried (feature, subject_id, tried_at) VALUES (?1, ?2, ?3)\n"
    "             ON CONFLICT (feature, subject_id) DO UPDATE SET tried_at = excluded.tried_at";

// At most `limit` ids of items that want a lookup, ascending.
std::expected<std::vector<std::int64_t>, StoreError> find_enrich_candidates(
    const Store& store, EnrichStoreFeature feature, std::int64_t cutoff_ms, std::int64_t limit);

// How many items `find_enrich_candidates` would answer without a limit.
std::expected<std::int64_t, StoreError> count_enrich_left(const Store& store,
                                                          EnrichStoreFeature feature,
                                                          std::int64_t cutoff_ms);

// How many rows of the feature were written after the cutoff (items satisfied since included).
std::expected<std::int64_t, StoreError> count_enrich_tried(const Store& store,
                                                           EnrichStoreFeature feature,
                                                           std::int64_t cutoff_ms);

// Inserts the item's row or moves its time to `tried_at_ms`; one statement, no transaction.
std::expected<void, StoreError> record_enrich_attempt(const Store& store,
                                                      EnrichStoreFeature feature,
                                                      std::int64_t subject_id,
                                                      std::int64_t tried_at_ms);

}  // namespace zuno::store::enrich
