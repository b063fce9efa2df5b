#pragma once
// A folder of files that test processes only read, made once and kept: every GoogleTest test
// runs in a process of its own, so a file made per process is made again for each test. The
// folder is made under an exclusive lock on a file beside it (the other processes wait for the
// one writer), in a ".partial" folder renamed into place once complete, so no reader sees half
// a folder and a writer that died leaves nothing taken for done. Folders are named
// `<stem>-<key>`, the key naming what makes them; made ones of the same stem under another key
// are removed when a new one is made.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zuno::testing {

// FNV-1a, 64 bits: a stable digest of the texts that make a folder.
class KeyDigest {
  public:
    KeyDigest& add(std::string_view bytes) {
        for (const unsigned char c : bytes) {
            value_ ^= c;
            value_ *= 0x100000001b3ULL;
        }
        value_ ^= 0xff;  // a separator, so that ("ab", "c") and ("a", "bc") differ
        value_ *= 0x100000001b3ULL;
        return *this;
    }
    KeyDigest& add(std::int64_t number) { return add(std::to_string(number)); }
    std::string hex() const {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out(16, '0');
        for (int i = 0; i < 16; ++i)
            out[static_cast<std::size_t>(i)] = kHex[(value_ >> (60 - 4 * i)) & 0xf];
        return out;
    }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// An exclusive lock on a file, held for the object's life.
class FileLock {
  public:
    explicit FileLock(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0)
            throw std::system_error(errno, std::generic_category(), "open " + path.string());
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                throw std::system_error(error, std::generic_category(), "flock " + path.string());
            }
        }
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
};

// The folder where this build tree keeps files made once for its tests (ZUNO_TEST_DATA, which
// CTest sets), or nothing when a test program runs without it.
inline std::optional<std::filesystem::path> test_data_folder() {
    const char* folder = std::getenv("ZUNO_TEST_DATA");
    if (folder == nullptr || *folder == '\0')
        return std::nullopt;
    return std::filesystem::path(folder);
}

// True for a folder (or its lock or partial folder) that `stem` made under another key than
// `key`.
inline bool made_under_other_key(const std::string& name, const std::string& stem,
                                 const std::string& key) {
    if (!name.starts_with(stem + "-"))
        return false;
    std::string_view rest = std::string_view(name).substr(stem.size() + 1);
    for (const std::string_view suffix : {".lock", ".partial"})
        if (rest.ends_with(suffix))
            rest.remove_suffix(suffix.size());
    if (rest.size() != 16 || rest == key)
        return false;
    return rest.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// `parent`/<stem>-<key>, made by `make` (given the empty folder to fill) unless it is there.
inline std::filesystem::path made_once(
    const std::filesystem::path& parent, const std::string& stem, const std::string& key,
    const std::function<void(const std::filesystem::path&)>& make) {
    namespace fs = std::filesystem;
    const auto folder = parent / (stem + "-" + key);
    if (fs::exists(folder))
        return folder;
    fs::create_directories(parent);
    FileLock lock(parent / (stem + "-" + key + ".lock"));
    if (fs::exists(folder))
        return folder;  // made by the process that held the lock before
    for (const auto& entry : fs::directory_iterator(parent))
        if (made_under_other_key(entry.path().filename().string(), stem, key))
            fs::remove_all(entry.path());
    const auto partial = parent / (stem + "-" + key + ".partial");
    fs::remove_all(partial);
    fs::create_directories(partial);
    make(partial);
    fs::rename(partial, folder);
    return folder;
}

}  // namespace zuno::testing
