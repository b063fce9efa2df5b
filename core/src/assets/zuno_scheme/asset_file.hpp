#pragma once
// Reads a cover or background file for the `zuno` scheme: a checked relative path, kept inside
// its root, a regular file, under its kind's size limit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "assets/zuno_scheme/asset_folders.hpp"

namespace zuno::core::assets {

enum class AssetKind { Cover, Background };

inline constexpr std::uint64_t cover_file_limit = 2'097'152;
inline constexpr std::uint64_t background_file_limit = 16'777'216;

// The file's bytes (empty when `head_only`), or nothing when it is missing, refused,
// unreadable or over the limit (the last logs a warning).
std::optional<std::string> read_asset_file(const AssetFolders& folders, AssetKind kind,
                                           std::string_view name, bool head_only);

}  // namespace zuno::core::assets
