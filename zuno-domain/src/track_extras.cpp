#include "zuno/domain/track_extras.hpp"

#include <array>

namespace zuno::domain {

std::string_view cover_source_name(CoverSource source) {
    static constexpr std::array<std::string_view, 4> kNames = {"embedded", "folder", "online",
                                                               "user"};
    return kNames[static_cast<std::size_t>(source)];
}

}  // namespace zuno::domain
