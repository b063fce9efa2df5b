#pragma once
// The shape of an AppError on the wire: {"code", "context" (only when present), "message",
// "severity"}, members written in that (byte) order; the registry keeps declaration order.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/severity.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct AppErrorWire {
    std::string code;
    std::string message;
    Severity severity = Severity::High;
    // Absent: no member; present (a JSON null included): written as it is.
    std::optional<nlohmann::json> context;
    bool operator==(const AppErrorWire&) const = default;
};

AppErrorWire to_wire(const AppError& error);

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(AppErrorWire);

}  // namespace zuno::domain::wire
