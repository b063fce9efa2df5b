#pragma once
// The library steps of choosing the library folder: the chosen folder registered as a root,
// then the root's stored path checked again, since the folder may change while the
// registration runs. Blocking file-system and store calls on the caller's thread.
#include <expected>
#include <filesystem>
#include <functional>

#include "zuno/core/library/library_roots.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::library {

// Runs between the registration and the second check (tests change the folder there).
using AfterRootRegistered = std::function<void(const LibraryRoot&)>;

// The root's checked path on success. A failure of the second check is the folder check's
// error; the root stays registered (and syncing).
std::expected<std::filesystem::path, domain::AppError> register_library_folder(
    const store::Store& store, const librarysync::LibrarySyncer& syncer,
    const std::filesystem::path& chosen, const AfterRootRegistered& after_registered = {});

}  // namespace zuno::core::library
