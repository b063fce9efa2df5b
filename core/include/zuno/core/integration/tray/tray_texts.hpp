#pragma once
// The texts of the tray's rows: looked up at the moment a row is labelled, in the table of the
// current language, then in English, and the key itself when neither has it; and the rule that
// turns a track's title and artist into the now-playing row's label.
#include <cstddef>
#include <string>
#include <string_view>

#include "zuno/core/locale/locale.hpp"

namespace zuno::core::integration::tray {

// The longest now-playing label, in Unicode scalar values; a longer one keeps one less and
// ends with "…".
inline constexpr std::size_t kTrayLabelLimit = 48;

struct TrayTexts {
    const locale::LocaleTable* current = nullptr;
    const locale::LocaleTable* english = nullptr;
};

// The text of `key` ("tray.play") in `current`, else in `english`, else the key.
std::string tray_text(const TrayTexts& texts, std::string_view key);

// Title and artist trimmed of white space; both present: "title — artist"; one: that one;
// neither: `nothing_playing`. Past 48 scalar values: the first 47, trimmed at the end, and "…".
std::string now_playing_label(std::string_view title, std::string_view artist,
                              std::string_view nothing_playing);

}  // namespace zuno::core::integration::tray
