#pragma once
// The guard around picture work: a contained section (the panic hook writes no crash marker
// inside it) and a catch that turns a C++ exception into its message.
#include <cxxabi.h>

#include <exception>
#include <expected>
#include <string>
#include <type_traits>

#include "zuno/domain/contained.hpp"

namespace zuno::core::covers {

// The body's result, or the caught exception's message (panic_payload_message).
template <class F>
auto guard_picture_work(F&& body) -> std::expected<std::invoke_result_t<F>, std::string> {
    domain::ContainedScope scope;
    try {
        return std::forward<F>(body)();
    } catch (...) {
        // Thread cancellation and foreign exceptions keep unwinding.
        if (abi::__cxa_current_exception_type() == nullptr)
            throw;
        return std::unexpected(domain::panic_payload_message(std::current_exception()));
    }
}

}  // namespace zuno::core::covers
