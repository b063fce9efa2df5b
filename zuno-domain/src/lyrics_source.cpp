/*
 * Converts a lyrics source to its name and back through one table, in which the enum's numeric
 * value is the index.
 */
#include "zuno/domain/lyrics_source.hpp"

#include <array>

namespace zuno::domain {

namespace {
// Reordering these names without the enum would change what each one means.
constexpr std::array<std::string_view, 4> kNames = {"user", "sidecar", "embedded", "online"};
}

std::string_view lyrics_source_name(LyricsSource source) {
    return kNames[static_cast<std::size_t>(source)];
}

std::optional<LyricsSource> lyrics_source_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<LyricsSource>(i);
        }
    }
    return std::nullopt;
}

}  // namespace zuno::domain
