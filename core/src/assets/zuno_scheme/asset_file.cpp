/*
 * Reads one cover or background through a chain of checks, where a failure at any step gives
 * nothing. The path is checked first, then the file is opened, and its size and bytes both come
 * from that one open file.
 */
#include "assets/zuno_scheme/asset_file.hpp"

#include <sys/stat.h>

#include "zuno/domain/log.hpp"
#include "zuno/fs/checked_read.hpp"
#include "zuno/fs/relative_path.hpp"
#include "zuno/fs/roots.hpp"

namespace zuno::core::assets {

std::optional<std::string> read_asset_file(const AssetFolders& folders, AssetKind kind,
                                           std::string_view name, bool head_only) {
    const bool cover = kind == AssetKind::Cover;
    // The kind's folder is part of the checked path, so the root below is the cache or
    // configuration folder itself.
    const std::string relative =
        std::string(cover ? "covers/" : "backgrounds/") + std::string(name);
    const std::uint64_t limit = cover ? cover_file_limit : background_file_limit;
    if (!fs::check_safe_relative_path(relative))
        return std::nullopt;

    auto root = fs::canonical_root(cover ? folders.cache_dir : folders.config_dir, false);
    if (!root)
        return std::nullopt;
    const auto path = *root / relative;
    if (!fs::resolve_inside_root(*root, path))
        return std::nullopt;
    auto file = fs::open_file_checked(path);
    if (!file)
        return std::nullopt;

    // Measures the open file, so a path replaced in the meantime does not change what is measured
    // and read.
    struct stat info {};
    if (::fstat(file->fd(), &info) != 0)
        return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // The limit is inclusive: a cover of exactly 2097152 bytes is served.
    if (size > limit) {
        domain::log::warn("zuno_lib::assets", "Asset over its size limit, not served",
                          {{"len", size}, {"limit", limit}});
        return std::nullopt;
    }
    // Comes after the checks, so an empty string still means that the file exists and fits.
    if (head_only)
        return std::string();
    // A file that grew past the limit meanwhile is refused too, without a log line.
    auto bytes = fs::read_open_file_capped(std::move(*file), path, limit);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

}  // namespace zuno::core::assets
