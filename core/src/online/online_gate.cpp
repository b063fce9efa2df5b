/*
 * Decides whether online work may run and limits how many lookups run at once.
 * online_client_if_enabled answers per feature from the current settings, while
 * wake_background_worker writes the overall state to the shared atomic gate and wakes the worker.
 * Permits come from a counter in the context and return to it when they are destroyed.
 */
#include "zuno/core/online/online_gate.hpp"

#include <utility>

#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::online {
namespace {

bool feature_switch(const domain::OnlineSettings& online, OnlineFeature feature) {
    switch (feature) {
        case OnlineFeature::Lyrics:
            return online.lyrics;
        case OnlineFeature::Covers:
            return online.covers;
        case OnlineFeature::ArtistInfo:
            return online.artist_info;
        case OnlineFeature::TagMatching:
            return online.tag_matching;
    }
    // Reached only by a value outside the enumerators, which counts as switched off.
    return false;
}

}  // namespace

// `worker_wake` takes a reference to `*clock`, so `clock` has to be declared before it in the
// class: members are built in declaration order.
OnlineContext::OnlineContext(std::shared_ptr<std::atomic<bool>> gate, const store::Store& store,
                             std::shared_ptr<SettingsService> settings_service,
                             std::shared_ptr<const std::atomic<bool>> safe_mode_flag,
                             std::shared_ptr<zuno::online::OnlineClient> online_client,
                             std::shared_ptr<const runtime::Clock> wake_clock)
    : online_gate(std::move(gate))
    , reader_pool(store.reader)
    , writer_pool(store.writer)
    , settings(std::move(settings_service))
    , safe_mode(std::move(safe_mode_flag))
    , client(std::move(online_client))
    , clock(wake_clock ? std::move(wake_clock) : std::make_shared<runtime::SteadyClock>())
    , worker_wake(*clock) {}

// Null means safe mode, a switch that is off, or a client that never started; callers cannot tell
// which.
std::shared_ptr<zuno::online::OnlineClient> online_client_if_enabled(const OnlineContext& context,
                                                                     OnlineFeature feature) {
    if (context.safe_mode && context.safe_mode->load()) {
        return nullptr;
    }
    // One snapshot serves both tests, so a change of settings between them cannot mix old and new
    // values.
    const auto settings = online_handle(*context.settings);
    if (!settings->online.enabled || !feature_switch(settings->online, feature)) {
        return nullptr;
    }
    return context.client;
}

// The source is left with null, so a permit is released once and not again by the moved-from
// object.
LookupPermit::LookupPermit(LookupPermit&& other) noexcept
    : permits_(std::exchange(other.permits_, nullptr)) {}

LookupPermit& LookupPermit::operator=(LookupPermit&& other) noexcept {
    // Without this test a self-move would release the permit that it is meant to keep.
    if (this != &other) {
        give_back();
        permits_ = std::exchange(other.permits_, nullptr);
    }
    return *this;
}

LookupPermit::~LookupPermit() {
    give_back();
}

void LookupPermit::give_back() noexcept {
    if (permits_ != nullptr) {
        permits_->release();
        permits_ = nullptr;
    }
}

// Fails at once instead of waiting when no permit is free. The permit points into `context`, which
// has to outlive it.
std::expected<LookupPermit, domain::AppError> acquire_lookup_permit(OnlineContext& context) {
    if (!context.lookup_permits.try_acquire()) {
        return std::unexpected(domain::AppError("ONLINE_RATE_LIMITED", domain::Severity::Warning,
                                                "Too many online lookups at once"));
    }
    return LookupPermit(&context.lookup_permits);
}

std::shared_ptr<const domain::Settings> online_handle(const SettingsService& settings) {
    return settings.snapshot();
}

void wake_background_worker(OnlineContext& context) {
    const bool safe = context.safe_mode && context.safe_mode->load();
    const bool on = !safe && context.settings && context.settings->snapshot()->online.enabled;
    // Stored before the notify, so that a woken worker finds the new state.
    context.online_gate->store(on);
    context.worker_wake.notify_one();
}

}  // namespace zuno::core::online
