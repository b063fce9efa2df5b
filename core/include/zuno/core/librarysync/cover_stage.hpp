#pragma once
// The embedded pictures a scan's readers are storing right now. The readers of one album all
// carry its picture at once; the first stores it, and a reader that meets the same picture
// while it is being stored does not wait: it leaves its track to wait for that store and goes
// on with its next file. The storing reader then settles every track left waiting with the
// cover it got (or, when its store failed, with the cover step each of those tracks would have
// taken on its own), and the scan fills the cover in before the track's batch is written.
// A stage given a runner also takes a claimed store off its reader, a few at a time: the
// reader goes on at once, and its own track waits for the store as the others do.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zuno/domain/track_extras.hpp"

namespace zuno::core::librarysync {

using PendingCover = std::shared_future<std::optional<domain::CoverInfo>>;

// Made by std::make_shared: a store handed to the runner holds the stage.
class CoverStage : public std::enable_shared_from_this<CoverStage> {
  public:
    // A track left to wait for a picture another reader is storing.
    struct Waiter {
        std::filesystem::path file;  // the audio file whose picture it is
        std::promise<std::optional<domain::CoverInfo>> cover;
    };

    // Runs a task on another thread of the scan; false when it cannot (the task is then
    // dropped unrun).
    using Runner = std::function<bool(std::function<void()>)>;
    // What stores a claimed picture: its cover, the storing reader's track's.
    using Store = std::function<std::optional<domain::CoverInfo>()>;

    CoverStage() = default;
    CoverStage(Runner runner, std::size_t max_running)
        : runner_(std::move(runner)), max_running_(max_running) {}

    // Claims the picture named `content_hash` for the calling reader: true when no reader is
    // storing it now (the caller stores it, then calls `release`). Otherwise the track of
    // `item_key` (the walked file's path text) is left waiting for the storing reader, and its
    // cover comes from `take`.
    bool claim(const std::string& content_hash, const std::string& item_key,
               const std::filesystem::path& file);

    // Ends a claim: the tracks left waiting for it, for the storing reader to settle.
    std::vector<Waiter> release(const std::string& content_hash);

    // Hands `store` to the runner when the stage has one and fewer than its most stores run
    // there now; the track of `item_key` then waits for the cover it gives. False when the
    // caller is to run `store` itself.
    bool run_elsewhere(const std::string& item_key, const Store& store);

    // The cover the track of `item_key` waits for; none when it was not left waiting.
    std::optional<PendingCover> take(std::string_view item_key);

  private:
    void store_ended();

    Runner runner_;
    std::size_t max_running_ = 0;
    std::mutex mutex_;
    std::size_t running_ = 0;  // stores handed to the runner and not yet ended
    std::unordered_map<std::string, std::vector<Waiter>> storing_;  // by content hash
    std::unordered_map<std::string, PendingCover> waiting_;         // by item key
};

}  // namespace zuno::core::librarysync
