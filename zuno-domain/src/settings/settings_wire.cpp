// The wire declarations of the types in settings.hpp: their descriptions and codecs.
#include "zuno/domain/settings/settings.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Nests the nine groups under their own keys. Each group's type brings its own declaration, so
// nothing about its fields is repeated here.
template <>
struct Declare<Settings> {
    using S = Settings;
    static const auto& get() {
        // `defaults` takes no function here, unlike in the group records, which each pass their
        // own.
        static const auto d =
            record<S>("Settings", "zuno_domain::settings")
                .doc({"All settings, as the webview sees them."})
                .rename_all(Rename::CamelCase)
                .defaults()
                .fields(field(&S::general, "general"), field(&S::playback, "playback"),
                        field(&S::audio, "audio"), field(&S::library, "library"),
                        field(&S::appearance, "appearance"), field(&S::layout, "layout"),
                        field(&S::lyrics, "lyrics"), field(&S::online, "online"),
                        field(&S::advanced, "advanced"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(Settings)

template <>
struct Declare<SettingsUpdate> {
    static const auto& get() {
        // The tag and the content sit side by side, as in {"group": "playback", "value": {...}};
        // deserialize_settings_update expects this object under "update". The alternatives are
        // listed in the order of the indices in read_group, General at 0 to Advanced at 8, and
        // should stay that way.
        static const auto d = tagged<SettingsUpdate>("SettingsUpdate", "zuno_domain::settings")
                                  .doc({"Replace one group with a new value."})
                                  .rename_all(Rename::CamelCase)
                                  .adjacent_tag("group", "value")
                                  .alternatives(newtype_alt<GeneralSettings>("General"),
                                                newtype_alt<PlaybackSettings>("Playback"),
                                                newtype_alt<AudioSettings>("Audio"),
                                                newtype_alt<LibrarySettings>("Library"),
                                                newtype_alt<AppearanceSettings>("Appearance"),
                                                newtype_alt<LayoutSettings>("Layout"),
                                                newtype_alt<LyricsSettings>("Lyrics"),
                                                newtype_alt<OnlineSettings>("Online"),
                                                newtype_alt<AdvancedSettings>("Advanced"));
        return d;
    }
};

// This tagged form is for updates on the wire; write_settings_group writes the bare group instead.
ZUNO_WIRE_DEFINE_CODEC(SettingsUpdate)

}  // namespace zuno::domain::wire
