#include "zuno/core/usercss/user_css_watcher.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "lib/inotify/folder_watcher.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/runtime/notification_channel.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::core::usercss {
namespace {

namespace stdfs = std::filesystem;

constexpr std::string_view kWatchLogTarget = "zuno_core::usercss";

bool is_at_or_below(const stdfs::path& path, const stdfs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}

std::string watch_failure_text(const stdfs::path& folder, const std::error_code& error) {
    return "could not watch " + folder.string() + ": " + error.message();
}

// Which folders are watched, and the walk that adds a folder with the folders below it. Used
// at the start on the starting thread and afterwards on the watcher's own thread only.
class CssFolderTracker {
  public:
    CssFolderTracker(stdfs::path config, stdfs::path css, std::size_t limit)
        : config_(std::move(config)), css_(std::move(css)), limit_(limit) {}

    void attach(inotify::FolderWatcher* watcher) { watcher_.store(watcher); }

    std::expected<void, std::string> watch_config() { return watch_one(config_); }

    // The CSS folder and every folder below it; a missing one is no failure.
    std::expected<void, std::string> watch_css() {
        std::error_code ec;
        if (!stdfs::is_directory(css_, ec))
            return {};
        return watch_tree(css_);
    }

    // One report of the watcher: whether it is about the stylesheets. A folder that appeared
    // below `css` (or `css` itself) is watched and walked at once, since files may land in it
    // before its watch does.
    bool counts(const inotify::WatchReport& report) {
        if (!report) {
            // The kernel dropped events: watches may be missing, so every folder is added again.
            if (report.error().error == std::errc::value_too_large) {
                [[maybe_unused]] auto config = watch_config();
                [[maybe_unused]] auto css = watch_css();
            }
            return false;
        }
        bool about_css = false;
        for (const auto& path : report->paths) {
            if (!is_at_or_below(path, css_))
                continue;
            about_css = true;
            if (report->kind != inotify::WatchKind::Remove && is_plain_folder(path)) {
                if (auto walked = watch_tree(path); !walked)
                    domain::log::warn(kWatchLogTarget,
                                      "A stylesheet folder could not be watched; changes in it "
                                      "are not seen until the next start",
                                      {{"error", walked.error()}});
            }
        }
        return about_css;
    }

  private:
    // A folder, not a link to one; `css` itself may be a link.
    bool is_plain_folder(const stdfs::path& path) const {
        std::error_code ec;
        const auto status =
            path == css_ ? stdfs::status(path, ec) : stdfs::symlink_status(path, ec);
        return !ec && stdfs::is_directory(status);
    }

    std::expected<void, std::string> watch_one(const stdfs::path& folder) {
        auto* watcher = watcher_.load();
        if (limit_ != 0 && watcher->watch_count() >= limit_)
            return std::unexpected(
                watch_failure_text(folder, std::make_error_code(std::errc::no_space_on_device)));
        if (auto watched = watcher->watch(folder); !watched)
            return std::unexpected(watch_failure_text(folder, watched.error()));
        return {};
    }

    std::expected<void, std::string> watch_tree(const stdfs::path& folder) {
        if (auto watched = watch_one(folder); !watched)
            return watched;
        std::error_code ec;
        for (stdfs::directory_iterator at(folder, ec), end; !ec && at != end; at.increment(ec)) {
            std::error_code kind_ec;
            if (!at->is_directory(kind_ec) || at->is_symlink(kind_ec))
                continue;
            if (auto below = watch_tree(at->path()); !below)
                return below;
        }
        return {};  // a folder that went away during the walk is no failure
    }

    stdfs::path config_;
    stdfs::path css_;
    std::size_t limit_;
    std::atomic<inotify::FolderWatcher*> watcher_{nullptr};
};

// The running watcher as the state keeps it. Its destructor stops the inotify thread, closes
// the channel and joins the emitting thread, which sends a last pending event first.
struct UserCssWatcher {
    std::unique_ptr<inotify::FolderWatcher> folders;
    std::shared_ptr<runtime::NotificationChannel> channel;
    std::thread emitter;

    UserCssWatcher() = default;
    UserCssWatcher(const UserCssWatcher&) = delete;
    UserCssWatcher& operator=(const UserCssWatcher&) = delete;
    ~UserCssWatcher() {
        if (folders)
            folders->stop();
        if (channel)
            channel->close();
        if (emitter.joinable())
            emitter.join();
    }
};

}  // namespace

std::expected<void, std::string> start_user_css_watcher(UserCssState& state,
                                                        const ipc::AppHandle& app,
                                                        UserCssWatchOptions options) {
    auto tracker = std::make_shared<CssFolderTracker>(state.folders->config, state.css_dir,
                                                      options.watch_limit);
    auto record = std::make_shared<UserCssWatcher>();
    record->channel = std::make_shared<runtime::NotificationChannel>();
    auto folders = inotify::FolderWatcher::start(
        "css-inotify", [tracker, channel = record->channel](inotify::WatchReport report) {
            if (tracker->counts(report))
                channel->notify();
        });
    if (!folders)
        return std::unexpected("could not start the folder watcher: " + folders.error().message());
    record->folders = std::move(*folders);
    tracker->attach(record->folders.get());
    if (auto watched = tracker->watch_config(); !watched)
        return std::unexpected(std::move(watched.error()));
    if (auto watched = tracker->watch_css(); !watched)
        return std::unexpected(std::move(watched.error()));
    try {
        record->emitter = std::thread([channel = record->channel, app] {
            domain::set_current_thread_name("user-css-watch");
            ipc::events::debounce_user_css_changes(*channel, app);
        });
    } catch (const std::system_error& error) {
        return std::unexpected(std::string("could not start the user-css-watch thread: ") +
                               error.what());
    }
    std::shared_ptr<void> replaced;
    {
        const std::lock_guard lock(state.watcher_lock);
        replaced = std::exchange(state.watcher, std::move(record));
    }
    return {};  // `replaced` stops the earlier watcher here, outside the lock
}

}  // namespace zuno::core::usercss
