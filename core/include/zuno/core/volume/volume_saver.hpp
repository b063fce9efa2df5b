#pragma once
// The playback volume kept across runs: one settings row "volume" holding the number with four
// decimals. A change is recorded as pending and written by the saver task once it has stayed
// unchanged over a whole 500 ms sleep; the shutdown writes what is still pending. At start the
// stored value is handed back to the engine.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "zuno/audio/engine.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::volume {

inline constexpr std::string_view kVolumeTarget = "zuno_lib::volume";
inline constexpr std::string_view kVolumeKey = "volume";
// How long a value must stay unchanged before the saver task writes it.
inline constexpr std::chrono::milliseconds kVolumeQuietSleep{500};

class VolumeSaver {
  public:
    explicit VolumeSaver(store::Store store, std::shared_ptr<const runtime::Clock> clock =
                                                 std::make_shared<runtime::SteadyClock>())
        : store_(std::move(store)), clock_(std::move(clock)), wake_(*clock_) {}

    // Replaces any older pending value, then wakes the saver once.
    void record_change(double volume);
    // The pending value, leaving none.
    std::optional<double> take_pending();
    // The pending value, left in place.
    std::optional<double> pending() const;
    // After a failed write: pending again, unless a newer value came in meanwhile.
    void put_back(double volume);

    const store::Store& store() const { return store_; }
    const runtime::Clock& clock() const { return *clock_; }
    // Wakes the saver task; a raise while it is busy is kept as one permit.
    runtime::WakeSignal& wake() { return wake_; }
    std::atomic<bool>& stop() { return stop_; }

  private:
    store::Store store_;
    std::shared_ptr<const runtime::Clock> clock_;
    mutable std::mutex mutex_;
    std::optional<double> pending_;
    runtime::WakeSignal wake_;
    std::atomic<bool> stop_{false};
};

// The stored text of a volume: rounded to four decimals ("0.7500").
std::string volume_text(double volume);

// Writes the pending value, if any. A failure is logged ("Saving the volume failed") and the
// value stays pending; never fails to its caller.
void save_volume(VolumeSaver& saver);

// The saver task: waits for a change, then sleeps 500 ms at a time until a sleep passes with the
// pending value unchanged (or the stop flag is set), writes it, and waits again. Ends once the
// stop flag is set.
void volume_saver_loop(VolumeSaver& saver);

// Starts the saver task on the blocking pool for the program's life; nothing joins it.
void spawn_volume_saver(runtime::AsyncRuntime& runtime, std::shared_ptr<VolumeSaver> saver);

// The shutdown's "volume" work: the saver is told to stop and woken, then what is pending is
// written at once.
void flush_volume_on_exit(VolumeSaver& saver);

// Reads the stored volume and sends it to the engine when it is a volume (finite, 0 to 1);
// otherwise the engine keeps its own. Returns the saver, with nothing pending, on every path.
std::shared_ptr<VolumeSaver> restore_saved_volume(
    const store::Store& store, const zuno::audio::EngineHandle& engine,
    std::shared_ptr<const runtime::Clock> clock = std::make_shared<runtime::SteadyClock>());

// The stored text read as a volume: trimmed, then an optional sign, digits, an optional
// fraction (a point with digits on both sides) and an optional exponent; finite and within 0
// to 1.
std::optional<double> parse_saved_volume(std::string_view text);

}  // namespace zuno::core::volume
