/*
 * Supplies the defaults and the checks for the appearance, layout and lyrics settings. A validator
 * changes nothing: it returns success, or an error for the first rule that is broken, with a
 * message, the field's wire name and its group. When several values are wrong, the order of the
 * checks therefore decides which one is reported. The layout check passes its lists and saved
 * views on to shared helpers, while effective_theme_id falls back to the default theme instead of
 * failing.
 */
#include <fmt/format.h>

#include "zuno/domain/settings/appearance.hpp"
#include "zuno/domain/settings/layout.hpp"
#include "zuno/domain/settings/lyrics.hpp"
#include "zuno/domain/settings/text_rules.hpp"
#include "zuno/domain/theme/theme_rules.hpp"

namespace zuno::domain {

namespace {

using settings_text::code_points;
using settings_text::has_control;
using settings_text::is_plain_id;

constexpr std::size_t kMaxIds = 32;
// A limit in bytes, though the message speaks of characters. The two agree because the allowed
// characters take one byte each.
constexpr std::size_t kMaxIdBytes = 32;
constexpr std::size_t kMaxViews = 20;

// The field name is copied into a string, so the error does not depend on the caller's text
// staying alive.
SettingsCheck fail(SettingsGroup group, std::string message, std::string_view field) {
    return std::unexpected(InvalidSetting{std::move(message), std::string(field), group});
}

// An empty list passes, since the loop finds nothing to reject.
bool id_list_ok(const std::vector<std::string>& ids) {
    if (ids.size() > kMaxIds) {
        return false;
    }
    for (const auto& id : ids) {
        if (!is_plain_id(id, kMaxIdBytes)) {
            return false;
        }
    }
    return true;
}

// The numbers come from the constants, so the message follows when a limit changes.
std::string id_list_message() {
    return fmt::format("must be at most {} ids of a-z, 0-9, - and _ (up to {} characters)", kMaxIds,
                       kMaxIdBytes);
}

SettingsCheck layout_fail(std::string message, std::string_view field) {
    return fail(SettingsGroup::Layout, std::move(message), field);
}

SettingsCheck check_views(const std::vector<TrackView>& views) {
    // Checked first, which also bounds the pairwise id comparison below: 20 views need at most 190
    // comparisons.
    if (views.size() > kMaxViews) {
        return layout_fail(fmt::format("must be at most {} views", kMaxViews), "trackViews");
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        const TrackView& v = views[i];
        // Trimmed for the check alone; the stored name keeps its spaces. A name made of spaces
        // trims to nothing and fails the minimum of 1.
        std::string_view name = settings_text::trim_white_space(v.name);
        // Counts code points, not bytes, so an accented letter that takes two bytes in UTF-8 can
        // count as one.
        std::size_t chars = code_points(name);
        if (chars < 1 || chars > 40 || has_control(name)) {
            return layout_fail(
                "a view's name must be 1 to 40 characters, without control characters",
                "trackViews");
        }
        if (!is_plain_id(v.id, kMaxIdBytes) || !is_plain_id(v.sort, kMaxIdBytes) ||
            !id_list_ok(v.columns)) {
            return layout_fail("a view's id, sort and columns must be short plain ids",
                               "trackViews");
        }
        // There is no lower limit, because an empty text simply means a view without a text
        // filter.
        if (code_points(v.text) > 200 || has_control(v.text)) {
            return layout_fail(
                "a view's filter text must be at most 200 characters, without control characters",
                "trackViews");
        }
        // Looking only at earlier views compares each pair once and never a view with itself.
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (views[earlier].id == v.id) {
                return layout_fail("view ids must be unique", "trackViews");
            }
        }
    }
    return {};
}

}  // namespace

AppearanceSettings appearance_settings_default() {
    return AppearanceSettings{};
}

// The result may point into s, so it is valid only while s lives and its theme id is unchanged; do
// not pass a temporary and keep the view.
std::string_view effective_theme_id(const AppearanceSettings& s) {
    // The id is checked again here, so settings that never went through the validator still give a
    // usable theme id.
    if (s.active_theme_id && is_theme_id(*s.active_theme_id)) {
        return *s.active_theme_id;
    }
    return kDefaultThemeId;
}

SettingsCheck validate_appearance_settings(const AppearanceSettings& s) {
    // No id at all is valid and stands for the default theme.
    if (s.active_theme_id && !is_theme_id(*s.active_theme_id)) {
        return fail(SettingsGroup::Appearance,
                    "must be a theme id (a-z, 0-9, -; up to 64 characters)", "activeThemeId");
    }
    return {};
}

LayoutSettings layout_settings_default() {
    return LayoutSettings{};
}

SettingsCheck validate_layout_settings(const LayoutSettings& s) {
    // Both ends are allowed: 180 and 360 pass, 179 and 361 fail. The panel width below works the
    // same way.
    if (s.sidebar_width < 180 || s.sidebar_width > 360) {
        return layout_fail("must be between 180 and 360", "sidebarWidth");
    }
    if (s.right_panel_width < 260 || s.right_panel_width > 560) {
        return layout_fail("must be between 260 and 560", "rightPanelWidth");
    }
    // Holds pointers so that the lists are not copied, and pairs each with the name to report for
    // it.
    const std::pair<const std::vector<std::string>*, const char*> lists[] = {
        {&s.sidebar_order, "sidebarOrder"},
        {&s.sidebar_hidden, "sidebarHidden"},
        {&s.home_order, "homeOrder"},
        {&s.home_hidden, "homeHidden"},
    };
    for (const auto& [list, field] : lists) {
        if (!id_list_ok(*list)) {
            return layout_fail(id_list_message(), field);
        }
    }
    // An unset column list is valid and is skipped; the test must come before the dereference.
    if (s.table_columns.tracks && !id_list_ok(*s.table_columns.tracks)) {
        return layout_fail(id_list_message(), "tableColumns.tracks");
    }
    if (s.table_columns.search && !id_list_ok(*s.table_columns.search)) {
        return layout_fail(id_list_message(), "tableColumns.search");
    }
    return check_views(s.track_views);
}

LyricsSettings lyrics_settings_default() {
    return LyricsSettings{};
}

SettingsCheck validate_lyrics_settings(const LyricsSettings& s) {
    // The offset may go either way, by up to 30 seconds: -30000 and 30000 pass, 30001 fails.
    if (s.global_offset_ms < -30000 || s.global_offset_ms > 30000) {
        return fail(SettingsGroup::Lyrics, "must be within +-30000", "globalOffsetMs");
    }
    return {};
}

}  // namespace zuno::domain
