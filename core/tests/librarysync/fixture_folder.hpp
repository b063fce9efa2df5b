#pragma once
// A temporary folder for file-system tests with helpers to fill it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::fixtures {

class FixtureFolder {
  public:
    const std::filesystem::path& root() const { return folder_.path(); }

    // Writes `bytes` to root/relative (folders made as needed) and returns the full path.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        const auto path = root() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Sets the file's last-write time to `ms` milliseconds after the Unix epoch.
    static void set_mtime_ms(const std::filesystem::path& path, std::int64_t ms) {
        const auto sys =
            std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(ms));
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(sys));
    }

  private:
    zuno::testing::TempFolder folder_;
};

}  // namespace zuno::core::fixtures
