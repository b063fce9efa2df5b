#pragma once
// Contained sections: a parser or decoder that may throw runs inside `run_contained`, which
// turns an escaping exception into a failure of that one file and a log line, instead of a
// crash. Only C++ exceptions are contained: a fatal signal (a segmentation fault, an abort)
// never is, and ends the process as it would anyway.
#include <cxxabi.h>

#include <cstdint>
#include <exception>
#include <expected>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>

namespace zuno::domain {

// The calling thread's contained-section depth (0 outside every guard).
std::uint32_t contained_depth() noexcept;

// RAII step of the depth: +1 on entry, -1 on exit, both saturating.
class ContainedScope {
  public:
    ContainedScope() noexcept;
    ~ContainedScope();
    ContainedScope(const ContainedScope&) = delete;
    ContainedScope& operator=(const ContainedScope&) = delete;
};

// What a guard reports of a contained throw.
struct ContainedFailure {
    std::string message;   // the exception's text, or "<non-string panic payload>"
    std::string location;  // "file:line:column": where a Panic was raised, else the guard's site
};

// The message rule for a caught exception: its what() text (or the thrown text itself), else
// "<non-string panic payload>".
std::string panic_payload_message(std::exception_ptr error);
// The same rule under its earlier name.
std::string exception_payload_message(std::exception_ptr error);

// Logs the contained-throw line (ERROR, target "zuno_lib::app::panic", "A parser or decoder
// panicked on a file; the panic was contained") with the fields message, location, thread and
// backtrace, and returns the failure. Never throws.
ContainedFailure report_contained(std::exception_ptr error,
                                  const std::source_location& where) noexcept;

template <class F>
auto run_contained(F&& body, std::source_location where = std::source_location::current())
    -> std::expected<std::invoke_result_t<F>, ContainedFailure> {
    using R = std::invoke_result_t<F>;
    ContainedScope scope;
    try {
        if constexpr (std::is_void_v<R>) {
            std::forward<F>(body)();
            return {};
        } else {
            return std::forward<F>(body)();
        }
    } catch (...) {
        // Thread cancellation unwinds with an exception that is not a C++ one (as does a
        // foreign exception): it must keep unwinding, or the process aborts.
        if (abi::__cxa_current_exception_type() == nullptr) {
            throw;
        }
        return std::unexpected(report_contained(std::current_exception(), where));
    }
}

}  // namespace zuno::domain
