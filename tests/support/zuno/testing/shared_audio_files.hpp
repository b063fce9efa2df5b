#pragma once
// Audio fixture files made once per build tree and shared by every test process that asks for
// the same set. Each test is a process of its own, so a set made in one is kept for the others
// under ZUNO_FIXTURE_CACHE (the build tree's test-fixtures folder, set by CTest): in a folder
// named after the set and a digest of its recipes and of the fixture script, so that a changed
// recipe or script makes the files again. A set is built in a .partial folder and renamed into
// place under a lock, so that processes started together make it once and none reads half of
// it. The files are read-only to the tests: a test that changes one works on its own copy.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "zuno/testing/audio_files.hpp"

namespace zuno::testing {

struct SharedAudioFiles {
    std::filesystem::path folder;  // the files, by the recipes' names
    nlohmann::json manifest;       // as make_audio_files answers it
};

namespace shared_audio_detail {

// FNV-1a, 64 bits: a stable name for what made a set, not a guard against forgery.
inline std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

inline std::string whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An exclusive flock on `path` (made if missing), held until destruction.
class HeldLock {
  public:
    explicit HeldLock(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0) {
            throw std::system_error(errno, std::generic_category(), "open " + path.string());
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                throw std::system_error(error, std::generic_category(), "flock " + path.string());
            }
        }
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int fd_;
};

inline constexpr std::string_view kManifestName = ".manifest.json";
inline constexpr std::string_view kLockName = ".lock";
inline constexpr std::string_view kPartialName = ".partial";

}  // namespace shared_audio_detail

// The files of `recipes` (see make_audio_files) under the set `name`, made now unless this build
// tree already holds them for the same recipes and script.
inline SharedAudioFiles shared_audio_files(const std::string& name, const nlohmann::json& recipes) {
    namespace detail = shared_audio_detail;
    const char* cache = std::getenv("ZUNO_FIXTURE_CACHE");
    if (cache == nullptr || *cache == '\0') {
        throw std::runtime_error("ZUNO_FIXTURE_CACHE is not set");
    }
    const auto script = source_folder() / "tests/support/fixtures/make_audio_files.py";
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(
                      detail::fnv1a(detail::whole_file(script), detail::fnv1a(recipes.dump()))));
    const auto set_folder = std::filesystem::path(cache) / name;
    const auto folder = set_folder / digest;
    if (!std::filesystem::exists(folder / detail::kManifestName)) {
        std::filesystem::create_directories(set_folder);
        const detail::HeldLock lock(set_folder / detail::kLockName);
        if (!std::filesystem::exists(folder / detail::kManifestName)) {
            // Whatever else the set's folder holds is of other recipes or scripts, or was left
            // half made by a run that stopped.
            for (const auto& entry : std::filesystem::directory_iterator(set_folder)) {
                if (entry.path().filename() != detail::kLockName) {
                    std::filesystem::remove_all(entry.path());
                }
            }
            const auto partial = set_folder / detail::kPartialName;
            const auto manifest = make_audio_files(partial, recipes);
            {
                std::ofstream out(partial / detail::kManifestName);
                out << manifest.dump();
                if (!out.flush()) {
                    throw std::runtime_error("cannot write the manifest in " + partial.string());
                }
            }
            std::filesystem::rename(partial, folder);
        }
    }
    SharedAudioFiles files{
        folder, nlohmann::json::parse(detail::whole_file(folder / detail::kManifestName))};
    return files;
}

}  // namespace zuno::testing
