/*
 * Turns one path of an open request into a file or folder item, or nothing when it cannot be used;
 * a relative path counts only if a base is given.
 */
#include "zuno/core/app/open/classify_open_path.hpp"

#include <system_error>

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::app::open {
namespace {

bool starts_with_two_separators(std::string_view text) {
    return text.size() >= 2 &&
           ((text[0] == '/' && text[1] == '/') || (text[0] == '\\' && text[1] == '\\'));
}

}  // namespace

std::optional<OpenItem> classify_open_path(const std::filesystem::path& path,
                                           const std::optional<std::filesystem::path>& base) {
    // Tested on the path as given, before the file system is touched: "//host/share" is refused,
    // "/music" goes on.
    if (starts_with_two_separators(domain::text::utf8_lossy(path.native()))) {
        return std::nullopt;
    }
    std::filesystem::path absolute = path;
    if (!absolute.is_absolute()) {
        if (!base) {
            return std::nullopt;
        }
        absolute = *base / path;
    }
    std::error_code error;
    // status() follows links, so a link to a folder is classified as a folder.
    const auto status = std::filesystem::status(absolute, error);
    if (error || !std::filesystem::exists(status)) {
        return std::nullopt;
    }
    const auto kind =
        std::filesystem::is_directory(status) ? OpenItemKind::Folder : OpenItemKind::File;
    return OpenItem{kind, std::move(absolute)};
}

}  // namespace zuno::core::app::open
