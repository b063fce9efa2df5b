#pragma once
// The backup commands and the weekly backup over a hosted roots rig: the application state holds
// the rig's folders (configuration with its themes and backups folders, local, logs) and a
// backup service over the rig's store, settings and blocking pool, whose day comes from a fixed
// instant in UTC. Library rows are written with the plain-SQL builder under root 1.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "library/hosted_roots_rig.hpp"
#include "zuno/core/backup/backup_service.hpp"
#include "zuno/core/commands/backup/backup_commands.hpp"
#include "zuno/testing/library_builder.hpp"

namespace zuno::core::backup::fixtures {

namespace stdfs = std::filesystem;

inline std::chrono::year_month_day ymd(int y, unsigned m, unsigned d) {
    return {std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

inline void write_text_file(const stdfs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text_file(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BackupRig : public library::testing::HostedRootsRig {
  public:
    explicit BackupRig(std::string language = "en", ipc::BackupCommandOptions options = {})
        : HostedRootsRig(std::move(language)) {
        auto folders = std::make_shared<ipc::AppFolders>(*roots.syncer().folders);
        folders->logs = folders->config.parent_path() / "logs";
        folders->themes = folders->config / "themes";
        for (const auto& path : {folders->logs, folders->themes, folders->backups}) {
            stdfs::create_directories(path);
        }
        state->folders = folders;
        service = make_backup_service(
            {state->store, state->settings, folders, &roots.syncer().runtime->blocking()});
        state->backups = service;
        ipc::register_backup_commands(host.router(), std::move(options));
        roots.sql().exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
        stand_on(ymd(2025, 3, 7));
    }

    const ipc::AppFolders& folders() const { return *state->folders; }

    // Stands the service's clock at `at` in the IANA zone `zone`.
    void stand_at(std::chrono::system_clock::time_point at, std::string_view zone) {
        auto clock = ledger::LocalDayClock::in_zone([at] { return at; }, zone);
        if (!clock) {
            throw std::runtime_error(clock.error());
        }
        service->clock = std::move(*clock);
    }
    // Noon UTC of `day`.
    void stand_on(std::chrono::year_month_day day) {
        stand_at(std::chrono::sys_days{day} + std::chrono::hours(12), "UTC");
    }

    std::shared_ptr<BackupService> service;
    zuno::testing::LibraryBuilder library{roots.sql()};
};

}  // namespace zuno::core::backup::fixtures
