#pragma once
// What every online lookup of the program needs, built once by the services stage and held by
// the application state until the process ends.
#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore>

#include "zuno/core/runtime/clock.hpp"
#include "zuno/core/runtime/wake_signals.hpp"
#include "zuno/online/client/online_client.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core {
class SettingsService;
}

namespace zuno::core::online {

inline constexpr std::string_view kOnlineLogTarget = "zuno_lib::online";
inline constexpr std::ptrdiff_t kLookupPermits = 4;

// The feature that asks, named by the switch of the online group that must be on for it.
enum class OnlineFeature : std::uint8_t { Lyrics = 0, Covers = 1, ArtistInfo = 2, TagMatching = 3 };

struct OnlineContext {
    // On while the master switch is on and the program is not in safe mode, as last computed
    // by `wake_background_worker`; the online client reads it and refuses every request while
    // it is off. Created off.
    std::shared_ptr<std::atomic<bool>> online_gate;
    std::shared_ptr<store::ReaderPool> reader_pool;
    std::shared_ptr<store::WriterPool> writer_pool;
    std::shared_ptr<SettingsService> settings;
    // The application's safe-mode flag (shared with the user stylesheet state).
    std::shared_ptr<const std::atomic<bool>> safe_mode;
    // At most four lookups at once, taken without waiting.
    std::counting_semaphore<kLookupPermits> lookup_permits{kLookupPermits};
    // Absent when the client could not be built at start-up.
    std::shared_ptr<zuno::online::OnlineClient> client;
    // The clock of `worker_wake`'s deadlines.
    std::shared_ptr<const runtime::Clock> clock;
    // Wakes the background worker after the gate was recomputed.
    runtime::WakeSignal worker_wake;

    OnlineContext(std::shared_ptr<std::atomic<bool>> gate, const store::Store& store,
                  std::shared_ptr<SettingsService> settings_service,
                  std::shared_ptr<const std::atomic<bool>> safe_mode_flag,
                  std::shared_ptr<zuno::online::OnlineClient> online_client,
                  std::shared_ptr<const runtime::Clock> wake_clock = nullptr);
    OnlineContext(const OnlineContext&) = delete;
    OnlineContext& operator=(const OnlineContext&) = delete;

    // The two pools as a store handle, for the store's statements.
    store::Store store() const {
        return store::Store{writer_pool, reader_pool, nullptr, nullptr, nullptr};
    }
};

}  // namespace zuno::core::online
