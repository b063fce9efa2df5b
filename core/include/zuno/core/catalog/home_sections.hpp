#pragma once
// The Home screen in one answer: where listening left off, four album shelves and the library
// at a glance. Its reads block on the reader pool: the command runs on the blocking pool.
#include <cstddef>
#include <cstdint>
#include <expected>

#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/home_sections.hpp"

namespace zuno::core::catalog {

// The play sources looked at, and the entries kept, on the continue-listening shelf.
inline constexpr std::int64_t kContinueListeningCandidates = 16;
inline constexpr std::size_t kContinueListeningEntries = 8;
// The rows of each album shelf.
inline constexpr std::int64_t kHomeShelfRows = 20;
// An album is rediscovered when its last counted play is older than this (90 days).
inline constexpr std::int64_t kRediscoverAfterMs = 7'776'000'000;

// Reads `catalog.now_ms` once, then every shelf one after another; the first failing read ends
// it with that read's error and no partial answer.
std::expected<domain::HomeSectionsDto, domain::AppError> home_sections(const CatalogStore& catalog);

}  // namespace zuno::core::catalog
