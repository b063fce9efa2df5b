#pragma once
// One small file-system watcher over inotify. Folders are watched one by one, each
// non-recursively; the caller walks the tree. A named thread polls the inotify descriptor
// beside an eventfd that stops it and calls the handler on that thread, one report at a time,
// in the order the kernel reported them.
//
// What the handler is given: a created entry as Create; a file closed after writing, a change
// of its attributes or times, and either half of a rename (the old name, then the new) as
// Modify; a deleted entry as Remove; a kernel queue overflow as an error. Each event carries
// one full path: the watched folder's path joined with the entry's name.
//
// The descriptor-to-path map follows renames and removals: a folder moved away, moved itself,
// deleted or no longer watched loses its watch and those below it, so a later report never
// carries an old path; the caller watches a renamed folder again under its new name. Events of
// a watched folder about itself are not forwarded.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace zuno::core::inotify {

enum class WatchKind { Create, Modify, Remove };

struct WatchEvent {
    WatchKind kind = WatchKind::Modify;
    std::vector<std::filesystem::path> paths;
};

// A failure of the watcher itself (the kernel dropped events, or reading them failed).
struct WatchFailure {
    std::error_code error;
};

using WatchReport = std::expected<WatchEvent, WatchFailure>;
using WatchHandler = std::function<void(WatchReport)>;

class FolderWatcher {
  public:
    // Starts the thread, named `thread_name` (the system keeps 15 bytes of it). The handler runs
    // on that thread until `stop`.
    static std::expected<std::unique_ptr<FolderWatcher>, std::error_code> start(
        std::string thread_name, WatchHandler handler);

    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Watches one folder, non-recursively, following a link at `folder` itself. Watching a
    // folder again under another name moves its entry to that name. The error is the system's
    // (ENOSPC at the per-user watch limit, ENOENT, ENOTDIR).
    std::expected<void, std::error_code> watch(const std::filesystem::path& folder);

    // Stops the thread and joins it; a handler call under way finishes first. Later calls do
    // nothing.
    void stop();

    // Folders watched now.
    std::size_t watch_count() const;

    struct State;

  private:
    struct Key {
        explicit Key() = default;
    };

  public:
    // Made by `start` only.
    FolderWatcher(Key, std::shared_ptr<State> state);

  private:
    std::shared_ptr<State> state_;
};

}  // namespace zuno::core::inotify
