#pragma once
// The lyrics search index task: while the lyrics setting "index for search" is on it indexes
// the tracks that have lyrics but no index row, 25 at a time with a short pause between
// productive batches, and looks again after a minute; while it is off it empties the index
// once and sleeps until the next settings change. Every settings change wakes it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::lyrics_index {

inline constexpr std::string_view kLyricsIndexTarget = "zuno_lib::lyrics_index";
inline constexpr std::chrono::seconds kIndexStartDelay{45};
inline constexpr std::int64_t kIndexBatchSize = 25;
inline constexpr std::chrono::milliseconds kIndexBatchPause{100};
inline constexpr std::chrono::seconds kIndexIdleWait{60};

// Why the task waits: the delay after start-up, the pause after a productive batch, the wait
// after an empty or failed one, and the wait while the setting is off (no deadline).
enum class IndexWaitKind : std::uint8_t { Start, Pause, Idle, Off };

struct IndexWait {
    IndexWaitKind kind = IndexWaitKind::Start;
    std::optional<runtime::Clock::TimePoint> deadline;
    bool operator==(const IndexWait&) const = default;
};

// Points where tests watch the task or change the database under it; the program sets none.
struct LyricsIndexHooks {
    // Told each wait just before the task waits.
    std::function<void(const IndexWait&)> before_wait;
    // Called with a track id after its rows were read and its text built, before the write.
    std::function<void(std::int64_t track_id)> before_write;
};

// What the task, the settings steps and the search share. Built once at start-up and kept for
// the life of the process.
class LyricsIndexHandle {
  public:
    LyricsIndexHandle(
        store::Store store, std::shared_ptr<const SettingsService> settings,
        std::shared_ptr<const runtime::Clock> clock = std::make_shared<runtime::SteadyClock>(),
        LyricsIndexHooks hooks = {})
        : store_(std::move(store))
        , settings_(std::move(settings))
        , clock_(std::move(clock))
        , hooks_(std::move(hooks))
        , wake_(*clock_) {}

    const store::Store& store() const { return store_; }
    // "index for search" of the current settings; no lock is held once it returns.
    bool index_for_search() const { return settings_->snapshot()->lyrics.index_for_search; }
    const runtime::Clock& clock() const { return *clock_; }
    const LyricsIndexHooks& hooks() const { return hooks_; }
    // One kept permit: a signal while the task is busy ends its next wait at once.
    runtime::WakeSignal& wake() { return wake_; }
    // Whether the index may hold rows: true at first and before every write, false once the
    // task has emptied it (so an off period costs one delete).
    std::atomic<bool>& may_hold_rows() { return may_hold_rows_; }
    // Ends the task at its next wait; for tests only, the program's task runs until the exit.
    std::atomic<bool>& stop() { return stop_; }

  private:
    store::Store store_;
    std::shared_ptr<const SettingsService> settings_;
    std::shared_ptr<const runtime::Clock> clock_;
    LyricsIndexHooks hooks_;
    runtime::WakeSignal wake_;
    std::atomic<bool> may_hold_rows_{true};
    std::atomic<bool> stop_{false};
};

// Where a drain has got to: the last track id of a full batch, so the next batch starts past
// it; 0 starts from the lowest pending track.
struct IndexCursor {
    std::int64_t after = 0;
};

// One batch: the lowest pending tracks past the cursor (from the lowest again when none is
// past it), each read, turned into its text and written, stopping before the next track once
// the setting is off. The number of tracks indexed, or the error that ended the batch (the
// tracks before it keep their rows). A track whose rows changed after they were read is not
// counted and stays pending.
std::expected<std::size_t, domain::AppError> index_pending_lyrics(LyricsIndexHandle& handle,
                                                                  IndexCursor& cursor);

// The task's loop; returns only once the stop flag is set.
void run_lyrics_index_task(LyricsIndexHandle& handle);

// Starts the task on the blocking pool for the program's life; nothing joins it.
void spawn_lyrics_index_task(runtime::AsyncRuntime& runtime,
                             std::shared_ptr<LyricsIndexHandle> handle);

}  // namespace zuno::core::lyrics_index
