#pragma once
// The small surface the tray is built over: rows with an id, a label and an enabled state,
// separators, a menu made of them in order, and the icon that carries the menu. The program
// implements it over the panel's status-notifier item; tests use a fake. Each call answers an
// error text when the panel or the library refuses it.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zuno::core::integration::tray {

inline constexpr std::string_view kTrayTarget = "zuno_lib::integration::tray";

// The seven rows of the menu, top to bottom.
enum class TrayRow : std::uint8_t { NowPlaying, PlayPause, Previous, Next, Like, ShowHide, Quit };

// The row's id ("now_playing", "play_pause", …).
std::string_view tray_row_id(TrayRow row);
std::optional<TrayRow> tray_row_from_id(std::string_view id);

using TrayResult = std::expected<void, std::string>;

// What the icon is made from.
struct TrayIconSpec {
    std::string id;                                // "zuno"
    std::string tooltip;                           // the text of `tray.tooltip`
    std::span<const std::uint8_t> png;             // a 64 × 64 RGBA PNG image
    TrayRow secondary_target = TrayRow::ShowHide;  // what the middle click runs
    // Main thread: a click on a row (the middle click on the icon arrives as its target row).
    std::function<void(TrayRow)> on_row_clicked;
    // Main thread: the panel's host went away (false) or came back (true).
    std::function<void(bool)> on_host_changed;
};

class TrayBackend {
  public:
    virtual ~TrayBackend() = default;
    virtual TrayResult create_row(TrayRow row, std::string_view label, bool enabled) = 0;
    virtual TrayResult create_separator() = 0;
    // The menu of the created rows and separators, top to bottom: a row where the layout names
    // one, the next created separator where it holds none.
    virtual TrayResult build_menu(std::span<const std::optional<TrayRow>> layout) = 0;
    virtual TrayResult create_icon(TrayIconSpec spec) = 0;
    virtual TrayResult set_label(TrayRow row, std::string_view label) = 0;
    virtual TrayResult set_enabled(TrayRow row, bool enabled) = 0;
};

}  // namespace zuno::core::integration::tray
