#include "zuno/domain/contained.hpp"

#include <limits>

#include <fmt/format.h>

#include "zuno/domain/backtrace.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::domain {
namespace {

thread_local std::uint32_t depth = 0;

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

std::string exception_payload_message(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? std::string(s) : std::string("<non-string panic payload>");
    } catch (...) {
        return "<non-string panic payload>";
    }
}

ContainedFailure report_contained(std::exception_ptr error, const std::source_location& where) {
    ContainedFailure failure{
        exception_payload_message(std::move(error)),
        fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column())};
    log::error("zuno_lib::app::panic",
               "A parser or decoder panicked on a file; the panic was contained",
               {{"message", failure.message},
                {"location", failure.location},
                {"thread", current_thread_name()},
                {"backtrace", capture_backtrace(1)}});
    return failure;
}

}  // namespace zuno::domain
