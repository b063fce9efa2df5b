/*
 * Finds the real path of a track's file or of a folder within a root, and refuses what resolves to
 * somewhere outside that root. Database reads happen on the calling thread; the file-system work
 * runs as a pool task that the caller waits for. Both public lookups end in ensure_inside_root,
 * which makes the final decision on resolved paths.
 */
#include "zuno/core/library/reveal_paths.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "zuno/core/library/library_roots.hpp"
#include "zuno/domain/cue/cue_path.hpp"
#include "zuno/fs/roots.hpp"
#include "zuno/store/folder_paths.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::library {
namespace {

using RevealPathResult = std::expected<std::filesystem::path, store::LibraryPathError>;

domain::AppError lookup_task_failed(std::string cause) {
    return attach_error_source(domain::AppError("FOLDER_REVEAL_FAILED", domain::Severity::Warning,
                                                "The folder lookup task failed"),
                               std::move(cause));
}

// Runs `step` on the pool and waits for it; a throw, or a pool that takes no more work, is the
// lookup task's failure.
template <class Step>
std::expected<std::filesystem::path, domain::AppError> run_lookup_task(const LookupTasks& tasks,
                                                                       Step step) {
    if (tasks.pool == nullptr) {
        return std::unexpected(lookup_task_failed("no blocking pool"));
    }
    // The hook runs inside the task, so it holds up or fails the lookup just as the step itself
    // would.
    auto task = tasks.pool->spawn([before = tasks.before_task, step = std::move(step)]() {
        if (before) {
            before();
        }
        return step();
    });
    // Only a starting value: join either replaces it or throws, and then the function returns from
    // a handler.
    RevealPathResult found = std::unexpected(store::LibraryPathError::outside_root());
    try {
        found = task.join();
    } catch (const std::exception& failure) {
        return std::unexpected(lookup_task_failed(failure.what()));
    } catch (...) {
        return std::unexpected(lookup_task_failed("unknown failure"));
    }
    // The task ran but refused the path, which is reported as a path error and not as a failed
    // task.
    if (!found) {
        return std::unexpected(store::library_path_error_to_app_error(found.error()));
    }
    return std::move(*found);
}

}  // namespace

std::expected<std::filesystem::path, store::LibraryPathError> ensure_inside_root(
    const std::filesystem::path& root, const std::filesystem::path& item) {
    std::error_code ec;
    // canonical needs the path to exist, so a missing root or item ends as an access error with
    // the system's code.
    auto canonical_root = std::filesystem::canonical(root, ec);
    if (ec) {
        return std::unexpected(store::LibraryPathError::access(ec));
    }
    auto canonical_item = std::filesystem::canonical(item, ec);
    if (ec) {
        return std::unexpected(store::LibraryPathError::access(ec));
    }
    // Compared only after links and dot segments are resolved: a link inside the root that points
    // elsewhere is refused, as is a path that climbs out with "..".
    if (!fs::lies_inside(canonical_item, canonical_root)) {
        return std::unexpected(store::LibraryPathError::outside_root());
    }
    return canonical_item;
}

std::vector<std::filesystem::path> reveal_candidate_roots(
    const std::vector<store::RootRow>& roots) {
    std::vector<std::filesystem::path> candidates;
    for (const auto& root : roots) {
        // A disabled root, or one whose status is not OK, is no candidate, so its files count as
        // outside every root.
        if (root.enabled && root.status == store::kRootStatusOk) {
            candidates.emplace_back(root.path);
        }
    }
    return candidates;
}

std::expected<std::filesystem::path, store::LibraryPathError> resolve_in_first_root(
    const std::vector<std::filesystem::path>& candidates, const std::filesystem::path& file) {
    for (const auto& root : candidates) {
        // The root is picked with both paths still as stored; they are resolved only in the call
        // that follows.
        if (fs::lies_inside(file, root)) {
            return ensure_inside_root(root, file);  // only the first holder is tried
        }
    }
    return std::unexpected(store::LibraryPathError::outside_root());
}

// Appends the slash-separated names one at a time and skips empty ones: "/music" with "a//b/"
// gives "/music/a/b". It does not filter "..", so the result has to pass ensure_inside_root.
std::filesystem::path join_root_names(const std::filesystem::path& root,
                                      std::string_view normalized) {
    std::filesystem::path joined = root;
    std::size_t start = 0;
    while (start < normalized.size()) {
        // find gives npos for the last name; clamping it to the size makes start pass the end and
        // stops the loop.
        const std::size_t end = std::min(normalized.find('/', start), normalized.size());
        if (end > start) {
            // A piece holds no slash and so is never absolute; appending an absolute path would
            // replace the root instead of extending it.
            joined /= std::filesystem::path(std::string(normalized.substr(start, end - start)));
        }
        start = end + 1;
    }
    return joined;
}

std::expected<std::filesystem::path, domain::AppError> resolve_track_file(
    const store::Store& store, std::string_view stored_path, const LookupTasks& tasks) {
    // A cue track's stored path carries more than a file name; only the file part exists on disk.
    std::filesystem::path file(domain::cue::split_cue_track_path(stored_path).file);
    auto roots = store::select_library_roots(store);
    if (!roots) {
        return std::unexpected(store::store_error_to_app_error(std::move(roots.error())));
    }
    return run_lookup_task(tasks,
                           [candidates = reveal_candidate_roots(*roots), file = std::move(file)] {
                               return resolve_in_first_root(candidates, file);
                           });
}

std::expected<std::filesystem::path, domain::AppError> resolve_root_folder(
    const store::Store& store, std::int64_t root_id, std::string_view rel_path,
    const LookupTasks& tasks) {
    auto root = load_library_root(store, root_id);
    if (!root) {
        return std::unexpected(std::move(root.error()));
    }
    // An empty path, or one the normaliser refuses, stands for the root folder itself.
    const std::string normalized = store::normalize_folder_path(rel_path).value_or(std::string());
    std::filesystem::path root_path(root->path);
    // The lambda owns copies of both values, so the task does not depend on this call's locals.
    return run_lookup_task(tasks, [root_path, normalized] {
        return ensure_inside_root(root_path, join_root_names(root_path, normalized));
    });
}

}  // namespace zuno::core::library
