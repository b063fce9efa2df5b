/*
 * Builds the tray through a backend and publishes it in the application state. The rows come
 * first, then the separators, the menu that arranges them, and last the icon that carries the menu
 * and the click handlers. If there is no backend or a step fails, a warning is logged and the
 * caller gets null, with nothing registered.
 */
#include <array>
#include <optional>

#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::integration::tray {
namespace {

constexpr std::string_view kNoTray = "No system tray; close to tray and start hidden are off";
constexpr std::string_view kIconId = "zuno";

struct RowAtStart {
    TrayRow row;
    std::string_view key;
    bool enabled;
};

// The state before any track is known: the first row is a disabled caption, and the like row stays
// disabled until there is something to like.
constexpr std::array<RowAtStart, 7> kRowsAtStart{{
    {TrayRow::NowPlaying, "tray.nothing_playing", false},
    {TrayRow::PlayPause, "tray.play", true},
    {TrayRow::Previous, "tray.previous", true},
    {TrayRow::Next, "tray.next", true},
    {TrayRow::Like, "tray.like", false},
    {TrayRow::ShowHide, "tray.hide", true},
    {TrayRow::Quit, "tray.quit", true},
}};

// Row 1, a separator, rows 2 to 5, a separator, rows 6 and 7.
constexpr std::array<std::optional<TrayRow>, 9> kMenuLayout{
    TrayRow::NowPlaying, std::nullopt, TrayRow::PlayPause, TrayRow::Previous, TrayRow::Next,
    TrayRow::Like,       std::nullopt, TrayRow::ShowHide,  TrayRow::Quit,
};

// The order matters: the menu refers to rows and separators that must exist, and the icon needs
// the finished menu. The first failure is returned at once.
TrayResult build_tray(TrayBackend& backend, const std::shared_ptr<TrayState>& tray) {
    for (const auto& start : kRowsAtStart) {
        if (auto made = backend.create_row(start.row, tray->text(start.key), start.enabled);
            !made) {
            return made;
        }
    }
    // Two, to match the two empty entries of `kMenuLayout`; adding a gap to the layout needs one
    // more here.
    for (int separator = 0; separator < 2; ++separator) {
        if (auto made = backend.create_separator(); !made) {
            return made;
        }
    }
    if (auto built = backend.build_menu(kMenuLayout); !built) {
        return built;
    }
    TrayIconSpec icon;
    icon.id = std::string(kIconId);
    icon.tooltip = tray->text("tray.tooltip");
    icon.png = tray_icon_png();
    // The row that the icon's secondary activation triggers, here the one that shows or hides the
    // window.
    icon.secondary_target = TrayRow::ShowHide;
    // Weak: the backend that keeps the handlers is itself kept by the state.
    std::weak_ptr<TrayState> weak = tray;
    icon.on_row_clicked = [weak](TrayRow row) {
        if (auto self = weak.lock()) {
            self->handle_tray_menu_event(row);
        }
    };
    icon.on_host_changed = [weak](bool present) {
        if (auto self = weak.lock()) {
            self->on_host_changed(present);
        }
    };
    return backend.create_icon(std::move(icon));
}

}  // namespace

std::shared_ptr<TrayState> create_tray(
    const ipc::AppHandle& app, std::expected<std::shared_ptr<TrayBackend>, std::string> backend,
    TrayState::TextSource texts, TrayState::Spawner spawn) {
    if (!backend || !*backend) {
        domain::log::warn(kTrayTarget, std::string(kNoTray),
                          {{"error", backend ? std::string("no tray backend") : backend.error()}});
        return nullptr;
    }
    auto tray = std::make_shared<TrayState>(app, *backend, std::move(texts), std::move(spawn));
    if (auto built = build_tray(**backend, tray); !built) {
        domain::log::warn(kTrayTarget, std::string(kNoTray), {{"error", built.error()}});
        return nullptr;
    }
    // Refused when a tray is already registered; the new one is then dropped and the existing one
    // returned, so callers share a single tray.
    if (!app.states().manage(tray)) {
        return find_tray(app);
    }
    // Filled only after the registration has succeeded, so the slot never points to a tray that
    // was turned down.
    if (auto state = app.states().find<ipc::AppState>()) {
        state->tray->fill(tray);
    }
    return tray;
}

}  // namespace zuno::core::integration::tray
