// The wire declarations of the types in group.hpp: their descriptions and codecs.
#include "zuno/domain/settings/group.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// The wire name of a group is the key read_backup_settings looks up in a backup, "appearance" for
// Appearance. Changing one makes that function pass over the group in earlier backups as if it
// were absent.
template <>
struct Declare<SettingsGroup> {
    static const auto& get() {
        // The names are one word each, so CamelCase only lowers the first letter.
        // read_backup_settings counts from 0 up to kSettingsGroupCount and asks for the wire name
        // of each group except Online, so a new group needs its variant here as well.
        static const auto d =
            choice<SettingsGroup>("SettingsGroup", "zuno_domain::settings")
                .doc({"A settings group. Groups are added together with their first setting."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(SettingsGroup::General, "General"),
                    variant(SettingsGroup::Playback, "Playback"),
                    variant(SettingsGroup::Audio, "Audio"),
                    variant(SettingsGroup::Library, "Library"),
                    variant(SettingsGroup::Appearance, "Appearance"),
                    variant(SettingsGroup::Layout, "Layout"),
                    variant(SettingsGroup::Lyrics, "Lyrics"),
                    variant(SettingsGroup::Online, "Online"),
                    variant(SettingsGroup::Advanced, "Advanced"),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(SettingsGroup)

}  // namespace zuno::domain::wire
