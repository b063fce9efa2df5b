#pragma once
// A temporary folder for file-system tests, removed with everything in it at the end.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zuno::core::fixtures {

class FixtureFolder {
  public:
    FixtureFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zuno-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
    }
    ~FixtureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Writes `bytes` to root/relative (folders made as needed) and returns the full path.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        const auto path = root_ / relative;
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
    std::filesystem::path root_;
};

}  // namespace zuno::core::fixtures
