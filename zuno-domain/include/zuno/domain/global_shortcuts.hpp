#pragma once
// What the settings editor learns about the system-wide shortcuts: whether the session can have
// them at all, and for each configured action whether its accelerator is live or why not.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// The module path the three records are registered under (the shortcuts' module).
inline constexpr std::string_view kShortcutsWireModule = "zuno_lib::integration::shortcuts";

enum class GlobalShortcutFailure { Invalid, Unavailable, Unsupported };

struct GlobalShortcutStatus {
    std::string action_id;
    std::string accelerator;                       // as configured, unchanged
    std::optional<GlobalShortcutFailure> failure;  // none: registered and live
    bool operator==(const GlobalShortcutStatus&) const = default;
};

struct GlobalShortcutsDto {
    bool supported = true;
    std::vector<GlobalShortcutStatus> entries;
    bool operator==(const GlobalShortcutsDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(GlobalShortcutFailure);
ZUNO_WIRE_RECORD_CODEC(GlobalShortcutStatus);
ZUNO_WIRE_RECORD_CODEC(GlobalShortcutsDto);

}  // namespace zuno::domain::wire
