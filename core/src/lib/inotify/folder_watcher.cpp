/*
 * Events flow from the kernel through read_events, which splits a batch into single events, and
 * follow, which turns each into a full path or drops it, to the handler. FolderWatcher and its
 * thread share one State, whose two maps tie descriptors to paths under a mutex. follow releases
 * that mutex before the handler runs, so a handler may call watch. start fills in both descriptors
 * and the handler before the thread exists, since the thread reads them without a lock.
 */
#include "lib/inotify/folder_watcher.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "lib/posix/unique_fd.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::inotify {
namespace {

namespace stdfs = std::filesystem;

// IN_ONLYDIR makes the kernel refuse anything but a folder; the two SELF events serve only to drop
// watches in follow.
constexpr std::uint32_t kFolderWatchMask = IN_CREATE | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM |
                                           IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF |
                                           IN_ONLYDIR;

std::error_code watch_errno() {
    return {errno, std::system_category()};
}

// True when `path` is `folder` or lies below it, name by name.
bool lies_at_or_below(const stdfs::path& path, const stdfs::path& folder) {
    // With folder /a/b, the path /a/b/c uses up every name of the folder and matches, while /a/bc
    // differs at the last name and does not, though its text starts the same.
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}

}  // namespace

struct FolderWatcher::State {
    posix::UniqueFd inotify;
    posix::UniqueFd stop_event;
    WatchHandler handler;
    std::thread thread;
    std::once_flag stopped;

    // Guards both maps, which mirror each other. The `_locked` methods expect it held, as one
    // thread cannot take a std::mutex twice.
    mutable std::mutex mutex;
    std::unordered_map<int, stdfs::path> path_of;
    std::map<stdfs::path, int> descriptor_of;

    // Forgets the watch of `wd`, whatever path it has.
    void forget_locked(int wd) {
        const auto found = path_of.find(wd);
        if (found == path_of.end()) {
            return;
        }
        const auto by_path = descriptor_of.find(found->second);
        if (by_path != descriptor_of.end() && by_path->second == wd) {
            descriptor_of.erase(by_path);
        }
        path_of.erase(found);
    }

    // Removes the watches at and below `folder`.
    void drop_below_locked(const stdfs::path& folder) {
        // Paths order name by name, so /a/b/c sorts before /a/b.txt and everything below the
        // folder forms one run. The run is found even when the folder itself has no watch.
        auto at = descriptor_of.lower_bound(folder);
        while (at != descriptor_of.end() && lies_at_or_below(at->first, folder)) {
            ::inotify_rm_watch(inotify.get(), at->second);
            // Comes before the erase of `at`, which holds the descriptor. The IN_IGNORED that the
            // kernel queues for the removed watch then finds no path in follow and is dropped.
            path_of.erase(at->second);
            at = descriptor_of.erase(at);
        }
    }

    std::expected<void, std::error_code> add(const stdfs::path& folder) {
        // Taken before the kernel call: an event on the new watch then waits in follow until the
        // maps know its descriptor, instead of being dropped as unknown.
        std::lock_guard lock(mutex);
        // The kernel gives one descriptor per inode: a folder watched as /a/old with descriptor 5
        // gets 5 again as /a/new.
        const int wd = ::inotify_add_watch(inotify.get(), folder.c_str(), kFolderWatchMask);
        if (wd < 0) {
            return std::unexpected(watch_errno());
        }
        forget_locked(wd);  // the same folder under an earlier name
        // The path now names a different folder; with its entry gone, events of the earlier
        // descriptor are ignored by follow.
        if (const auto earlier = descriptor_of.find(folder); earlier != descriptor_of.end()) {
            path_of.erase(earlier->second);
            descriptor_of.erase(earlier);
        }
        path_of.emplace(wd, folder);
        descriptor_of.emplace(folder, wd);
        return {};
    }

