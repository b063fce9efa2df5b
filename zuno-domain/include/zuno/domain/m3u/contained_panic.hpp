#pragma once
// The cause a playlist reader attaches when its parser failed inside itself and the failure was
// contained: the failure's own text, shown as "panicked: " and that text.
#include <memory>
#include <string>

#include "zuno/domain/app_error.hpp"

namespace zuno::domain::m3u {

struct ContainedPanic {
    std::string message;

    // "panicked: " followed by the message as the failure carried it.
    std::string display() const;
    // `ContainedPanic { message: "…" }`, the message quoted as the debug forms quote text.
    std::string debug() const;
    // The display text as a cause in an error's chain.
    std::shared_ptr<const ErrorCause> as_cause() const;

    bool operator==(const ContainedPanic&) const = default;
};

}  // namespace zuno::domain::m3u
