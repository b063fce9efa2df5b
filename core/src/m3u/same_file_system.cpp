#include <sys/stat.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zuno/core/m3u/playlist_writer.hpp"

namespace zuno::core::m3u {
namespace {

std::optional<dev_t> device_of(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_dev;
}

// The answers already found for folders, by path: a folder's answer is its own device, or, when
// it is not there, that of its nearest folder that is.
using FolderDevices = std::unordered_map<std::string, std::optional<dev_t>>;

// A track whose file is gone is judged by the nearest folder of its path that is there.
std::optional<dev_t> device_of_track(const std::filesystem::path& file,
                                     FolderDevices* known = nullptr) {
    std::filesystem::path probe = file;
    std::vector<std::string> folders;  // the folders examined, which take the answer found
    std::optional<dev_t> device;
    for (bool is_file = true;; is_file = false) {
        if (!is_file && known != nullptr) {
            if (const auto found = known->find(probe.native()); found != known->end()) {
                device = found->second;
                break;
            }
            folders.push_back(probe.native());
        }
        device = device_of(probe);
        if (device || !probe.has_relative_path()) {
            break;
        }
        probe = probe.parent_path();
    }
    if (known != nullptr) {
        for (auto& folder : folders) {
            known->emplace(std::move(folder), device);
        }
    }
    return device;
}

}  // namespace

bool on_same_file_system(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const auto folder_device = device_of(folder);
    if (!folder_device) {
        return false;
    }
    const auto file_device = device_of_track(file);
    return file_device && *file_device == *folder_device;
}

SameFileSystem same_file_system_folder_examined_once() {
    struct Examined {
        std::filesystem::path folder;
        std::optional<dev_t> device;
        FolderDevices track_folders;
    };
    return [examined = std::optional<Examined>()](const std::filesystem::path& file,
                                                  const std::filesystem::path& folder) mutable {
        if (!examined || examined->folder != folder) {
            examined = Examined{folder, device_of(folder), {}};
        }
        if (!examined->device) {
            return false;
        }
        const auto file_device = device_of_track(file, &examined->track_folders);
        return file_device && *file_device == *examined->device;
    };
}

}  // namespace zuno::core::m3u
