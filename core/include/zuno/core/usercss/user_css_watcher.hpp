#pragma once
// The stylesheet folder watcher: every change below the configuration folder's `css` (files
// created, written, removed or moved; not opened or read) leads to one `appearance:changed`
// 150 ms after the last change of a burst, so that the page fetches the stylesheets again.
//
// The configuration folder itself is watched too, so that a `css` folder that is removed and
// made again, or moved away and back, is watched again at once; changes to its other entries
// count for nothing. A `css` that is missing at the start is watched once it appears.
#include <cstddef>
#include <expected>
#include <string>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/usercss/user_css.hpp"

namespace zuno::core::usercss {

struct UserCssWatchOptions {
    // How many folders may be watched at once; 0 leaves only the system's per-user limit.
    // Tests set a small one to meet that limit.
    std::size_t watch_limit = 0;
};

// Starts the watcher (thread "css-inotify") and the thread "user-css-watch" that emits, and
// puts them into `state.watcher`, replacing and stopping one already there. Dropping the record
// stops and joins both threads. The error text says what could not be started or watched.
std::expected<void, std::string> start_user_css_watcher(UserCssState& state,
                                                        const ipc::AppHandle& app,
                                                        UserCssWatchOptions options = {});

}  // namespace zuno::core::usercss
