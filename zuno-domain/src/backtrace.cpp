#include "zuno/domain/backtrace.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include <fmt/format.h>

namespace zuno::domain {
namespace {

using CString = std::unique_ptr<char, decltype(&std::free)>;

// "module(mangled+0x1f) [0xaddr]" → the demangled symbol and the module, when present.
std::string describe_frame(std::string_view raw) {
    auto open = raw.find('(');
    auto plus = raw.find('+', open == std::string_view::npos ? 0 : open);
    auto close = raw.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return std::string(raw);
    }
    std::string_view module = raw.substr(0, open);
    auto end = plus != std::string_view::npos && plus < close ? plus : close;
    std::string mangled(raw.substr(open + 1, end - open - 1));
    if (mangled.empty()) {
        return fmt::format("<unknown>\n             at {}", raw);
    }
    int status = 0;
    CString demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    std::string_view name =
        status == 0 && demangled ? std::string_view(demangled.get()) : std::string_view(mangled);
    return fmt::format("{}\n             at {}", name, module);
}

}  // namespace

std::string capture_backtrace(int skip) {
    void* frames[128];
    int count = ::backtrace(frames, 128);
    CString symbols(reinterpret_cast<char*>(::backtrace_symbols(frames, count)), &std::free);
    auto** lines = reinterpret_cast<char**>(symbols.get());
    std::string text;
    int first = 1 + (skip > 0 ? skip : 0);
    for (int i = first; i < count; ++i) {
        text += fmt::format("{:>4}: {}\n", i - first,
                            lines ? describe_frame(lines[i]) : std::string("<unknown>"));
    }
    return text;
}

}  // namespace zuno::domain
