#pragma once
// The lyrics writes the lyrics commands and the online lookup make through the catalogue, on
// the writer pool, with the store's failures as application errors (`DB_SAVE_TRACK_FAILED`).
// They block: callers run them on the blocking pool.
#include <cstdint>
#include <expected>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/store/lyrics_store.hpp"

namespace zuno::core::catalog {

// Lyrics found online (the online lookup, `lyrics_online_apply`).
std::expected<void, domain::AppError> save_online_lyrics(const CatalogStore& catalog,
                                                         const store::LyricsRecord& record,
                                                         std::int64_t track_id);
// Lyrics the user saved or imported (`lyrics_save_user`, `lyrics_import`).
std::expected<void, domain::AppError> save_user_lyrics(const CatalogStore& catalog,
                                                       const store::LyricsRecord& record,
                                                       std::int64_t track_id);
// Keeps the track out of online lookups (`skip`), or lets it back in.
std::expected<void, domain::AppError> set_lyrics_online_skip(const CatalogStore& catalog,
                                                             std::int64_t track_id, bool skip);

}  // namespace zuno::core::catalog