    // The report of one kernel event, after the map has followed it; none when it is not
    // forwarded.
    std::optional<WatchEvent> follow(const inotify_event& event) {
        std::lock_guard lock(mutex);
        const auto found = path_of.find(event.wd);
        if (found == path_of.end()) {
            return std::nullopt;  // a watch already dropped
        }
        // A copy, because the calls below erase the map entry that holds the original.
        const stdfs::path folder = found->second;
        if (event.mask & IN_IGNORED) {
            forget_locked(event.wd);
            return std::nullopt;
        }
        if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
            drop_below_locked(folder);
            return std::nullopt;
        }
        if (event.len == 0 || event.name[0] == '\0') {
            return std::nullopt;
        }
        stdfs::path path = folder / event.name;
        // The old watches go before the report is handed out, so a handler that watches the new
        // name at once does not lose it to this event.
        if ((event.mask & IN_ISDIR) && (event.mask & (IN_MOVED_FROM | IN_DELETE))) {
            drop_below_locked(path);
        }
        WatchKind kind;
        if (event.mask & IN_CREATE) {
            kind = WatchKind::Create;
        } else if (event.mask & IN_DELETE) {
            kind = WatchKind::Remove;
        } else if (event.mask & (IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO)) {
            kind = WatchKind::Modify;
        } else {
            return std::nullopt;
        }
        WatchEvent out;
        out.kind = kind;
        out.paths.push_back(std::move(path));
        return out;
    }

    // False when the watcher is to end.
    bool read_events() {
        alignas(inotify_event) std::array<char, 64 * 1024> buffer;
        const ssize_t got = ::read(inotify.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                return true;
            }
            handler(std::unexpected(WatchFailure{watch_errno()}));
            return false;
        }
        // An event with a 16-byte name field takes 32 bytes, the header being 16. `at` moves on
        // before the branches, so `continue` cannot repeat an event.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            inotify_event header;
            std::memcpy(&header, buffer.data() + at, sizeof header);
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + header.len);
            // An overflow has descriptor -1, which follow would drop as unknown, so it is reported
            // here and the watcher goes on.
            if (header.mask & IN_Q_OVERFLOW) {
                handler(std::unexpected(
                    WatchFailure{std::make_error_code(std::errc::value_too_large)}));
                continue;
            }
            if (auto report = follow(*event)) {
                handler(std::move(*report));
            }
        }
        return true;
    }

    void run(const std::string& name) {
        domain::set_current_thread_name(name);
        std::array<pollfd, 2> fds{pollfd{inotify.get(), POLLIN, 0},
                                  pollfd{stop_event.get(), POLLIN, 0}};
        for (;;) {
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                handler(std::unexpected(WatchFailure{watch_errno()}));
                return;
            }
            // Nothing reads the eventfd, so it stays readable and a stop written during a handler
            // call is seen at the next poll. Looking at it first leaves queued events unread.
            if (fds[1].revents != 0) {
                return;
            }
            if (fds[0].revents != 0 && !read_events()) {
                return;
            }
        }
    }
};

std::expected<std::unique_ptr<FolderWatcher>, std::error_code> FolderWatcher::start(
    std::string thread_name, WatchHandler handler) {
    auto state = std::make_shared<State>();
    state->inotify.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!state->inotify) {
        return std::unexpected(watch_errno());
    }
    state->stop_event.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!state->stop_event) {
        return std::unexpected(watch_errno());
    }
    state->handler = std::move(handler);
    try {
        // The thread holds its own reference to the state, which therefore outlives a
        // FolderWatcher destroyed inside the handler.
        state->thread = std::thread([state, name = std::move(thread_name)] { state->run(name); });
    } catch (const std::system_error& error) {
        return std::unexpected(error.code());
    }
    return std::make_unique<FolderWatcher>(Key{}, std::move(state));
}

FolderWatcher::FolderWatcher(Key, std::shared_ptr<State> state) : state_(std::move(state)) {}

FolderWatcher::~FolderWatcher() {
    stop();
}

std::expected<void, std::error_code> FolderWatcher::watch(const stdfs::path& folder) {
    return state_->add(folder);
}

void FolderWatcher::stop() {
    std::call_once(state_->stopped, [this] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(state_->stop_event.get(), &one, sizeof one);
        if (state_->thread.get_id() == std::this_thread::get_id()) {
            state_->thread.detach();  // stopped from its own handler: it ends after this report
        } else if (state_->thread.joinable()) {
            state_->thread.join();
        }
    });
}

std::size_t FolderWatcher::watch_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->path_of.size();
}

}  // namespace zuno::core::inotify
