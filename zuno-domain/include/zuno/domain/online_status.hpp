#pragma once
// What the Settings → Online screen shows beside the switches: whether requests may go out,
// whether they fail fast after a lost connection, and how much the online cache holds.
#include <cstdint>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct OnlineStatusDto {
    bool enabled = false;
    bool offline = false;
    std::uint32_t cache_entries = 0;
    std::uint32_t cache_bytes = 0;
    bool operator==(const OnlineStatusDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(OnlineStatusDto);

}  // namespace zuno::domain::wire
