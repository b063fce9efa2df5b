/*
 * Decides whether a library root can be used and records the answer. The check makes blocking file
 * system calls, so with a runtime at hand the probe runs it on the blocking pool and stops waiting
 * at a limit. A timeout or an exception counts as unreachable.
 */
#include "zuno/core/librarysync/root_availability.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include "zuno/core/librarysync/file_reader.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::librarysync {
namespace {
namespace log = domain::log;
}  // namespace

bool root_is_listable(const std::filesystem::path& root) {
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    // A folder can exist and still refuse to be listed, so stat alone is not enough.
    DIR* listing = ::opendir(root.c_str());
    if (listing == nullptr) {
        return false;
    }
    ::closedir(listing);
    return true;
}

bool probe_root_reachable(runtime::AsyncRuntime* runtime, const std::filesystem::path& root,
                          std::chrono::steady_clock::duration limit, const RootCheck& check) {
    try {
        if (runtime == nullptr) {
            return check(root);
        }
        // Root and check are captured by value because the task may still be running after the
        // wait has given up.
        auto probe = runtime->spawn_blocking([root, check] { return check(root); });
        const auto answer = probe.join_for(limit);
        return answer.has_value() && *answer;
    } catch (...) {
        return false;  // the check threw, or the pool had stopped and dropped it
    }
}

void record_root_availability(const LibrarySyncer& syncer, const RootSyncConfig& config,
                              bool online) {
    const auto changed = syncer.store->set_root_online(config.root_id, online);
    if (!changed) {
        log::warn(kLibrarySyncTarget, "Could not record the availability of a library root",
                  {{"error", changed.error().display()}});
        return;
    }
    // The value is false when the stored flag already matched, so repeated probes cause no log
    // line or event.
    if (!*changed) {
        return;
    }
    log::info(kLibrarySyncTarget, "Library root availability changed",
              {{"root_id", config.root_id}, {"online", online}});
    if (syncer.events) {
        syncer.events->emit(ipc::events::DomainLibraryChanged{});
    }
}

}  // namespace zuno::core::librarysync
