/*
 * Turns the current call stack into numbered lines of text, with each symbol name passed through
 * the C++ ABI demangler.
 */
#include "zuno/domain/backtrace.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "lib/backtrace/stack_walk.hpp"

namespace zuno::domain {
namespace {

std::string demangle(const char* symbol) {
    if (symbol == nullptr) {
        return "<unknown>";
    }
    int status = 0;
    // __cxa_demangle hands back a buffer from malloc, so the owner must release it with free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
    // When demangling fails the raw symbol is kept, so the frame still has a name.
    return status == 0 && plain ? std::string(plain.get()) : std::string(symbol);
}

}  // namespace

std::string capture_backtrace(unsigned skip) {
    std::string text;
    unsigned index = 0;
    // +1: this function's own frame.
    bool walked = backtrace::walk_stack(skip + 1, [&](const backtrace::Frame& frame) {
        text += fmt::format("{:>4}: {}\n", index++, demangle(frame.function));
        if (frame.file != nullptr) {
            text += fmt::format("             at {}:{}\n", frame.file, frame.line);
        }
    });
    if (!walked) {
        return "<backtrace unavailable>\n";
    }
    return text;
}

}  // namespace zuno::domain
