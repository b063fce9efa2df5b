#pragma once
// Moves and resizes of a compact player: each one restarts a 350 ms wait; the task of the last
// one snaps the player to a corner (when `compactSnapToCorner` is on) and saves its placement.
#include <cstdint>
#include <functional>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::layout {

struct SnapServices {
    // Starts a task on the asynchronous runtime.
    std::function<void(std::function<void()>)> spawn;
    const runtime::Clock* clock = nullptr;
};

// Managed state: how the window's move handling starts its snap tasks.
struct SnapServicesSlot {
    SnapServices services;
};

// Main thread, for every move and resize of the main window: in a compact mode raises the move
// generation and starts `snap_after_move` with its new value.
void on_main_window_moved(const ipc::AppHandle& app);

// Sleeps 350 ms on the clock, then, when no later move happened and a compact mode is still
// shown, snaps and stores the player's placement. Holds no lock across the sleep, a window call
// or the write.
void snap_after_move(const ipc::AppHandle& app, std::uint64_t generation,
                     const runtime::Clock& clock);

}  // namespace zuno::core::layout
