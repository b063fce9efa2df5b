#pragma once
// Raising an internal fatal error (a violated invariant in a parser, decoder or elsewhere). The
// thrown `Panic` remembers where it was raised and the stack at that moment, so a guard that
// contains it, or the process's last handler, can report the real place rather than the place
// that caught it.
#include <source_location>
#include <stdexcept>
#include <string>

namespace zuno::domain {

class Panic : public std::runtime_error {
  public:
    Panic(const std::string& message, std::source_location where, std::string backtrace)
        : std::runtime_error(message), where_(where), backtrace_(std::move(backtrace)) {}

    const std::source_location& where() const { return where_; }
    const std::string& backtrace() const { return backtrace_; }

  private:
    std::source_location where_;
    std::string backtrace_;
};

// "file:line:column".
std::string location_text(const std::source_location& where);

// Throws a Panic with `message`, the caller's location and a backtrace captured here.
[[noreturn]] void panic(const std::string& message,
                        std::source_location where = std::source_location::current());

}  // namespace zuno::domain
