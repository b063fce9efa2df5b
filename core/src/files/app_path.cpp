#include "files/app_path.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "zuno/domain/utf8.hpp"

namespace zuno::core::files {
namespace {

constexpr std::string_view kForbidden = "\"*/:<>?\\|";

bool is_reserved_stem(std::string_view name) {
    auto stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') {
        stem.remove_suffix(1);
    }
    std::string upper(stem);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static constexpr std::array<std::string_view, 6> kFixed{"CON", "PRN",    "AUX",
                                                            "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kFixed.begin(), kFixed.end(), upper) != kFixed.end()) {
        return true;
    }
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.back() == ' ' || name.back() == '.') {
        return false;
    }
    for (std::size_t i = 0; i < name.size();) {
        auto d = domain::utf8::decode_one(name, i);
        i += d.length;
        char32_t c = d.code_point;
        if (!d.valid || c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
            (c < 0x80 && kForbidden.find(static_cast<char>(c)) != std::string_view::npos)) {
            return false;
        }
    }
    return !is_reserved_stem(name);
}

std::expected<std::filesystem::path, FileError> join_app_path(const std::filesystem::path& root,
                                                              std::string_view name) {
    if (!is_plain_file_name(name)) {
        return std::unexpected(FileError::of(FileErrorKind::BadRelativePath, std::string(name)));
    }
    std::error_code ec;
    auto canonical = std::filesystem::canonical(root, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory) {
            return std::unexpected(FileError::io(root, ec));
        }
        canonical = root;
    }
    return canonical / std::string(name);
}

}  // namespace zuno::core::files
