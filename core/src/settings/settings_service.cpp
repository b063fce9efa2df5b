/*
 * Holds the current settings as an immutable snapshot that readers share and writers swap, and
 * stores each group as a JSON row of its own. At startup, load_settings begins with defaults,
 * overlays the stored rows, fills some missing groups from older single-value rows, resets groups
 * that fail validation, and writes what it filled in before creating the service. A later change
 * goes through persist_settings_group first and replace second, so the snapshot moves only once
 * the row is stored.
 */
#include "zuno/core/settings/settings_service.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "zuno/domain/log.hpp"
#include "zuno/domain/settings/text_rules.hpp"
#include "zuno/store/settings_rows.hpp"

namespace zuno::core {

using domain::AppError;
using domain::Settings;
using domain::SettingsGroup;

namespace {

constexpr std::string_view kTarget = "zuno_lib::settings";

// Old single-value rows, removed in the same store call that writes the group rows replacing them.
const std::string kLegacyDeletes[] = {"library_path", "fade_enabled", "fade_duration_ms",
                                      "gapless_enabled", "active_theme_id"};

std::string group_key(SettingsGroup group) {
    return std::string(domain::wire::wire_name(group));
}

// Keeps three outcomes apart: an error when the read fails, an empty optional when there is no
// such row, and otherwise the row's text.
std::expected<std::optional<std::string>, AppError> read_row(const store::Store& store,
                                                             const std::string& key) {
    auto row = store::read_settings_row(store, key);
    if (!row) {
        return std::unexpected(store::store_error_to_app_error(std::move(row.error())));
    }
    return std::move(*row);
}

}  // namespace

SettingsService::SettingsService(store::Store store, Settings settings,
                                 std::shared_ptr<ipc::events::EventSink> events)
    : store_(std::move(store))
    , events_(std::move(events))
    , snapshot_(std::make_shared<const Settings>(std::move(settings))) {}

// The lock covers only the pointer copy. A caller keeps its settings unchanged and alive for as
// long as it holds the pointer, even after a replace.
std::shared_ptr<const Settings> SettingsService::snapshot() const {
    std::shared_lock lock(snapshot_lock_);
    return snapshot_;
}

// The new settings are allocated before the lock is taken, so readers wait only for the pointer
// swap. Callers that derive the new value from the old one must hold the write lock around both
// steps, as save_settings_change does.
std::shared_ptr<const Settings> SettingsService::replace(Settings settings) {
    auto next = std::make_shared<const Settings>(std::move(settings));
    std::shared_ptr<const Settings> previous;
    {
        std::unique_lock lock(snapshot_lock_);
        previous = std::exchange(snapshot_, next);
    }
    // The previous snapshot is let go outside the lock.
    return next;
}

std::expected<std::string, AppError> settings_group_to_json(const Settings& settings,
                                                            SettingsGroup group) {
    // Every group has a JSON form; the writer replaces bytes that are not UTF-8 instead of
    // failing, so serialising cannot fail here.
    std::string text;
    text.reserve(128);
    text += domain::write_settings_group(domain::settings_group_value(settings, group));
    return text;
}

std::string serialize_settings(const Settings& settings) {
    return domain::wire::write_json(settings);
}

std::expected<void, AppError> persist_settings_group(const store::Store& store,
                                                     const Settings& settings,
                                                     SettingsGroup group) {
    auto text = settings_group_to_json(settings, group);
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    const store::SettingsUpsert upsert{group_key(group), std::move(*text)};
    // Upserts this one row, keyed by the group's wire name, and deletes nothing.
    auto written = store::write_settings_row(store, std::span(&upsert, 1), {});
    if (!written) {
        return std::unexpected(store::store_error_to_app_error(std::move(written.error())));
    }
    return {};
}

// Only the exact text counts as on: "TRUE" and "1" are both off.
bool legacy_flag(const std::string& text) {
    return text == "true";
}

// Reads a duration that may have one leading plus sign and limits it to 500 to 12000: "+300" gives
// 500 and "99999" gives 12000. Text that is not a number gives 2500.
std::uint32_t legacy_fade_duration(const std::string& text) {
    std::string_view digits = text;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    // Tested before parsing, because from_chars would accept the 12 of "12a" and stop there.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return 2500;
    }
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits too large for 32 bits end here: "5000000000" gives 2500, not the upper limit of
    // 12000.
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return 2500;
    }
    return std::clamp<std::uint32_t>(value, 500, 12000);
}

std::optional<std::string> legacy_library_path(const std::string& text) {
    if (domain::settings_text::is_blank(text)) {
        return std::nullopt;
    }
    return text;
}

