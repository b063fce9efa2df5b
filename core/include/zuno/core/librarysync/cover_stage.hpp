#pragma once
// The embedded pictures a scan's readers are storing right now. The readers of one album all
// carry its picture at once; the first stores it, and a reader that meets the same picture
// while it is being stored does not wait: it leaves its track to wait for that store and goes
// on with its next file. The storing reader then settles every track left waiting with the
// cover it got (or, when its store failed, with the cover step each of those tracks would have
// taken on its own), and the scan fills the cover in before the track's batch is written.
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zuno/domain/track_extras.hpp"

namespace zuno::core::librarysync {

using PendingCover = std::shared_future<std::optional<domain::CoverInfo>>;

class CoverStage {
  public:
    // A track left to wait for a picture another reader is storing.
    struct Waiter {
        std::filesystem::path file;  // the audio file whose picture it is
        std::promise<std::optional<domain::CoverInfo>> cover;
    };

    // Claims the picture named `content_hash` for the calling reader: true when no reader is
    // storing it now (the caller stores it, then calls `release`). Otherwise the track of
    // `item_key` (the walked file's path text) is left waiting for the storing reader, and its
    // cover comes from `take`.
    bool claim(const std::string& content_hash, const std::string& item_key,
               const std::filesystem::path& file);

    // Ends a claim: the tracks left waiting for it, for the storing reader to settle.
    std::vector<Waiter> release(const std::string& content_hash);

    // The cover the track of `item_key` waits for; none when it was not left waiting.
    std::optional<PendingCover> take(std::string_view item_key);

  private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<Waiter>> storing_;  // by content hash
    std::unordered_map<std::string, PendingCover> waiting_;         // by item key
};

}  // namespace zuno::core::librarysync
