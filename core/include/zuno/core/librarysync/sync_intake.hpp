#pragma once
// The intake step of a root's sync loop: one reported path into the pending batch. A new
// folder is watched and walked (its audio files become pending); audio files and sidecars (CUE
// sheets, lyrics files) become pending up to 1,000 of each; each accepted path moves the
// batch's deadline to 800 ms from now, never past 5 s after its first path, and to now once
// more than 999 paths are pending.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "zuno/core/librarysync/apply_path_batch.hpp"
#include "zuno/core/librarysync/sync_paths.hpp"
#include "zuno/core/runtime/clock.hpp"

namespace zuno::core::librarysync {

inline constexpr std::size_t kPendingSetCap = 1'000;
inline constexpr std::size_t kMaxWatchDepth = 32;

// A path hasher keyed per run of the loop, so the order in which a batch is applied is
// arbitrary.
struct SeededPathHash {
    std::uint64_t seed = 0;
    std::size_t operator()(const std::filesystem::path& path) const noexcept;
};
using PendingPathSet = std::unordered_set<std::filesystem::path, SeededPathHash>;

struct DebounceTimings {
    std::chrono::steady_clock::duration quiet = std::chrono::milliseconds(800);
    std::chrono::steady_clock::duration cap = std::chrono::seconds(5);
};

struct PendingBatch {
    explicit PendingBatch(std::uint64_t seed);

    PendingPathSet audio;
    PendingPathSet sidecars;
    std::optional<runtime::Clock::TimePoint> first_pending_at;
    std::optional<runtime::Clock::TimePoint> flush_at;

    // The batch's paths, leaving it empty with both times unset.
    PendingPaths take();
};

// Watches one folder, non-recursively.
using WatchFolder =
    std::function<std::expected<void, std::error_code>(const std::filesystem::path&)>;

struct IntakeContext {
    const RootSyncConfig& config;
    // None or empty: the loop has no watcher, so new folders are neither watched nor walked.
    const WatchFolder* watch = nullptr;
    DebounceTimings timings;
    // Runs the walk of a new folder and waits for it; empty: on the calling thread.
    std::function<void(const std::function<void()>&)> run_walk;
};

void intake_reported_path(const IntakeContext& context, PendingBatch& batch,
                          const std::filesystem::path& path, runtime::Clock::TimePoint now);

// Watches the folders 1 to 32 names below the root that the root does not ignore, logging each
// failure. Blocking.
void watch_root_folder(const WatchFolder& watch, const RootSyncConfig& config);

}  // namespace zuno::core::librarysync
