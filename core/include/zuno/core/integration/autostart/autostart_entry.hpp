#pragma once
// The launch-at-login entry: an XDG autostart desktop file, `zuno.desktop` in
// `$XDG_CONFIG_HOME/autostart` (default `~/.config/autostart`), that starts the program's own
// path with no arguments. Ask, enable and disable each succeed or answer an error text.
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::integration::autostart {

inline constexpr std::string_view kAutostartTarget = "zuno_lib::integration::autostart";

using AutostartResult = std::expected<void, std::string>;
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Where the entry goes: `$XDG_CONFIG_HOME/autostart/zuno.desktop` when that variable holds an
// absolute path, else `$HOME/.config/autostart/zuno.desktop`; nothing without either.
std::optional<std::filesystem::path> autostart_entry_path(const VariableLookup& env);

// One argument of an Exec line: in double quotes when it holds a reserved character, with `"`,
// `` ` ``, `$` and `\` escaped by a backslash inside them, and every `%` doubled.
std::string quote_exec_argument(std::string_view argument);

// The entry's whole text for the program at `program`: the Exec line is the quoted path with
// the string escapes of a desktop entry value applied. A path with "%" is started as the "$0"
// of `/bin/sh -c 'exec "$0"'`: GLib looks the Exec line's program up before it reads "%%" as
// "%", and would refuse the entry.
std::string autostart_entry_text(const std::filesystem::path& program);

class AutostartEntry {
  public:
    AutostartEntry(std::filesystem::path entry, std::filesystem::path program)
        : entry_(std::move(entry)), program_(std::move(program)) {}

    // A regular file whose `Hidden` is not true and whose `X-GNOME-Autostart-enabled` is not
    // false. An error when the file is there but cannot be read.
    std::expected<bool, std::string> is_enabled() const;
    // Writes the entry through a temporary file, making its folder when it is missing.
    AutostartResult enable() const;
    // Removes the entry; a missing file is no error.
    AutostartResult disable() const;

    // `enable` with the bytes from `source` (tests make it fail midway).
    AutostartResult write_entry(fs::ByteSource& source) const;

    const std::filesystem::path& entry_path() const { return entry_; }

  private:
    std::filesystem::path entry_;
    std::filesystem::path program_;
};

}  // namespace zuno::core::integration::autostart
