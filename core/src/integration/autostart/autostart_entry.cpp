/*
 * Finds, reads, writes and removes the XDG autostart file that has the desktop start the program
 * at login. The file on disk is the state: is_enabled parses it again on each call, enable
 * replaces it through a temporary file, and disable deletes it. Failures come back as text for the
 * caller to log.
 */
#include "zuno/core/integration/autostart/autostart_entry.hpp"

#include <system_error>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::core::integration::autostart {
namespace {

// An autostart entry is a few lines; a larger file is not read.
constexpr std::uint64_t kEntryReadLimit = 64 * 1024;

std::string error_text(const std::filesystem::path& path, const std::error_code& error) {
    return path.string() + ": " + error.message();
}

// The value of `key` in the [Desktop Entry] group, when the key is there.
std::optional<std::string_view> entry_value(std::string_view text, std::string_view key) {
    // Keys that stand before the first group header, or under another group, are skipped.
    bool in_entry_group = false;
    std::optional<std::string_view> value;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line break; it is still read, and the empty rest then ends
        // the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = domain::text::trim_white_space(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            in_entry_group = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!in_entry_group || equals == std::string_view::npos) {
            continue;
        }
        if (domain::text::trim_white_space(line.substr(0, equals)) == key) {
            // The loop goes on after a match, so the last of several equal keys wins.
            value = domain::text::trim_white_space(line.substr(equals + 1));
        }
    }
    return value;
}

}  // namespace

// A variable counts only when it holds an absolute path; an unset, empty or relative
// XDG_CONFIG_HOME falls back to HOME. With only HOME=/home/a set, the result is
// /home/a/.config/autostart/zuno.desktop.
std::optional<std::filesystem::path> autostart_entry_path(const VariableLookup& env) {
    std::filesystem::path config;
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
        config = *xdg;
    } else if (auto home = env("HOME"); home && !home->empty() && home->front() == '/') {
        config = std::filesystem::path(*home) / ".config";
    } else {
        return std::nullopt;
    }
    return config / "autostart" / "zuno.desktop";
}

std::expected<bool, std::string> AutostartEntry::is_enabled() const {
    std::error_code error;
    const auto status = std::filesystem::status(entry_, error);
    // Tested before `error`, because status() may set the error for a missing file as well, and a
    // missing entry just means not enabled.
    if (status.type() == std::filesystem::file_type::not_found) {
        return false;
    }
    if (error) {
        return std::unexpected(error_text(entry_, error));
    }
    if (!std::filesystem::is_regular_file(status)) {
        return false;
    }
    auto text = fs::read_file_capped(std::filesystem::canonical(entry_, error), kEntryReadLimit);
    if (!text) {
        return std::unexpected(text.error().display());
    }
    // A missing key equals neither string, so an entry without both keys, such as the one enable()
    // writes, counts as enabled.
    return entry_value(*text, "Hidden") != "true" &&
           entry_value(*text, "X-GNOME-Autostart-enabled") != "false";
}

AutostartResult AutostartEntry::enable() const {
    const auto text = autostart_entry_text(program_);
    fs::MemorySource source(text);
    return write_entry(source);
}

AutostartResult AutostartEntry::write_entry(fs::ByteSource& source) const {
    std::error_code error;
    // The autostart directory may not exist yet; one that is already there is no error.
    std::filesystem::create_directories(entry_.parent_path(), error);
    if (error) {
        return std::unexpected(error_text(entry_.parent_path(), error));
    }
    if (auto written = fs::write_via_temp_file(entry_, source); !written) {
        return std::unexpected(written.error().display());
    }
    return {};
}

AutostartResult AutostartEntry::disable() const {
    std::error_code error;
    std::filesystem::remove(entry_, error);
    // A file that is already gone is the wanted result, so disabling twice succeeds.
    if (error && error != std::errc::no_such_file_or_directory) {
        return std::unexpected(error_text(entry_, error));
    }
    return {};
}

}  // namespace zuno::core::integration::autostart
