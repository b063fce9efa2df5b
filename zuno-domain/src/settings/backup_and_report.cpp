/*
 * Reads settings groups out of a backup object, turns settings into the JSON of a report, and
 * finds the system's language tag. The three functions share no state. A group that cannot be read
 * becomes an outcome with an error, so the groups after it are still read.
 */
#include "zuno/domain/settings/backup_and_report.hpp"

#include "zuno/domain/settings/language.hpp"

namespace zuno::domain {

std::vector<BackupGroupOutcome> read_backup_settings(const nlohmann::json& settings_object) {
    std::vector<BackupGroupOutcome> outcomes;
    // The empty result looks the same as that of an object with no known group; a caller cannot
    // tell them apart.
    if (!settings_object.is_object()) {
        return outcomes;
    }
    for (std::size_t i = 0; i < kSettingsGroupCount; ++i) {
        auto group = static_cast<SettingsGroup>(i);
        // Online is passed over even when the backup holds it, and leaves no outcome.
        if (group == SettingsGroup::Online) {
            continue;
        }
        auto it = settings_object.find(std::string(wire::wire_name(group)));
        if (it == settings_object.end()) {
            continue;
        }
        BackupGroupOutcome outcome;
        outcome.group = group;
        auto value = read_settings_group_value(group, *it);
        if (value) {
            outcome.value = std::move(*value);
        } else {
            outcome.error = std::move(value.error());
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

nlohmann::json settings_to_report_value(const Settings& settings) {
    // nlohmann::json keeps object keys sorted, which is the report's order.
    return nlohmann::json(wire::to_json(settings));
}

// LANGUAGE comes first, and of a list such as "pt_BR:en" its first entry, "pt_BR", is taken. Next
// comes the first non-empty value of LC_ALL, LC_MESSAGES and LANG. With nothing set the result is
// empty, which supported_language maps to "en".
std::string system_language_tag(const EnvironmentLookup& lookup) {
    if (auto language = lookup("LANGUAGE"); language && !language->empty()) {
        std::string first = language->substr(0, language->find(':'));
        if (!first.empty()) {
            return first;
        }
    }
    for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = lookup(name);
        if (!value || value->empty()) {
            continue;
        }
        if (*value == "C" || *value == "POSIX") {
            return "en";
        }
        return *value;
    }
    return "";
}

}  // namespace zuno::domain
