#pragma once
// backup_restore over the backup open rig: a theme store on the rig's themes folder, backups
// opened through the scripted dialog, the settings steps recorded by name, and the views a
// restore must leave alone when it fails (every table's rows, the themes folder, the settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backup/backup_open_rig.hpp"
#include "zuno/core/settings/settings_appliers.hpp"
#include "zuno/core/theme/theme_store.hpp"

namespace zuno::core::backup::fixtures {

// The names of the settings steps that ran, in order.
class AppliedSteps {
  public:
    std::vector<SettingsApplier> steps(std::initializer_list<std::string_view> names) {
        std::vector<SettingsApplier> list;
        for (const auto name : names) {
            list.push_back({name, [this, name](const domain::Settings&) {
                                const std::lock_guard lock(mutex_);
                                ran_.emplace_back(name);
                            }});
        }
        return list;
    }
    std::vector<std::string> ran() {
        const std::lock_guard lock(mutex_);
        return ran_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> ran_;
};

inline nlohmann::json choice_of(bool likes, bool ratings, bool overrides, bool labels,
                                bool playlists, bool history, bool settings, bool themes) {
    return {{"likes", likes},       {"ratings", ratings},     {"overrides", overrides},
            {"labels", labels},     {"playlists", playlists}, {"history", history},
            {"settings", settings}, {"themes", themes}};
}
inline nlohmann::json all_chosen() {
    return choice_of(true, true, true, true, true, true, true, true);
}
inline nlohmann::json none_chosen() {
    return choice_of(false, false, false, false, false, false, false, false);
}

class BackupRestoreRig : public BackupOpenRig {
  public:
    explicit BackupRestoreRig(ipc::BackupCommandOptions options = {})
        : BackupOpenRig("en", std::move(options)) {
        themes = std::make_shared<theme::ThemeStore>(state->folders);
        state->themes = themes;
    }

    // Opens `doc` and gives its token.
    std::uint32_t open_doc(const store::backup::BackupDoc& doc) {
        const auto outcome =
            open(write_backup("restore-" + std::to_string(++opened_) + ".json", doc));
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.value()["token"].get<std::uint32_t>();
    }
    ipc::InvokeOutcome restore(nlohmann::json token, nlohmann::json choice) {
        return call("backup_restore", {{"token", std::move(token)}, {"choice", std::move(choice)}});
    }
    // The scopes of the `collections:changed` events so far.
    std::vector<std::string> collection_scopes() {
        std::vector<std::string> scopes;
        for (const auto& event : host.events()) {
            if (event.name == "collections:changed")
                scopes.push_back(nlohmann::json::parse(event.json)["scope"].get<std::string>());
        }
        return scopes;
    }
    // Every row of every table, table by table.
    std::vector<std::string> all_rows() {
        std::vector<std::string> out;
        for (const auto& table : roots.sql().rows(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
                 " AND name NOT LIKE '%fts%' AND name NOT LIKE '%tri%' ORDER BY name")) {
            for (auto& row : roots.sql().rows("SELECT * FROM \"" + table + "\" ORDER BY 1"))
                out.push_back(table + ": " + row);
        }
        return out;
    }
    std::vector<std::string> theme_files() {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(folders().themes))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> settings_rows() {
        return roots.sql().rows("SELECT \"group\" || json FROM settings ORDER BY 1");
    }

    std::shared_ptr<theme::ThemeStore> themes;

  private:
    int opened_ = 0;
};

}  // namespace zuno::core::backup::fixtures
