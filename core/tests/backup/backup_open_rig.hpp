#pragma once
// backup_open over the backup rig: backup files written beside the rig's folders (never in the
// configuration folder), the call through the scripted open dialog, and what an open must leave
// alone — library.db byte for byte, the configuration folder's entries, the settings rows, the
// dialog flag, the pending slot and the token counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_rig.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/backup/backup_writer.hpp"

namespace zuno::core::backup::fixtures {

// What an open may not change.
struct OpenLeftAlone {
    std::string library_db;
    std::vector<std::string> config_entries;
    std::vector<std::string> settings_rows;
    std::optional<std::uint32_t> pending_token;
    std::uint32_t next_token = 0;
    bool operator==(const OpenLeftAlone&) const = default;
};

class BackupOpenRig : public BackupRig {
  public:
    explicit BackupOpenRig(std::string language = "en", ipc::BackupCommandOptions options = {})
        : BackupRig(std::move(language), std::move(options)) {
        picked = roots.disk().parent_path() / "picked";
        stdfs::create_directories(picked);
        const auto settings = state->settings->snapshot();
        for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
            auto stored = persist_settings_group(roots.store(), *settings,
                                                 static_cast<domain::SettingsGroup>(i));
            EXPECT_TRUE(stored.has_value());
        }
    }

    stdfs::path write_file(const std::string& name, const std::string& bytes) {
        const auto path = picked / name;
        write_text_file(path, bytes);
        return path;
    }
    stdfs::path write_backup(const std::string& name, const store::backup::BackupDoc& doc) {
        return write_file(name, store::backup::write_backup_json(doc));
    }
    // backup_open with the dialog answering `path`.
    ipc::InvokeOutcome open(const stdfs::path& path) {
        dialogs->push(dialogs::DialogStep::choose(path));
        return call("backup_open");
    }
    std::optional<std::uint32_t> pending_token() {
        const std::lock_guard lock(service->pending_lock);
        if (!service->pending) {
            return std::nullopt;
        }
        return service->pending->token;
    }
    std::shared_ptr<const store::backup::BackupDoc> pending_document() {
        const std::lock_guard lock(service->pending_lock);
        return service->pending ? service->pending->document : nullptr;
    }

    OpenLeftAlone left_alone() {
        OpenLeftAlone seen;
        seen.library_db = read_text_file(roots.disk().parent_path() / "library.db");
        for (const auto& entry : stdfs::recursive_directory_iterator(folders().config)) {
            seen.config_entries.push_back(entry.path().string());
        }
        std::sort(seen.config_entries.begin(), seen.config_entries.end());
        seen.settings_rows =
            roots.sql().rows("SELECT \"group\" || json || updated_at FROM settings ORDER BY 1");
        seen.pending_token = pending_token();
        seen.next_token = service->backup_token_counter.load();
        return seen;
    }

    stdfs::path picked;
};

}  // namespace zuno::core::backup::fixtures
