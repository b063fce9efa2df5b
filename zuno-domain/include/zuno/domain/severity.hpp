#pragma once
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {

// How serious an error is, from the user's point of view. The declaration order is no scale:
// `Low` comes before `Warning`.
enum class Severity : std::uint8_t { Critical = 0, High = 1, Low = 2, Warning = 3 };

// Lowercase wire name ("critical", "high", "low", "warning").
std::string_view severity_wire_name(Severity severity);
// Variant name as logged ("Critical", "High", "Low", "Warning").
std::string_view severity_log_name(Severity severity);

}  // namespace zuno::domain

template <>
struct zuno::domain::wire::Declare<zuno::domain::Severity> {
    static const auto& get() {
        static const auto d =
            choice<Severity>("Severity", "zuno_domain::severity")
                .doc({"How serious an error is, from the user's point of view.", "",
                      "Serialized in lowercase (`\"critical\"`, `\"high\"`, …) — this is the wire",
                      "format the frontend already consumes."})
                .rename_all(Rename::Lowercase)
                .variants({
                    variant(Severity::Critical, "Critical").doc({"The app cannot continue."}),
                    variant(Severity::High, "High")
                        .doc({"A feature failed and the user must be told."}),
                    variant(Severity::Low, "Low").doc({"Minor failure, usually only logged."}),
                    variant(Severity::Warning, "Warning")
                        .doc({"Something unexpected that was handled."}),
                });
        return d;
    }
};
