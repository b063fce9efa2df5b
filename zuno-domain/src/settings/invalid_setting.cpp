/*
 * Turns a failed settings check into one line of text naming the group, the field and the reason.
 */
#include "zuno/domain/settings/invalid_setting.hpp"

namespace zuno::domain {

std::string invalid_setting_message(const InvalidSetting& failure) {
    std::string out = "invalid ";
    out += settings_group_display_text(failure.group);
    out += " setting `";
    out += failure.field;
    out += "`: ";
    out += failure.message;
    return out;
}

}  // namespace zuno::domain
