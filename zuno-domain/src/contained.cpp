#include "zuno/domain/contained.hpp"

#include <limits>

#include "zuno/domain/backtrace.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/panic.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::domain {
namespace {

thread_local std::uint32_t depth = 0;

constexpr const char* kNonTextPayload = "<non-string panic payload>";

// Where the throw happened and the stack at that moment, when a Panic recorded them; otherwise
// the guard's site and the stack as the guard sees it (the throwing frames are gone by then).
std::pair<std::string, std::string> origin_of(const std::exception_ptr& error,
                                              const std::source_location& guard_site) {
    try {
        std::rethrow_exception(error);
    } catch (const Panic& panic) {
        return {location_text(panic.where()), panic.backtrace()};
    } catch (...) {
    }
    return {location_text(guard_site), capture_backtrace(2)};
}

}  // namespace

std::uint32_t contained_depth() noexcept {
    return depth;
}

ContainedScope::ContainedScope() noexcept {
    if (depth != std::numeric_limits<std::uint32_t>::max()) {
        ++depth;
    }
}

ContainedScope::~ContainedScope() {
    if (depth != 0) {
        --depth;
    }
}

std::string panic_payload_message(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? std::string(s) : std::string(kNonTextPayload);
    } catch (...) {
        return kNonTextPayload;
    }
}

std::string exception_payload_message(std::exception_ptr error) {
    return panic_payload_message(std::move(error));
}

ContainedFailure report_contained(std::exception_ptr error,
                                  const std::source_location& where) noexcept {
    ContainedFailure failure;
    try {
        failure.message = panic_payload_message(error);
        auto [location, backtrace] = origin_of(error, where);
        failure.location = std::move(location);
        log::error("zuno_lib::app::panic",
                   "A parser or decoder panicked on a file; the panic was contained",
                   {{"message", failure.message},
                    {"location", failure.location},
                    {"thread", current_thread_name()},
                    {"backtrace", std::move(backtrace)}});
    } catch (...) {
        // Out of memory while reporting: the file still fails, with what is known.
    }
    return failure;
}

}  // namespace zuno::domain
