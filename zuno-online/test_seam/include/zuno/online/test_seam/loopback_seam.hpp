#pragma once
// The test seam: builds a client whose connections to the compiled hosts go to loopback ports
// of a test service, trusting a test CA as well. It keeps the URL host, so SNI, the Host header
// and the certificate's name are those of the real service, and it turns no check off. A host
// without a mapping reaches a loopback port where nothing listens, so it cannot be reached.
//
// A library of its own, built only with the tests and benchmarks; the program never links it.
#include <atomic>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "zuno/online/client/online_client.hpp"

namespace zuno::online::test_seam {

// The marker text the seam's code carries; a check finds it in programs that link the seam.
extern const char kSeamMarker[];

struct LoopbackRoutes {
    // The test CA's certificate file (PEM), made by the test fixture.
    std::filesystem::path ca_file;
    // Host name -> loopback port.
    std::map<std::string, std::uint16_t> ports;
};

// A client routed through `routes`. Throws std::invalid_argument when the CA file is missing.
std::expected<std::shared_ptr<OnlineClient>, OnlineError> build_loopback_client(
    OnlineClientConfig config, std::shared_ptr<const std::atomic<bool>> online_switch,
    const LoopbackRoutes& routes, std::shared_ptr<const MonotonicClock> monotonic = nullptr,
    OnlineClientStorage storage = {});

}  // namespace zuno::online::test_seam
