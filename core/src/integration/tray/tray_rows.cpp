#include <array>
#include <utility>

#include "zuno/core/integration/tray/tray_backend.hpp"

namespace zuno::core::integration::tray {
namespace {

constexpr std::array<std::pair<TrayRow, std::string_view>, 7> kRowIds{{
    {TrayRow::NowPlaying, "now_playing"},
    {TrayRow::PlayPause, "play_pause"},
    {TrayRow::Previous, "previous"},
    {TrayRow::Next, "next"},
    {TrayRow::Like, "like"},
    {TrayRow::ShowHide, "show_hide"},
    {TrayRow::Quit, "quit"},
}};

}  // namespace

std::string_view tray_row_id(TrayRow row) {
    for (const auto& [known, id] : kRowIds) {
        if (known == row) {
            return id;
        }
    }
    return {};
}

std::optional<TrayRow> tray_row_from_id(std::string_view id) {
    for (const auto& [row, known] : kRowIds) {
        if (known == id) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace zuno::core::integration::tray
