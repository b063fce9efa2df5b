#include <sys/stat.h>

#include <optional>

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

// A track whose file is gone is judged by the nearest folder of its path that is there.
std::optional<dev_t> device_of_track(const std::filesystem::path& file) {
    std::filesystem::path probe = file;
    for (;;) {
        if (auto device = device_of(probe)) {
            return device;
        }
        if (!probe.has_relative_path()) {
            return std::nullopt;
        }
        probe = probe.parent_path();
    }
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
    };
    return [examined = std::optional<Examined>()](const std::filesystem::path& file,
                                                  const std::filesystem::path& folder) mutable {
        if (!examined || examined->folder != folder) {
            examined = Examined{folder, device_of(folder)};
        }
        if (!examined->device) {
            return false;
        }
        const auto file_device = device_of_track(file);
        return file_device && *file_device == *examined->device;
    };
}

}  // namespace zuno::core::m3u
