#pragma once
// The window's five layout modes (the full window and four compact players) and what the page
// learns about the layout.
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class LayoutMode : std::uint8_t { Full, MiniBar, MiniSquare, MiniStrip, MiniVisualizer };

struct LayoutStateDto {
    LayoutMode mode = LayoutMode::Full;
    LayoutMode last_mini = LayoutMode::MiniBar;
    bool operator==(const LayoutStateDto&) const = default;
};

// The module path every layout record is registered under.
inline constexpr std::string_view kLayoutWireModule = "zuno_lib::app::layout";

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(LayoutMode);
ZUNO_WIRE_RECORD_CODEC(LayoutStateDto);

}  // namespace zuno::domain::wire
