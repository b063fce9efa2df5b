#pragma once
// The advanced settings group: log verbosity and the WebKitGTK renderer workaround.
#include <cstdint>

#include "zuno/domain/log_level.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class DmabufWorkaround : std::uint8_t { Auto, Always, Never };

struct AdvancedSettings {
    LogLevel log_level = LogLevel::Info;
    DmabufWorkaround webkit_dmabuf_workaround = DmabufWorkaround::Auto;
    bool operator==(const AdvancedSettings&) const = default;
};

inline AdvancedSettings advanced_settings_default() {
    return AdvancedSettings{};
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(LogLevel);
ZUNO_WIRE_CHOICE_CODEC(DmabufWorkaround);
ZUNO_WIRE_RECORD_CODEC(AdvancedSettings);

}  // namespace zuno::domain::wire
