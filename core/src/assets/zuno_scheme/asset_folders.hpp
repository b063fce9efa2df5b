#pragma once
// The program's folders as the `zuno` scheme sees them: covers under the cache folder,
// backgrounds under the configuration folder.
#include <filesystem>

namespace zuno::core::assets {

struct AssetFolders {
    std::filesystem::path config_dir;
    std::filesystem::path cache_dir;
    std::filesystem::path local_data_dir;
};

}  // namespace zuno::core::assets
