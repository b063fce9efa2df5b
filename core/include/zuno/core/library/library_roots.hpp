#pragma once
// Library roots: registering a folder as a root, and reading one root back as the commands
// answer it. Every function is a blocking call on its caller's thread, as every store call is.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "zuno/core/librarysync/library_syncer.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/root_dto.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::library {

// One root as the program handles it: the stored row with its present tracks and its excludes.
using LibraryRoot = domain::RootDto;

// The stored row with its excludes, values as they are.
domain::RootDto root_dto_of(store::RootRow row, std::vector<std::string> excludes);

// The root of that id with its present-track count; `LIBRARY_ROOT_NOT_FOUND` when there is no
// such row or it is removed, `DB_LIST_ROOTS_FAILED` when it cannot be read.
std::expected<store::RootRow, domain::AppError> load_library_root(const store::Store& store,
                                                                  std::int64_t root_id);

// The root as it now stands, with its excludes in `rel_path` order. Reads the store only.
std::expected<domain::RootDto, domain::AppError> reload_root_config(const store::Store& store,
                                                                    std::int64_t root_id);

// Makes a folder a library root, one registration at a time (the syncer's registration lock):
// checks it (`validate_library_path`), brings it to canonical form, refuses a folder inside or
// around a root that is not removed (`LIBRARY_ROOT_OVERLAPS`; the same folder passes) and a
// folder whose canonical path is not UTF-8 (`LIBRARY_PATH_OPEN_FAILED`), stores or revives the
// root, marks its tracks online, (re)starts its sync service and answers the root.
//
// A failure up to the store write leaves the store unchanged; after it, what was written stays
// and no new service was started.
std::expected<domain::RootDto, domain::AppError> register_library_root(
    const store::Store& store, const librarysync::LibrarySyncer& syncer,
    const std::filesystem::path& path);

}  // namespace zuno::core::library
