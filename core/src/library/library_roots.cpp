/*
 * Loads, reloads and registers library roots, translating store and path failures into application
 * errors. Registration validates the folder, compares it with the known roots, stores it, marks it
 * online and starts its sync, in that order and under one lock. Its result is read back from the
 * store at the end.
 */
#include "zuno/core/library/library_roots.hpp"

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "zuno/core/library/library_folder_checks.hpp"
#include "zuno/core/librarysync/sync_triggers.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::library {

domain::RootDto root_dto_of(store::RootRow row, std::vector<std::string> excludes) {
    return domain::RootDto{
        row.id,       std::move(row.path), row.enabled,     std::move(row.status),
        row.added_at, row.last_scan_at,    row.track_count, std::move(excludes)};
}

std::expected<store::RootRow, domain::AppError> load_library_root(const store::Store& store,
                                                                  std::int64_t root_id) {
    auto row = store::load_root_row(store, root_id);
    if (!row) {
        return std::unexpected(store::store_error_to_app_error(std::move(row.error())));
    }
    // A removed root still has a row, but callers get the same "not found" error as for an id
    // without one.
    if (!*row || (*row)->status == store::kRootStatusRemoved) {
        return std::unexpected(
            store::library_path_error_to_app_error(store::LibraryPathError::root_not_found()));
    }
    return std::move(**row);
}

std::expected<domain::RootDto, domain::AppError> reload_root_config(const store::Store& store,
                                                                    std::int64_t root_id) {
    // Going through load_library_root makes a removed root an error here as well.
    auto row = load_library_root(store, root_id);
    if (!row) {
        return std::unexpected(std::move(row.error()));
    }
    auto excludes = store::list_root_excludes(store, root_id);
    if (!excludes) {
        return std::unexpected(store::store_error_to_app_error(std::move(excludes.error())));
    }
    return domain::RootDto{
        row->id,       std::move(row->path), row->enabled,     std::move(row->status),
        row->added_at, row->last_scan_at,    row->track_count, std::move(*excludes)};
}

std::expected<domain::RootDto, domain::AppError> register_library_root(
    const store::Store& store, const librarysync::LibrarySyncer& syncer,
    const std::filesystem::path& path) {
    // Held until the function returns. Without it, two registrations of nested folders could both
    // pass the overlap check before either is stored.
    std::lock_guard registration(*syncer.root_registration);

    auto validated = validate_library_path(path);
    if (!validated) {
        return std::unexpected(store::library_path_error_to_app_error(validated.error()));
    }
    // Resolved before the comparison, so a folder reached through a link is compared, and later
    // stored, under its real path.
    const auto canonical = canonical_library_path(*validated);

    auto roots = store::select_library_roots(store);
    if (!roots) {
        return std::unexpected(store::store_error_to_app_error(std::move(roots.error())));
    }
    for (const auto& root : *roots) {
        const std::filesystem::path existing(root.path);
        const bool inside = path_is_within(canonical, existing);
        const bool around = path_is_within(existing, canonical);
        // With "/music" registered, "/music" again is both inside and around and passes,
        // "/music/jazz" is only inside and "/" only around, so these two are refused. The equal
        // case must be tested first, since it satisfies the next condition too.
        if (inside && around) {
            continue;  // the same folder: registering it again is allowed
        }
        if (inside || around) {
            return std::unexpected(
                store::library_path_error_to_app_error(store::LibraryPathError::overlaps()));
        }
    }

    // A name that is not UTF-8 could only be stored replaced, naming no folder: refused.
    const std::string& text = canonical.native();
    if (!domain::text::is_valid_utf8(text)) {
        return std::unexpected(store::library_path_error_to_app_error(
            store::LibraryPathError::access(std::error_code(EILSEQ, std::generic_category()))));
    }

    auto root_id = syncer.store->upsert_library_root(text);
    if (!root_id) {
        return std::unexpected(std::move(root_id.error()));
    }
    // The folder has just been listed, so a root that was marked offline is cleared of that mark
    // before its sync starts.
    if (auto online = store::set_root_offline(store, *root_id, false); !online) {
        return std::unexpected(store::store_error_to_app_error(std::move(online.error())));
    }
    // A failure here is returned although the root is already stored; nothing rolls the row back.
    if (auto started = librarysync::trigger_root_sync(syncer, *root_id, text); !started) {
        return std::unexpected(std::move(started.error()));
    }
    // Read again instead of built from local values, so the caller gets the stored row with its
    // excludes.
    return reload_root_config(store, *root_id);
}

}  // namespace zuno::core::library
