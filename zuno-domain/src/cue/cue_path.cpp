#include "zuno/domain/cue/cue_path.hpp"

namespace zuno::domain::cue {
namespace {

constexpr std::string_view kNumberTag = "cue=";

}  // namespace

std::string virtual_path(std::string_view file_path, std::uint8_t number) {
    std::string path(file_path);
    path.push_back(kCueSeparator);
    path.append(kNumberTag);
    path.append(std::to_string(number));
    return path;
}

CueTrackPath split_cue_track_path(std::string_view path) {
    const std::size_t separator = path.rfind(kCueSeparator);
    if (separator != std::string_view::npos) {
        std::string_view suffix = path.substr(separator + 1);
        if (suffix.starts_with(kNumberTag) && suffix.size() > kNumberTag.size()) {
            suffix.remove_prefix(kNumberTag.size());
            unsigned value = 0;
            bool fits = true;
            for (const char c : suffix) {
                if (c < '0' || c > '9') {
                    fits = false;
                    break;
                }
                value = value * 10 + static_cast<unsigned>(c - '0');
                if (value > 255) {
                    fits = false;
                    break;
                }
            }
            if (fits) {
                return {std::string(path.substr(0, separator)), static_cast<std::uint8_t>(value)};
            }
        }
    }
    return {std::string(path), std::nullopt};
}

bool is_cue_safe_path(std::string_view path) noexcept {
    return path.find(kCueSeparator) == std::string_view::npos;
}

}  // namespace zuno::domain::cue
