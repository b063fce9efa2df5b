/*
 * Builds a backup as JSON text. `run_backup_export` fills one document from the store rows, the
 * settings snapshot and the user's own themes, then has it serialised on the blocking pool if
 * there is one. Failures of the store or the theme listing end the export, while a settings group
 * that does not read back is merely left out. Nothing is written to disk here; the caller gets the
 * text.
 */
#include "zuno/core/backup/backup_export.hpp"

#include <array>
#include <chrono>
#include <exception>
#include <string_view>
#include <utility>

#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/version.hpp"
#include "zuno/store/backup/backup_rows.hpp"
#include "zuno/store/backup/backup_writer.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::backup {

namespace {

using domain::SettingsGroup;

// Pairs a group with its key in the backup; `count_settings_groups` looks for the same spellings
// when a backup is previewed.
struct BackupGroup {
    SettingsGroup group;
    std::string_view name;
};

// The groups in their order; the online group is never in a backup.
constexpr std::array<BackupGroup, 8> kBackupGroups{{{SettingsGroup::General, "general"},
                                                    {SettingsGroup::Playback, "playback"},
                                                    {SettingsGroup::Audio, "audio"},
                                                    {SettingsGroup::Library, "library"},
                                                    {SettingsGroup::Appearance, "appearance"},
                                                    {SettingsGroup::Layout, "layout"},
                                                    {SettingsGroup::Lyrics, "lyrics"},
                                                    {SettingsGroup::Advanced, "advanced"}}};

domain::AppError backup_export_failed(std::string message, std::string cause) {
    return attach_error_source(
        domain::AppError("BACKUP_EXPORT_FAILED", domain::Severity::High, std::move(message)),
        std::move(cause));
}

std::int64_t backup_now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The serialiser's own failure (a JSON value it cannot write) and a task that ended without a
// result are told apart.
std::expected<std::string, domain::AppError> serialise_backup(
    runtime::BlockingPool* blocking, std::shared_ptr<const store::backup::BackupDoc> doc) {
    // The closure holds its own share of the document, which therefore stays alive for as long as
    // the task needs it.
    auto write = [doc] { return store::backup::write_backup_json(*doc); };
    try {
        // Without a pool the work runs on the calling thread, under the same error handling.
        if (blocking == nullptr)
            return write();
        return blocking->spawn(std::move(write)).join();
    } catch (const nlohmann::json::exception& failure) {
        // This handler has to come first: the JSON exception derives from `std::exception`, so the
        // general one below would otherwise take it and report a failed task.
        return std::unexpected(
            backup_export_failed("Could not serialise the backup", failure.what()));
    } catch (const std::exception& failure) {
        return std::unexpected(
            backup_export_failed("The backup serialisation task failed", failure.what()));
    }
}

}  // namespace

store::backup::BackupSettings backup_settings_groups(const domain::Settings& settings) {
    store::backup::BackupSettings groups;
    for (const auto& [group, name] : kBackupGroups) {
        // The group's text as the settings table stores it, read back as a value; a text that
        // does not read back is left out.
        const std::string text =
            domain::write_settings_group(domain::settings_group_value(settings, group));
        // With exceptions turned off, bad text yields a discarded value instead of a throw.
        auto value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded())
            continue;
        groups.emplace(std::string(name), std::move(value));
    }
    // The library folder belongs to one installation, so its path stays out of the backup;
    // `apply_backup_settings` likewise keeps the current path. The other library settings remain.
    if (auto library = groups.find("library");
        library != groups.end() && library->second.is_object())
        library->second.erase("path");
    return groups;
}

// True only if a built-in file exists for this id, parses, carries the same id and equals the
// theme in full. A built-in theme the user has edited differs somewhere, gives false and so goes
// into the backup.
bool is_unchanged_builtin_theme(const domain::Theme& theme) {
    const auto file = theme::find_builtin_theme_file(theme.id + ".toml");
    // Built-in files are looked up by file name, the id plus ".toml": id "dark" would look for
    // "dark.toml".
    if (!file)
        return false;
    const auto builtin = theme::parse_theme_text(file->text);
    if (!builtin || builtin->id != theme.id)
        return false;
    // Every field compared exactly: identity, looks, typography, the 31 colours, the layout.
    return *builtin == theme;
}

// Rows, settings and themes are read one after the other, not as one atomic picture.
// `include_history` is handed to the row export, which decides what it adds.
std::expected<std::string, domain::AppError> run_backup_export(BackupService& service,
                                                               bool include_history) {
    auto doc = std::make_shared<store::backup::BackupDoc>();
    doc->created_at_ms = backup_now_ms();
    doc->app_version = std::string(core::kVersion);
    if (auto rows = store::backup::export_backup_rows(*service.store, *doc, include_history); !rows)
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));

    // A settings change after this point does not reach this export.
    const auto settings = service.settings->snapshot();
    doc->settings = backup_settings_groups(*settings);

    auto listed = theme::list_theme_files(service.folders->themes);
    if (!listed)
        return std::unexpected(std::move(listed.error()));
    std::vector<domain::Theme> own;
    for (auto& theme : listed->themes) {
        // Unchanged built-in themes ship with the app, so storing them would add nothing.
        if (!is_unchanged_builtin_theme(theme))
            own.push_back(std::move(theme));
    }
    doc->themes = store::backup::serialize_theme_for_backup(own);
    // The document is complete here and is handed over as shared and const; nothing may alter it
    // while a pool thread could be writing it out.
    return serialise_backup(service.blocking, std::move(doc));
}

}  // namespace zuno::core::backup
