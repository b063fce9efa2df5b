#pragma once
// The tray over the panel's status-notifier item (libayatana-appindicator3: the item with a
// dbusmenu menu exported from a GtkMenu). Main thread only; `make_indicator_tray` wraps it for
// callers on other threads.
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "zuno/core/integration/tray/tray_backend.hpp"
#include "zuno/core/runtime/main_thread.hpp"

namespace zuno::core::integration::tray {

// The tray when the session bus has a status-notifier host, for use from any thread; the reason
// otherwise. The icon file is written once into `icon_folder`.
std::expected<std::shared_ptr<TrayBackend>, std::string> make_indicator_tray(
    runtime::MainThread& main, const std::filesystem::path& icon_folder);

// The program's own folder for the icon file: "zuno" under the user's runtime folder.
std::filesystem::path default_tray_icon_folder();

// A label as the panel's menu reads it: "_" marks a mnemonic there, so each one is doubled.
std::string dbusmenu_label(std::string_view label);

}  // namespace zuno::core::integration::tray
