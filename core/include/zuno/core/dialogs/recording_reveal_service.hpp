#pragma once
// A reveal service that shows nothing and keeps every request, for tests: `show_item` fails as
// the real one does when the item does not exist (or when told to fail), `open_with_default`
// only when told to.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/dialogs/reveal_service.hpp"

namespace zuno::core::dialogs {

class RecordingRevealService final : public RevealService {
  public:
    struct Request {
        enum class Kind { ShowItem, OpenWithDefault };
        Kind kind = Kind::ShowItem;
        std::filesystem::path path;
        bool operator==(const Request&) const = default;
    };

    std::expected<void, std::string> show_item(const std::filesystem::path& item) override;
    std::expected<void, std::string> open_with_default(const std::filesystem::path& path) override;

    // Every request so far, failed ones included, in order.
    std::vector<Request> requests() const;
    // The paths of the items shown so far (the requests that succeeded).
    std::vector<std::filesystem::path> shown() const;
    // From now on every request fails with `text`; none to succeed again.
    void fail_with(std::optional<std::string> text);

  private:
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::vector<std::filesystem::path> shown_;
    std::optional<std::string> failure_;
};

}  // namespace zuno::core::dialogs
