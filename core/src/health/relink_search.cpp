/*
 * Looks through a chosen folder for the audio file with a given size and content key.
 * relink_search resolves the folder, finds the library root that contains it, then takes items
 * from RelinkWalk and puts each through ever more costly checks: kind and extension, size, place
 * in the root, and last the key. The first match ends the search. Reaching a limit gives
 * RelinkTruncated, so a search cut short is not mistaken for one that found nothing.
 */
#include "zuno/core/health/relink_search.hpp"

#include <stdlib.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "health/relink_walk.hpp"
#include "zuno/core/mediascan/stored_file_fields.hpp"
#include "zuno/fs/audio_extension.hpp"
#include "zuno/fs/file_key.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::health {

namespace {

namespace stdfs = std::filesystem;

// realpath allocates its result with malloc when given no buffer, so it must go back through free.
struct FreeDeleter {
    void operator()(char* text) const noexcept { ::free(text); }
};

// The path with every link resolved, or the system's reason why not.
std::expected<std::string, std::error_code> canonical_text(const stdfs::path& path) {
    std::unique_ptr<char, FreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) {
        return std::unexpected(std::error_code(errno, std::system_category()));
    }
    return std::string(resolved.get());
}

domain::AppError folder_unopenable(const stdfs::path& folder, const std::error_code& cause) {
    return domain::attach_error_source(
        domain::AppError("HEALTH_RELINK_FAILED", domain::Severity::Warning,
                         "Could not open the chosen folder"),
        mediascan::path_text_of(folder) + ": " + cause.message());
}

domain::AppError folder_outside_library() {
    return domain::AppError("HEALTH_FOLDER_OUTSIDE_LIBRARY", domain::Severity::Warning,
                            "The folder is not inside a library folder");
}

// The root of the search and its canonical folder.
struct SearchRoot {
    const librarysync::RootSyncConfig* config = nullptr;
    stdfs::path canonical;
};

// Returns the first root in the given order that contains the folder. Both sides are compared with
// links resolved, and a root that cannot be resolved is passed over so that the others still get
// their turn.
std::optional<SearchRoot> containing_root(const stdfs::path& folder,
                                          std::span<const librarysync::RootSyncConfig> roots) {
    for (const auto& root : roots) {
        auto canonical = canonical_text(root.root);
        if (canonical && fs::lies_inside(folder, *canonical)) {
            return SearchRoot{&root, stdfs::path(std::move(*canonical))};
        }
    }
    return std::nullopt;
}

// Where a walked file stands for the root, or none when the root does not take it: not below
// the root, deeper than the limit, hidden or excluded.
std::optional<RelinkFound> candidate_of(const std::string& walked, const SearchRoot& root,
                                        std::size_t max_depth) {
    const stdfs::path file(walked);
    if (!fs::lies_inside(file, root.canonical)) {
        return std::nullopt;
    }
    // With the root at /mnt/music, the file /mnt/music/a/b.flac gives a/b.flac, which is two
    // components.
    const stdfs::path relative = file.lexically_relative(root.canonical);
    std::size_t components = 0;
    for (const auto& name : relative) {
        if (name.empty() || name == ".") {
            return std::nullopt;
        }
        ++components;
    }
    // Depth is counted from the root here but from the chosen folder in the walk. With a limit of
    // 5 and a folder three levels below the root, a file four levels further down is walked, yet
    // refused for its seven components.
    if (components == 0 || components > max_depth) {
        return std::nullopt;
    }
    // Built on the root as configured, not on its resolved form, so the result keeps the
    // configured spelling even when the root is a link.
    const stdfs::path candidate = root.config->root / relative;
    if (librarysync::is_ignored_sync_path(*root.config, candidate)) {
        return std::nullopt;
    }
    return RelinkFound{mediascan::path_text_of(candidate), mediascan::path_text_of(relative),
                       root.config->root_id};
}

}  // namespace

std::expected<RelinkSearchOutcome, domain::AppError> relink_search(
    const stdfs::path& folder, std::span<const librarysync::RootSyncConfig> roots,
    std::string_view file_key, std::uint64_t size_bytes, const RelinkSearchOptions& options) {
    auto start = canonical_text(folder);
    if (!start) {
        return std::unexpected(folder_unopenable(folder, start.error()));
    }
    const auto root = containing_root(stdfs::path(*start), roots);
    if (!root) {
        return std::unexpected(folder_outside_library());
    }
    const RelinkLimits& limits = options.limits;
    std::size_t items = 0;
    std::size_t keys = 0;
    RelinkWalk walk(std::move(*start), limits.max_depth);
    while (walk.next()) {
        // Checked once a further item exists: with a limit of 3, a folder of exactly three items
        // is searched in full and a fourth ends it.
        if (items == limits.max_items) {
            return RelinkTruncated{};
        }
        ++items;
        if (walk.kind() != RelinkWalkKind::Other ||
            !fs::is_supported_audio_extension(stdfs::path(walk.name()))) {
            continue;
        }
        // An unreadable size is an empty optional, which equals no number, so such a file is
        // skipped too.
        if (walk.size() != size_bytes) {
            continue;
        }
        auto found = candidate_of(walk.path(), *root, limits.max_depth);
        if (!found) {
            continue;
        }
        // Only files that passed all the earlier checks use up this limit, as computing a key is
        // the step that needs the file's content.
        if (keys == limits.max_keys) {
            return RelinkTruncated{};
        }
        ++keys;
        const stdfs::path walked(walk.path());
        auto key = options.file_key ? options.file_key(walked) : fs::compute_file_key(walked);
        // A file whose key cannot be computed is skipped like one that differs, though it has used
        // one of the allowed keys.
        if (key && *key == file_key) {
            return std::move(*found);
        }
    }
    return RelinkNotFound{};
}

}  // namespace zuno::core::health
