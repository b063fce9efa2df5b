/*
 * Rewrites an accelerator from the settings' spelling into the one GTK's parser reads. The text is
 * cut at each "+": every piece before the last must be a known modifier, and the last is the key.
 * So "Ctrl+Shift+A" becomes "<Control><Shift>a".
 */
#include "zuno/core/integration/shortcuts/accelerator_text.hpp"

#include <array>
#include <utility>

namespace zuno::core::integration::shortcuts {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kModifiers{{
    {"Ctrl", "<Control>"},
    {"Alt", "<Alt>"},
    {"Shift", "<Shift>"},
    {"Super", "<Super>"},
}};

// The media key names the settings accept, and the keysym of each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kMediaKeys{{
    {"MediaPlayPause", "XF86AudioPlay"},
    {"MediaPause", "XF86AudioPause"},
    {"MediaStop", "XF86AudioStop"},
    {"MediaNextTrack", "XF86AudioNext"},
    {"MediaPreviousTrack", "XF86AudioPrev"},
    {"MediaRewind", "XF86AudioRewind"},
    {"MediaFastForward", "XF86AudioForward"},
    {"MediaRecord", "XF86AudioRecord"},
    {"MediaVolumeUp", "XF86AudioRaiseVolume"},
    {"MediaVolumeDown", "XF86AudioLowerVolume"},
    {"MediaMute", "XF86AudioMute"},
}};

// The match is exact and case-sensitive: "ctrl" is not found where "Ctrl" is.
template <std::size_t N>
std::optional<std::string_view> look_up(
    const std::array<std::pair<std::string_view, std::string_view>, N>& table,
    std::string_view name) {
    for (const auto& [from, to] : table) {
        if (from == name) {
            return to;
        }
    }
    return std::nullopt;
}

// An empty key, as left by "Ctrl+", and an unlisted name starting with "Media" are refused. Other
// names, such as "F5", pass through unchanged, so a result here does not yet prove that GTK knows
// the key.
std::optional<std::string> key_text(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    if (key.starts_with("Media")) {
        auto keysym = look_up(kMediaKeys, key);
        return keysym ? std::optional<std::string>(*keysym) : std::nullopt;
    }
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
        return std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
    }
    return std::string(key);
}

}  // namespace

std::optional<std::string> gtk_accelerator_text(std::string_view accelerator) {
    std::string out;
    while (true) {
        const auto plus = accelerator.find('+');
        if (plus == std::string_view::npos) {
            break;
        }
        // A "+" cannot itself be the key: in "Ctrl++" the second one ends an empty modifier name,
        // which is refused.
        auto modifier = look_up(kModifiers, accelerator.substr(0, plus));
        if (!modifier) {
            return std::nullopt;
        }
        out += *modifier;
        accelerator.remove_prefix(plus + 1);
    }
    auto key = key_text(accelerator);
    if (!key) {
        return std::nullopt;
    }
    return out + *key;
}

}  // namespace zuno::core::integration::shortcuts
