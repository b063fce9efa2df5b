#pragma once
// A fresh folder made by mkdtemp under the system's temporary folder, for one test. It throws
// when the folder cannot be made (a test never falls back to a shared folder or to an empty
// path, which would write into the working folder) and removes only the folder it made.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zuno::testing {

class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix = "zuno-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        path_ = std::filesystem::canonical(pattern);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;  // never empty: the constructor throws first
};

}  // namespace zuno::testing
