#pragma once
#include <expected>
#include <stop_token>

#include "zuno/online/client/online_client.hpp"
#include "zuno/online/client/online_request.hpp"

namespace zuno::online {

// One logical GET. Blocking: it runs on a blocking pool's thread, never on the async workers.
// In order: the switch; the address policy (once per call); then per attempt the switch, the
// unreachable and slow-down marks, a turn at the service's limiter slot, the switch again, and
// the exchange, whose redirects are followed by hand, each hop judged by `redirect_policy`
// before anything is sent to it. Transient failures are retried with back-off or the wait the
// service asked for; a 429 or 503 that is not retried slows the service down.
//
// A stop of `stop` ends the call with `RequestStopped`: its handle goes back, no pause entry is
// written, and a turn it was granted stays used.
std::expected<OnlineResponse, SendError> send_online_request(OnlineClient& client,
                                                             const OnlineRequest& request,
                                                             const ProgressFn& progress,
                                                             std::stop_token stop = {});

}  // namespace zuno::online
