#pragma once
// The client's libcurl side: one share handle, a small pool of easy handles, the socket and
// connection counters, and one hop of an exchange (a single GET, redirects not followed).
#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "lib/curl/handles.hpp"
#include "lib/curl/share_handle.hpp"
#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/online_request.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online::detail {

// Applied to every easy handle after the client's own options; empty in the program.
using HandleSetup = std::function<void(CURL*)>;

struct HopRequest {
    const std::string& url;
    const std::string& user_agent;
    const std::optional<std::string>& accept;
    std::uint64_t max_bytes;
    std::uint64_t reserve_bytes = 0;
    // What is left of the whole-exchange budget; at least 1 ms.
    Duration timeout;
    Duration connect_timeout;
    const ProgressFn& progress;
    std::stop_token stop;
};

// How a failed transfer is sorted.
enum class TransportFault { Timeout, NotConnected, Other };

struct HopResult {
    enum class Kind {
        Body,         // a 2xx answer read whole
        Redirect,     // 301, 302, 303, 307 or 308 with a target; nothing of its body read
        RateLimited,  // 429 or 503; body not read
        Refused,      // an answer the client decided against (`error`): status or size
        Transport,    // no usable answer (`fault`)
        Stopped,      // the caller's stop token ended it
    };
    Kind kind = Kind::Transport;
    std::uint16_t status = 0;
    std::string body;
    std::optional<std::string> content_type;
    std::string redirect_target;
    std::optional<std::string> retry_after;
    OnlineError error = OnlineError::failed();
    TransportFault fault = TransportFault::Other;
};

class Transport {
  public:
    // Null when libcurl cannot be set up.
    static std::unique_ptr<Transport> make(HandleSetup setup);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    HopResult run_hop(const HopRequest& request);

    std::uint64_t opened_sockets() const noexcept { return opened_sockets_.load(); }
    std::uint64_t new_connections() const noexcept { return new_connections_.load(); }

    struct Key {
        explicit Key() = default;
    };
    Transport(Key, std::unique_ptr<curl::ShareHandle> share, HandleSetup setup);

  private:
    curl::EasyHandle take_handle();
    void give_back(curl::EasyHandle handle);
    static curl_socket_t open_socket(void* self, curlsocktype purpose, curl_sockaddr* address);

    std::unique_ptr<curl::ShareHandle> share_;
    HandleSetup setup_;
    std::mutex pool_mutex_;
    std::vector<curl::EasyHandle> idle_;
    std::atomic<std::uint64_t> opened_sockets_{0};
    std::atomic<std::uint64_t> new_connections_{0};
};

}  // namespace zuno::online::detail
