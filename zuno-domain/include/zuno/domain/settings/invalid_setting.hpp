#pragma once
// The one validation failure of every settings group: the first rule broken.
#include <expected>
#include <string>

#include "zuno/domain/settings/group.hpp"

namespace zuno::domain {

struct InvalidSetting {
    std::string message;  // lower-case rule text without a closing full stop
    std::string field;    // camelCase key within the group ("tableColumns.tracks" when nested)
    SettingsGroup group = SettingsGroup::General;
    bool operator==(const InvalidSetting&) const = default;
};

using SettingsCheck = std::expected<void, InvalidSetting>;

// "invalid <Group> setting `<field>`: <message>", the message of the refusal.
std::string invalid_setting_message(const InvalidSetting& failure);

}  // namespace zuno::domain
