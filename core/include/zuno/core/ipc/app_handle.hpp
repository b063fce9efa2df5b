#pragma once
// The application handle: a cheap copyable reference to the managed state and to the event
// delivery of the running application. Emitters and commands take it.
#include <memory>
#include <optional>

#include "zuno/core/ipc/event_delivery.hpp"
#include "zuno/core/ipc/managed_state.hpp"

namespace zuno::core::ipc {

class AppHandle {
  public:
    AppHandle(std::shared_ptr<ManagedStates> states, std::shared_ptr<EventDelivery> delivery)
        : states_(std::move(states)), delivery_(std::move(delivery)) {}

    ManagedStates& states() const { return *states_; }
    EventDelivery& delivery() const { return *delivery_; }
    // The delivery itself, for a stream that outlives the call that opened it (analysis
    // frames) and must not keep the application's state alive.
    const std::shared_ptr<EventDelivery>& shared_delivery() const { return delivery_; }

  private:
    friend class WeakAppHandle;
    std::shared_ptr<ManagedStates> states_;
    std::shared_ptr<EventDelivery> delivery_;
};

// The handle for an object that the managed state itself holds: it does not keep the state
// alive, so the two do not hold each other.
class WeakAppHandle {
  public:
    explicit WeakAppHandle(const AppHandle& app) : states_(app.states_), delivery_(app.delivery_) {}

    // The handle while the application is there.
    std::optional<AppHandle> lock() const {
        auto states = states_.lock();
        auto delivery = delivery_.lock();
        if (!states || !delivery) {
            return std::nullopt;
        }
        return AppHandle(std::move(states), std::move(delivery));
    }

  private:
    std::weak_ptr<ManagedStates> states_;
    std::weak_ptr<EventDelivery> delivery_;
};

}  // namespace zuno::core::ipc
