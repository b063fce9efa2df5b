#include "zuno/core/integration/tray/tray_texts.hpp"

#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::integration::tray {
namespace {

constexpr std::string_view kEmDashJoin = " \u2014 ";
constexpr std::string_view kEllipsis = "\u2026";

}  // namespace

std::string tray_text(const TrayTexts& texts, std::string_view key) {
    for (const auto* table : {texts.current, texts.english}) {
        if (table != nullptr) {
            if (auto found = locale::locale_lookup(*table, key)) {
                return std::string(*found);
            }
        }
    }
    return std::string(key);
}

std::string now_playing_label(std::string_view title, std::string_view artist,
                              std::string_view nothing_playing) {
    namespace text = domain::text;
    const auto trimmed_title = text::trim_white_space(title);
    const auto trimmed_artist = text::trim_white_space(artist);
    std::string label;
    if (!trimmed_title.empty() && !trimmed_artist.empty()) {
        label.append(trimmed_title).append(kEmDashJoin).append(trimmed_artist);
    } else if (!trimmed_title.empty()) {
        label = trimmed_title;
    } else if (!trimmed_artist.empty()) {
        label = trimmed_artist;
    } else {
        return std::string(nothing_playing);
    }
    if (text::count_code_points(label) <= kTrayLabelLimit) {
        return label;
    }
    std::string cut(
        text::trim_white_space_end(text::first_code_points(label, kTrayLabelLimit - 1)));
    cut.append(kEllipsis);
    return cut;
}

}  // namespace zuno::core::integration::tray
