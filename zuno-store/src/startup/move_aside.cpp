/*
 * Moves an existing database out of the way so that a fresh one can take its name. It searches for
 * a name that is free for the database and both side files, renames the database, then the side
 * files it finds, and flushes the folder. The new path is returned and logged.
 */
#include <fmt/format.h>

#include "startup/display_path.hpp"
#include "startup/folder_ops.hpp"
#include "startup/startup_steps.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::store::startup {
namespace {

constexpr const char* kSideSuffixes[] = {"-wal", "-shm"};

// A name is free only when it and both its side-file names are certainly absent, so that a
// database moved aside earlier, or a stray side file, is never overwritten or adopted.
std::expected<bool, StoreError> name_is_free(const DatabaseFile& file, const std::string& name) {
    for (const std::string& candidate : {name, name + "-wal", name + "-shm"}) {
        auto path = file.sibling(candidate);
        auto presence = probe(path);
        if (!presence) {
            return std::unexpected(
                StoreError::io(display_path(path), make_cause(presence.error().text)));
        }
        if (*presence == Presence::Present)
            return false;
    }
    return true;
}

}  // namespace

std::expected<std::filesystem::path, StoreError> move_aside(const DatabaseFile& file) {
    const std::string base = file.name + ".pre-0.2.bak";
    std::string chosen;
    // For library.db the tries are library.db.pre-0.2.bak, then library.db.pre-0.2.bak.1, then .2
    // and so on; a failed probe ends the search with an error.
    for (std::uint64_t n = 0;; ++n) {
        std::string candidate = n == 0 ? base : fmt::format("{}.{}", base, n);
        auto free = name_is_free(file, candidate);
        if (!free)
            return std::unexpected(free.error());
        if (*free) {
            chosen = candidate;
            break;
        }
    }
    auto target = file.sibling(chosen);
    if (auto moved = rename_in_folder(file.path, target); !moved)
        return std::unexpected(moved.error());
    for (const char* suffix : kSideSuffixes) {
        auto side = file.sibling(file.name + suffix);
        auto presence = probe(side);
        if (!presence || *presence == Presence::Absent)
            continue;
        // The suffix follows the whole new name, as in library.db.pre-0.2.bak-wal, because SQLite
        // looks for the log under the database's name plus -wal and would otherwise not find it.
        if (auto moved = rename_in_folder(side, file.sibling(chosen + suffix)); !moved) {
            return std::unexpected(moved.error());
        }
    }
    (void)sync_folder(file.folder);
    domain::log::warn(kLogTarget, "Pre-plan database moved aside; starting a fresh one",
                      {{"from", quoted_path(file.path)}, {"to", quoted_path(target)}});
    return target;
}

}  // namespace zuno::store::startup
