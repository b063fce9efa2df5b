#pragma once
// How an emitted event reaches the page: the shell hands it to every web view (through the
// main-thread queue); the headless host records it.
#include <expected>
#include <string>
#include <string_view>

namespace zuno::core::ipc {

class EventDelivery {
  public:
    virtual ~EventDelivery() = default;
    // Delivers one event (its name and the payload's JSON text); an error text when the
    // delivery failed. Called from any thread.
    virtual std::expected<void, std::string> deliver(std::string_view event, std::string json) = 0;
};

}  // namespace zuno::core::ipc
