#pragma once
// The one way to make an OnlineClient. The program calls `build_online_client`; the test seam,
// a library of its own built only with the tests, passes a handle setup as well.
#include <atomic>
#include <expected>
#include <memory>

#include "client/transport.hpp"
#include "zuno/online/client/online_client.hpp"

namespace zuno::online::detail {

struct ClientFactory {
    static std::expected<std::shared_ptr<OnlineClient>, OnlineError> build(
        OnlineClientConfig config, std::shared_ptr<const std::atomic<bool>> online_switch,
        std::shared_ptr<const MonotonicClock> monotonic, HandleSetup setup,
        OnlineClientStorage storage = {});
};

}  // namespace zuno::online::detail
