/*
 * Turns a table of host names and ports into libcurl options, then gives them to the client
 * factory as a callable that sets them on a handle. Each mapped host becomes one entry of the
 * CURLOPT_CONNECT_TO list, and a catch-all entry closes the list by pointing to a port that is
 * bound but never listens. The list and that port are held through shared_ptr, so a copy of the
 * setup keeps both alive.
 */
#include "zuno/online/test_seam/loopback_seam.hpp"

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "client/client_factory.hpp"
#include "lib/curl/handles.hpp"

namespace zuno::online::test_seam {

const char kSeamMarker[] = "zuno-online-test-seam: loopback routes and a test CA";

namespace {

// A loopback port bound but never listening: a connection to it is refused at once.
class RefusingPort {
  public:
    // The port in the address stays 0, so the kernel picks a free one at bind and getsockname
    // reads back which.
    RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 ||
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error(std::string(kSeamMarker) + ": no refusing port");
        }
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    // A copy would close the same descriptor a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t port() const { return port_; }

  private:
    int socket_;
    std::uint16_t port_ = 0;
};

// What every handle of a seamed client is given: the host mappings, then a catch-all to the
// refusing port, and the test CA beside the system's.
struct SeamSetup {
    std::shared_ptr<RefusingPort> refusing = std::make_shared<RefusingPort>();
    std::string ca_file;
    // libcurl keeps only a pointer to this list, so the list has to outlive the transfers that use
    // it.
    std::shared_ptr<curl::HeaderList> connect_to = std::make_shared<curl::HeaderList>();

    void operator()(CURL* easy) const {
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connect_to->get());
        curl_easy_setopt(easy, CURLOPT_CAINFO, ca_file.c_str());
    }
};

// The old head is released before reset because an append to a non-empty list returns that same
// head, which reset would otherwise free. When the append fails, the list still owns its old
// entries.
void append_line(curl::HeaderList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) {
        throw std::runtime_error(std::string(kSeamMarker) + ": out of memory");
    }
    static_cast<void>(list.release());
    list.reset(grown);
}

}  // namespace

std::expected<std::shared_ptr<OnlineClient>, OnlineError> build_loopback_client(
    OnlineClientConfig config, std::shared_ptr<const std::atomic<bool>> online_switch,
    const LoopbackRoutes& routes, std::shared_ptr<const MonotonicClock> monotonic,
    OnlineClientStorage storage) {
    if (!std::filesystem::is_regular_file(routes.ca_file)) {
        throw std::invalid_argument(std::string(kSeamMarker) + ": the test CA file is missing");
    }
    SeamSetup setup;
    setup.ca_file = routes.ca_file.string();
    for (const auto& [host, port] : routes.ports) {
        append_line(*setup.connect_to, host + ":443:127.0.0.1:" + std::to_string(port));
    }
    // This entry has to come last: empty host and port fields match everything, and libcurl takes
    // the first entry that matches.
    append_line(*setup.connect_to, "::127.0.0.1:" + std::to_string(setup.refusing->port()));
    return detail::ClientFactory::build(std::move(config), std::move(online_switch),
                                        std::move(monotonic), setup, std::move(storage));
}

}  // namespace zuno::online::test_seam