// Only empty text means no theme; unlike the library path, a blank id is kept as it is.
std::optional<std::string> legacy_theme_id(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::expected<std::shared_ptr<SettingsService>, AppError> load_settings(
    const store::Store& store, std::shared_ptr<ipc::events::EventSink> events,
    std::optional<std::string> preferred_language) {
    // Starting from defaults means that a group with an unreadable row, or with none and no older
    // values, already holds usable settings.
    Settings settings = domain::settings_default();
    std::vector<store::SettingsUpsert> queue;
    std::vector<bool> present(domain::kSettingsGroupCount, false);

    // Reads one group's row: false when it has none; a broken row gives the defaults.
    auto read_group = [&](SettingsGroup group) -> std::expected<bool, AppError> {
        auto row = read_row(store, group_key(group));
        if (!row) {
            return std::unexpected(std::move(row.error()));
        }
        if (!*row) {
            return false;
        }
        auto value = domain::read_settings_group_text(group, **row);
        if (!value) {
            domain::log::warn(kTarget, "Stored settings are unreadable; using defaults",
                              {{"group", group_key(group)}, {"error", value.error()}});
        } else {
            settings = domain::apply_settings_update(std::move(settings), std::move(*value));
        }
        // An unreadable row still counts as found, so older rows are not imported in its place and
        // its stored text is not overwritten here.
        return true;
    };
    // Serialises the group as it stands at the call, so the group must be filled in first.
    auto enqueue = [&](SettingsGroup group) -> std::expected<void, AppError> {
        auto text = settings_group_to_json(settings, group);
        if (!text) {
            return std::unexpected(std::move(text.error()));
        }
        queue.push_back({group_key(group), std::move(*text)});
        return {};
    };
    auto legacy = [&](const char* key) { return read_row(store, key); };

    // The index is cast to the enum, so the groups must be numbered from 0 without gaps.
    for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
        auto group = static_cast<SettingsGroup>(i);
        auto found = read_group(group);
        if (!found) {
            return std::unexpected(std::move(found.error()));
        }
        if (*found) {
            continue;
        }
        switch (group) {
            case SettingsGroup::General:
                settings.general = domain::general_settings_default();
                settings.general.language =
                    std::string(domain::supported_language(preferred_language.value_or("")));
                break;
            case SettingsGroup::Playback: {
                auto fade = legacy("fade_enabled");
                if (!fade)
                    return std::unexpected(std::move(fade.error()));
                auto gapless = legacy("gapless_enabled");
                if (!gapless)
                    return std::unexpected(std::move(gapless.error()));
                auto duration = legacy("fade_duration_ms");
                if (!duration)
                    return std::unexpected(std::move(duration.error()));
                auto& p = settings.playback;
                p = domain::playback_settings_default();
                // A missing fade row means off, but a missing gapless row means on. With fade
                // "true" and no gapless row both are on at first, and the check below turns
                // gapless off.
                p.fade_enabled = *fade && legacy_flag(**fade);
                p.gapless_enabled = !*gapless || legacy_flag(**gapless);
                p.fade_duration_ms = *duration ? legacy_fade_duration(**duration) : 2500;
                if (p.fade_enabled && p.gapless_enabled) {
                    p.gapless_enabled = false;  // a fade between tracks wins over gapless joins
                }
                break;
            }
            case SettingsGroup::Library: {
                auto path = legacy("library_path");
                if (!path)
                    return std::unexpected(std::move(path.error()));
                settings.library = domain::library_settings_default();
                settings.library.path = *path ? legacy_library_path(**path) : std::nullopt;
                break;
            }
            case SettingsGroup::Appearance: {
                auto theme = legacy("active_theme_id");
                if (!theme)
                    return std::unexpected(std::move(theme.error()));
                // Only the theme id is set; the group's other fields still hold the defaults from
                // the start of the load.
                settings.appearance.active_theme_id =
                    *theme ? legacy_theme_id(**theme) : std::nullopt;
                break;
            }
            default:
                // Goes on to the next group, skipping the enqueue below that a break would reach.
                continue;  // audio, layout, lyrics, online, advanced: defaults, not written
        }
        if (auto queued = enqueue(group); !queued) {
            return std::unexpected(std::move(queued.error()));
        }
    }

    // Validate in the fixed order; a failing group becomes its default (its queued document too).
    for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
        auto group = static_cast<SettingsGroup>(i);
        if (group == SettingsGroup::Online || group == SettingsGroup::Advanced) {
            continue;
        }
        if (domain::validate_settings_update(domain::settings_group_value(settings, group))) {
            continue;
        }
        domain::log::warn(kTarget, "Stored settings are invalid; using defaults",
                          {{"group", group_key(group)}});
        // The whole group is reset, not just the failing field. A stored row that caused this
        // stays as it is, because only queued groups are written.
        settings = domain::apply_settings_update(
            std::move(settings), domain::settings_group_value(domain::settings_default(), group));
        // A queued document was serialised before validation, so it must be rebuilt or the
        // rejected values would be stored.
        for (auto& entry : queue) {
            if (entry.group == group_key(group)) {
                auto text = settings_group_to_json(settings, group);
                if (!text) {
                    return std::unexpected(std::move(text.error()));
                }
                entry.json = std::move(*text);
            }
        }
    }

    if (!queue.empty()) {
        // One call writes the queued groups and deletes the old rows. The full delete list is
        // passed even if a single group was missing, since groups that have a row no longer read
        // the old keys. With nothing queued, the store is not written.
        auto written = store::write_settings_row(store, queue, kLegacyDeletes);
        if (!written) {
            return std::unexpected(store::store_error_to_app_error(std::move(written.error())));
        }
        domain::log::info(kTarget, "Initialised settings groups", {{"groups", queue.size()}});
    }
    // Built only after the write succeeded, so a failed first store gives an error instead of a
    // service.
    return std::make_shared<SettingsService>(store, std::move(settings), std::move(events));
}

}  // namespace zuno::core
