#include <sys/stat.h>

#include "zuno/core/m3u/playlist_writer.hpp"

namespace zuno::core::m3u {
namespace {

bool device_of(const std::filesystem::path& path, dev_t& device) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    device = info.st_dev;
    return true;
}

}  // namespace

bool on_same_file_system(const std::filesystem::path& file, const std::filesystem::path& folder) {
    dev_t folder_device{};
    if (!device_of(folder, folder_device)) {
        return false;
    }
    // A track whose file is gone is judged by the nearest folder of its path that is there.
    std::filesystem::path probe = file;
    dev_t file_device{};
    while (!device_of(probe, file_device)) {
        if (!probe.has_relative_path()) {
            return false;
        }
        probe = probe.parent_path();
    }
    return file_device == folder_device;
}

}  // namespace zuno::core::m3u
