/*
 * Reads, checks, applies and writes changes to the settings one group at a time. A SettingsUpdate
 * is a variant that holds one complete group, and the type it holds says which group it replaces.
 * Updates arrive as command arguments with a group tag, or as a bare group value together with a
 * SettingsGroup. Reading, validating and applying are separate steps: the readers and
 * apply_settings_update do not call the validators, so a caller has to run
 * validate_settings_update before it applies an update.
 */
#include "zuno/domain/settings/settings.hpp"

namespace zuno::domain {

namespace {

// `I` fixes both the type to read and the slot to fill, so the two cannot drift apart. A read
// error is passed on unchanged.
template <std::size_t I>
std::expected<SettingsUpdate, std::string> read_alternative(const wire::Value& value) {
    using Group = std::variant_alternative_t<I, SettingsUpdate::variant>;
    auto record = wire::read_value<Group>(value);
    if (!record) {
        return std::unexpected(std::move(record.error()));
    }
    return SettingsUpdate(std::in_place_index<I>, std::move(*record));
}

// The indices must follow the order of the variant's alternatives; a wrong one would read the
// value as another group's type.
std::expected<SettingsUpdate, std::string> read_group(SettingsGroup group,
                                                      const wire::Value& value) {
    switch (group) {
        case SettingsGroup::General:
            return read_alternative<0>(value);
        case SettingsGroup::Playback:
            return read_alternative<1>(value);
        case SettingsGroup::Audio:
            return read_alternative<2>(value);
        case SettingsGroup::Library:
            return read_alternative<3>(value);
        case SettingsGroup::Appearance:
            return read_alternative<4>(value);
        case SettingsGroup::Layout:
            return read_alternative<5>(value);
        case SettingsGroup::Lyrics:
            return read_alternative<6>(value);
        case SettingsGroup::Online:
            return read_alternative<7>(value);
        case SettingsGroup::Advanced:
            return read_alternative<8>(value);
    }
    // Reached only by a value outside the enumerators, which is then read as the general group.
    return read_alternative<0>(value);
}

}  // namespace

// Relies on SettingsGroup and the variant having the same order: an update with PlaybackSettings
// has index 1, so SettingsGroup::Playback must be 1. Reordering either one alone would mislabel
// updates.
SettingsGroup settings_update_group(const SettingsUpdate& update) {
    return static_cast<SettingsGroup>(update.index());
}

// Picks the validator at compile time from the type held. The cast hands std::visit the
// std::variant base itself. A group type added to the variant ends in the last branch and counts
// as valid until it gets a branch of its own.
SettingsCheck validate_settings_update(const SettingsUpdate& update) {
    return std::visit(
        [](const auto& group) -> SettingsCheck {
            using G = std::decay_t<decltype(group)>;
            if constexpr (std::is_same_v<G, GeneralSettings>) {
                return validate_general_settings(group);
            } else if constexpr (std::is_same_v<G, PlaybackSettings>) {
                return validate_playback_settings(group);
            } else if constexpr (std::is_same_v<G, AudioSettings>) {
                return validate_audio_settings(group);
            } else if constexpr (std::is_same_v<G, LibrarySettings>) {
                return validate_library_settings(group);
            } else if constexpr (std::is_same_v<G, AppearanceSettings>) {
                return validate_appearance_settings(group);
            } else if constexpr (std::is_same_v<G, LayoutSettings>) {
                return validate_layout_settings(group);
            } else if constexpr (std::is_same_v<G, LyricsSettings>) {
                return validate_lyrics_settings(group);
            } else {
                return {};  // online and advanced have no rules
            }
        },
        static_cast<const SettingsUpdate::variant&>(update));
}

SettingsCheck validate_settings(const Settings& s) {
    // All seven validators run before the loop starts, since the list is built first. The list
    // order decides which error is reported: with a bad fade length and a bad cache size, the
    // playback error is returned.
    for (auto check : {validate_general_settings(s.general), validate_playback_settings(s.playback),
                       validate_audio_settings(s.audio), validate_library_settings(s.library),
                       validate_appearance_settings(s.appearance),
                       validate_layout_settings(s.layout), validate_lyrics_settings(s.lyrics)}) {
        if (!check) {
            return check;
        }
    }
    return {};
}

// Replaces one group as a whole and leaves the other eight as they were; nothing is merged field
// by field. Both parameters are taken by value, so the caller's settings change only when it
// stores the result.
Settings apply_settings_update(Settings settings, SettingsUpdate update) {
    std::visit(
        [&](auto&& group) {
            using G = std::decay_t<decltype(group)>;
            // `group` is a named variable and so an lvalue, which is why each branch needs
            // std::move to avoid a copy.
            if constexpr (std::is_same_v<G, GeneralSettings>) {
                settings.general = std::move(group);
            } else if constexpr (std::is_same_v<G, PlaybackSettings>) {
                settings.playback = std::move(group);
            } else if constexpr (std::is_same_v<G, AudioSettings>) {
                settings.audio = std::move(group);
            } else if constexpr (std::is_same_v<G, LibrarySettings>) {
                settings.library = std::move(group);
            } else if constexpr (std::is_same_v<G, AppearanceSettings>) {
                settings.appearance = std::move(group);
            } else if constexpr (std::is_same_v<G, LayoutSettings>) {
                settings.layout = std::move(group);
            } else if constexpr (std::is_same_v<G, LyricsSettings>) {
                settings.lyrics = std::move(group);
            } else if constexpr (std::is_same_v<G, OnlineSettings>) {
                settings.online = std::move(group);
            } else {
                settings.advanced = std::move(group);
            }
        },
        static_cast<SettingsUpdate::variant&&>(std::move(update)));
    return settings;
}

std::expected<SettingsUpdate, std::string> deserialize_settings_update(
    const nlohmann::json& arguments) {
    // Both tests come before `at`, which throws on a missing key or a non-object. An "update" that
    // is null still passes and is left to read_json.
    if (!arguments.is_object() || !arguments.contains("update")) {
        return std::unexpected(std::string("command update_settings missing required key update"));
    }
    return wire::read_json<SettingsUpdate>(arguments.at("update"));
}

// For a value that carries no group tag: the caller names the group, and the value is the bare
// record.
std::expected<SettingsUpdate, std::string> read_settings_group_value(SettingsGroup group,
                                                                     const nlohmann::json& value) {
    return read_group(group, wire::from_nlohmann(value));
}

// Does the same from JSON text; a parse error is returned before the group is looked at.
std::expected<SettingsUpdate, std::string> read_settings_group_text(SettingsGroup group,
                                                                    std::string_view text) {
    auto value = wire::parse_text(text);
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    return read_group(group, *value);
}

// Writes the record without its group name, so whoever stores the text must keep the group beside
// it to read it back with read_settings_group_text.
std::string write_settings_group(const SettingsUpdate& update) {
    return std::visit([](const auto& group) { return wire::write_json(group); },
                      static_cast<const SettingsUpdate::variant&>(update));
}

// Copies the chosen group into an update; the type of the member returned selects the alternative.
// Applying the result to the same settings changes nothing.
SettingsUpdate settings_group_value(const Settings& s, SettingsGroup group) {
    switch (group) {
        case SettingsGroup::General:
            return s.general;
        case SettingsGroup::Playback:
            return s.playback;
        case SettingsGroup::Audio:
            return s.audio;
        case SettingsGroup::Library:
            return s.library;
        case SettingsGroup::Appearance:
            return s.appearance;
        case SettingsGroup::Layout:
            return s.layout;
        case SettingsGroup::Lyrics:
            return s.lyrics;
        case SettingsGroup::Online:
            return s.online;
        case SettingsGroup::Advanced:
            return s.advanced;
    }
    // As in read_group, a value outside the enumerators falls back to the general group.
    return s.general;
}

}  // namespace zuno::domain
