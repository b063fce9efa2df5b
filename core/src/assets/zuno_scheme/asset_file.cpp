#include "assets/zuno_scheme/asset_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "zuno/domain/log.hpp"

namespace zuno::core::assets {
namespace {

namespace fs = std::filesystem;

class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Relative, no empty, "." or ".." segment, no NUL.
bool is_safe_relative_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t at = 0;
    while (at <= path.size()) {
        auto end = path.find('/', at);
        if (end == std::string_view::npos)
            end = path.size();
        auto segment = path.substr(at, end - at);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        at = end + 1;
    }
    return true;
}

bool is_inside(const fs::path& root, const fs::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *r != *p)
            return false;
    }
    return p != path.end();
}

}  // namespace

std::optional<std::string> read_asset_file(const AssetFolders& folders, AssetKind kind,
                                           std::string_view name, bool head_only) {
    const bool cover = kind == AssetKind::Cover;
    const std::string relative =
        std::string(cover ? "covers/" : "backgrounds/") + std::string(name);
    const std::uint64_t limit = cover ? cover_file_limit : background_file_limit;
    if (!is_safe_relative_path(relative))
        return std::nullopt;

    std::error_code ec;
    const fs::path root = fs::canonical(cover ? folders.cache_dir : folders.config_dir, ec);
    if (ec)
        return std::nullopt;
    const fs::path resolved = fs::canonical(root / relative, ec);
    if (ec || !is_inside(root, resolved))
        return std::nullopt;

    UniqueFd fd(::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > limit) {
        domain::log::warn("zuno_lib::assets", "Asset over its size limit, not served",
                          {{"len", size}, {"limit", limit}});
        return std::nullopt;
    }
    if (head_only)
        return std::string();

    // Read at most limit + 1 bytes: one past the limit tells a file that grew meanwhile.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    for (;;) {
        auto room = std::min<std::uint64_t>(sizeof chunk, limit + 1 - bytes.size());
        auto n = ::read(fd.get(), chunk, static_cast<std::size_t>(room));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > limit)
            return std::nullopt;
    }
    return bytes;
}

}  // namespace zuno::core::assets
