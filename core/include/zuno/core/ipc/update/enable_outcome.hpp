#pragma once
// What asking to switch update checks on did: on, declined, wait (with the seconds left of the
// quiet period after a no) or busy. On the wire an object whose "kind" names the case; only
// "wait" carries "seconds".
#include <cstdint>
#include <variant>

#include "zuno/domain/wire/io.hpp"

namespace zuno::core::update {

struct EnableOn {
    bool operator==(const EnableOn&) const = default;
};
struct EnableDeclined {
    bool operator==(const EnableDeclined&) const = default;
};
struct EnableWait {
    std::uint32_t seconds = 0;
    bool operator==(const EnableWait&) const = default;
};
struct EnableBusy {
    bool operator==(const EnableBusy&) const = default;
};

struct EnableOutcome : std::variant<EnableOn, EnableDeclined, EnableWait, EnableBusy> {
    using variant::variant;
};

}  // namespace zuno::core::update

namespace zuno::domain::wire {

ZUNO_WIRE_CODEC(core::update::EnableOutcome);

}  // namespace zuno::domain::wire
