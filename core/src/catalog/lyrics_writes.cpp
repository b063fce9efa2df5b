/*
 * Carries the lyrics writes through to the store, one store call for each. The store's answer goes
 * through as_app_result, so callers see application errors and no store errors. Nothing is checked
 * or changed on the way: the record, track id and skip flag reach the store as given.
 */
#include "zuno/core/catalog/lyrics_writes.hpp"

#include "zuno/store/store_error.hpp"

namespace zuno::core::catalog {
namespace {

// A void result has no value to hand on, so success becomes an empty expected. Only the error
// needs converting, and it is moved out of `done`.
std::expected<void, domain::AppError> as_app_result(std::expected<void, store::StoreError> done) {
    if (!done) {
        return std::unexpected(store::store_error_to_app_error(std::move(done.error())));
    }
    return {};
}

}  // namespace

std::expected<void, domain::AppError> save_online_lyrics(const CatalogStore& catalog,
                                                         const store::LyricsRecord& record,
                                                         std::int64_t track_id) {
    return as_app_result(store::upsert_lyrics(catalog.store, track_id, record));
}

std::expected<void, domain::AppError> save_user_lyrics(const CatalogStore& catalog,
                                                       const store::LyricsRecord& record,
                                                       std::int64_t track_id) {
    return as_app_result(store::upsert_lyrics(catalog.store, track_id, record));
}

std::expected<void, domain::AppError> set_lyrics_online_skip(const CatalogStore& catalog,
                                                             std::int64_t track_id, bool skip) {
    return as_app_result(store::set_lyrics_online_skip(catalog.store, track_id, skip));
}

}  // namespace zuno::core::catalog
