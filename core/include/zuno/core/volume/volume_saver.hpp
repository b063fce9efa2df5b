#pragma once
// The playback volume kept across runs: one settings row "volume" holding the number with four
// decimals. A change is recorded as pending and written later; the shutdown writes what is
// still pending. At start the stored value is handed back to the engine.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "zuno/audio/engine.hpp"
#include "zuno/core/runtime/notification_channel.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::volume {

inline constexpr std::string_view kVolumeTarget = "zuno_lib::volume";
inline constexpr std::string_view kVolumeKey = "volume";

class VolumeSaver {
  public:
    explicit VolumeSaver(store::Store store) : store_(std::move(store)) {}

    // Replaces any older pending value, then wakes the saver once.
    void record_change(double volume);
    // The pending value, leaving none.
    std::optional<double> take_pending();
    // After a failed write: pending again, unless a newer value came in meanwhile.
    void put_back(double volume);

    const store::Store& store() const { return store_; }
    runtime::NotificationChannel& wake() { return wake_; }
    std::atomic<bool>& stop() { return stop_; }

  private:
    store::Store store_;
    std::mutex mutex_;
    std::optional<double> pending_;
    runtime::NotificationChannel wake_;
    std::atomic<bool> stop_{false};
};

// The stored text of a volume: rounded to four decimals ("0.7500").
std::string volume_text(double volume);

// Writes the pending value, if any. A failure is logged ("Saving the volume failed") and the
// value stays pending; never fails to its caller.
void save_volume(VolumeSaver& saver);

// The shutdown's "volume" work: the saver is told to stop and woken, then what is pending is
// written at once.
void flush_volume_on_exit(VolumeSaver& saver);

// Reads the stored volume and sends it to the engine when it is a volume (finite, 0 to 1);
// otherwise the engine keeps its own. Returns the saver, with nothing pending, on every path.
std::shared_ptr<VolumeSaver> restore_saved_volume(const store::Store& store,
                                                  const zuno::audio::EngineHandle& engine);

// The stored text read as a volume: trimmed, a decimal number, finite and within 0 to 1.
std::optional<double> parse_saved_volume(std::string_view text);

}  // namespace zuno::core::volume
