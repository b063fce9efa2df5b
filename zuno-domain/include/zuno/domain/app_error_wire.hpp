#pragma once
// The shape of an AppError on the wire: {"code", "context" (only when present), "message",
// "severity"}, members written in that (byte) order; the registry keeps declaration order.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/severity.hpp"
#include "zuno/domain/wire/wire.hpp"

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

template <>
struct zuno::domain::wire::Declare<zuno::domain::AppErrorWire> {
    static const auto& get() {
        static const auto d =
            record<AppErrorWire>("AppError", "zuno_lib::error")
                .doc({"The shape of [`AppError`] on the wire, kept for the generated front-end",
                      "bindings. It follows the error's own serialization field for field."})
                .write_sorted()
                .fields(field(&AppErrorWire::code, "code"),
                        field(&AppErrorWire::message, "message"),
                        field(&AppErrorWire::severity, "severity"),
                        field(&AppErrorWire::context, "context").omit_if_absent());
        return d;
    }
};
