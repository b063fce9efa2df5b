/*
 * Records requests to show or open a path without starting anything on the desktop. Each call is
 * noted first and then succeeds or fails, and a preset failure text overrides the outcome. One
 * mutex guards the lists and that text.
 */
#include "zuno/core/dialogs/recording_reveal_service.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace zuno::core::dialogs {

std::expected<void, std::string> RecordingRevealService::show_item(
    const std::filesystem::path& item) {
    const std::lock_guard lock(mutex_);
    // Noted before the checks, so requests_ also holds calls that fail, while shown_ holds only
    // items that were found.
    requests_.push_back({Request::Kind::ShowItem, item});
    if (failure_) {
        return std::unexpected(*failure_);
    }
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as present.
    if (::lstat(item.c_str(), &info) != 0) {
        return std::unexpected("the item is not there: " +
                               std::error_code(errno, std::system_category()).message());
    }
    shown_.push_back(item);
    return {};
}

std::expected<void, std::string> RecordingRevealService::open_with_default(
    const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    // The disk is not consulted here: a missing path succeeds unless a failure is set.
    requests_.push_back({Request::Kind::OpenWithDefault, path});
    if (failure_) {
        return std::unexpected(*failure_);
    }
    return {};
}

std::vector<RecordingRevealService::Request> RecordingRevealService::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::filesystem::path> RecordingRevealService::shown() const {
    const std::lock_guard lock(mutex_);
    return shown_;
}

void RecordingRevealService::fail_with(std::optional<std::string> text) {
    const std::lock_guard lock(mutex_);
    // Stays in force for later calls until an empty optional clears it.
    failure_ = std::move(text);
}

}  // namespace zuno::core::dialogs
