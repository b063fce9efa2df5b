#pragma once
// The one writer of the saved playback session. Each save compares the queue and the engine's
// position with what it wrote last and issues at most one statement: none when nothing changed,
// a position update when only the current entry or position moved, the full row when the queue
// changed, a delete when the queue is empty. The autosave task saves every 2 seconds; the
// shutdown stops it and saves once more.
//
// Lock order: the saver's `LastSave` lock, then the queue mutex (held only to copy).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "zuno/audio/engine.hpp"
#include "zuno/core/queue/queue_model.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/runtime/fifo_mutex.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/core/session/restored_session.hpp"
#include "zuno/domain/ids.hpp"
#include "zuno/store/session_rows.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::session {

inline constexpr std::string_view kSessionTarget = "zuno_lib::session";
inline constexpr std::chrono::milliseconds kAutosaveInterval{2000};
// How long a restored position is kept from being saved over by an earlier one.
inline constexpr std::chrono::milliseconds kRestoreGuardSpan{10'000};

// What the row holds as current entry and position.
struct NothingKnown {
    bool operator==(const NothingKnown&) const = default;
};
struct PositionOnly {
    std::int64_t position_ms = 0;
    bool operator==(const PositionOnly&) const = default;
};
struct EntryPosition {
    domain::EntryId entry;
    std::int64_t position_ms = 0;
    bool operator==(const EntryPosition&) const = default;
};
using SessionMark = std::variant<NothingKnown, PositionOnly, EntryPosition>;

// The saver's memory of its last successful write.
struct LastSave {
    std::optional<std::uint64_t> revision;  // absent: the next save is a full one
    SessionMark mark;
    store::PositionHold guard;  // no deadline: no guard
};

// The wall clock the rows are stamped with.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

class SessionSaver {
  public:
    struct Links {
        store::Store store;
        std::shared_ptr<queue::PlayQueue> queue;
        std::shared_ptr<zuno::audio::EngineHandle> engine;  // null: no position is known
        // Where the encoding runs; null runs it on the caller's thread.
        runtime::AsyncRuntime* runtime = nullptr;
    };

    // Starts from the restore's outcome: the queue's revision counts as saved unless the restore
    // asks for a full save; a restored current entry is the mark, guarded for 10 seconds when
    // its position is above 0.
    SessionSaver(
        Links links, const RestoredSession& restored,
        std::shared_ptr<const runtime::Clock> clock = std::make_shared<runtime::SteadyClock>(),
        WallClock wall_clock = [] { return std::chrono::system_clock::now(); });

    const Links& links() const { return links_; }
    const runtime::Clock& clock() const { return *clock_; }
    // The monotonic clock in milliseconds.
    std::int64_t clock_ms() const;
    // The row's `updated_at`: Unix milliseconds, 0 before 1970.
    std::int64_t updated_at() const;

    // Wakes the tasks waiting at this moment, and only them.
    runtime::WakeAll& stop_signal() { return stop_signal_; }
    std::atomic<bool>& stopped() { return stopped_; }

    runtime::FifoMutex& last_save_lock() { return last_save_lock_; }
    LastSave& last_save() { return last_save_; }  // under last_save_lock()

  private:
    Links links_;
    std::shared_ptr<const runtime::Clock> clock_;
    WallClock wall_clock_;
    runtime::WakeAll stop_signal_;
    std::atomic<bool> stopped_{false};
    runtime::FifoMutex last_save_lock_;
    LastSave last_save_;
};

// One save, as described above. Failures are logged ("Saving the playback session failed") and
// leave `LastSave` as it was, so the next call tries again.
void save_playback_session(SessionSaver& saver);

// The autosave loop: a 2-second interval whose first tick is due at once (a late tick is taken at
// once, the next a full interval after it); it also saves when woken without being stopped, and
// ends once `stopped` is set. It makes no final save.
void session_autosave_task(const std::shared_ptr<SessionSaver>& saver);

// Starts the autosave on the blocking pool for the program's life; nothing joins it.
void spawn_session_autosave(runtime::AsyncRuntime& runtime, std::shared_ptr<SessionSaver> saver);

// The shutdown's "session" work: stopped is set, the waiting tasks are woken, then one save.
void flush_session_on_exit(SessionSaver& saver);

// Raises the stop signal without stopping: a waiting autosave saves at once.
void wake_session_autosave(SessionSaver& saver);

}  // namespace zuno::core::session
