#pragma once
// The outcome of the last registration of the system-wide shortcuts, one entry per configured
// action in byte order of the action id. Replaced and copied whole under its lock, so a reader
// never sees two registrations mixed.
#include <mutex>
#include <vector>

#include "zuno/domain/global_shortcuts.hpp"

namespace zuno::core::integration::shortcuts {

using domain::GlobalShortcutFailure;
using domain::GlobalShortcutsDto;
using domain::GlobalShortcutStatus;

class ShortcutStatusList {
  public:
    void replace(std::vector<GlobalShortcutStatus> entries) {
        const std::lock_guard lock(mutex_);
        entries_ = std::move(entries);
    }
    std::vector<GlobalShortcutStatus> copy() const {
        const std::lock_guard lock(mutex_);
        return entries_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<GlobalShortcutStatus> entries_;
};

}  // namespace zuno::core::integration::shortcuts
