#pragma once
// The few steps every online lookup passes before it may send a request: the client handed out
// only while safe mode, the master switch and the feature's switch allow it; at most four
// lookups at once, taken without waiting; the settings as one snapshot; and the gate recomputed
// whenever the master switch or safe mode may have changed.
#include <expected>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>

#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/online/text/mbid.hpp"

namespace zuno::core::online {

// The shared client, or null in safe mode, with the master switch or the feature's switch off,
// or when no client was built. Reads the settings snapshot of the moment; never fails.
std::shared_ptr<zuno::online::OnlineClient> online_client_if_enabled(const OnlineContext& context,
                                                                     OnlineFeature feature);

// One held lookup permit; dropping it gives the permit back at once.
class LookupPermit {
  public:
    LookupPermit(LookupPermit&& other) noexcept;
    LookupPermit& operator=(LookupPermit&& other) noexcept;
    LookupPermit(const LookupPermit&) = delete;
    LookupPermit& operator=(const LookupPermit&) = delete;
    ~LookupPermit();

  private:
    friend std::expected<LookupPermit, domain::AppError> acquire_lookup_permit(
        OnlineContext& context);
    explicit LookupPermit(std::counting_semaphore<kLookupPermits>* permits) : permits_(permits) {}
    void give_back() noexcept;

    std::counting_semaphore<kLookupPermits>* permits_;  // null once given back or moved from
};

// A permit, or ONLINE_RATE_LIMITED "Too many online lookups at once" (warning) when all four
// are taken; never waits.
std::expected<LookupPermit, domain::AppError> acquire_lookup_permit(OnlineContext& context);

// The current settings as one shared, read-only snapshot.
std::shared_ptr<const domain::Settings> online_handle(const SettingsService& settings);

// Sets the gate on exactly while safe mode is off and `online.enabled` is on in the current
// settings, then wakes the background worker. Never fails.
void wake_background_worker(OnlineContext& context);

// A text with the MusicBrainz identifier form, else nothing.
using zuno::online::keep_if_mbid;

}  // namespace zuno::core::online
