#pragma once
// The details file of a stored cover: "<width> <height> <accent> <accent dark>", "-" for a
// missing accent, ASCII, no line end.
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/track_extras.hpp"

namespace zuno::core::covers {

// Width, height and the two accents of a usable details text; nothing for anything else.
std::optional<domain::CoverInfo> parse_cover_details(std::string_view text);

std::string format_cover_details(const domain::CoverInfo& cover);

}  // namespace zuno::core::covers
