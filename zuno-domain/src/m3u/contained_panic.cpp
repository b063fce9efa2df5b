/*
 * Gives a contained panic's message as plain text, as a quoted debug form and as a new shared
 * error cause built from the plain text.
 */
#include "zuno/domain/m3u/contained_panic.hpp"

#include "zuno/domain/wire/errors.hpp"

namespace zuno::domain::m3u {

std::string ContainedPanic::display() const {
    return "panicked: " + message;
}

std::string ContainedPanic::debug() const {
    std::string out = "ContainedPanic { message: ";
    wire::append_debug_quoted(out, message);
    out += " }";
    return out;
}

std::shared_ptr<const ErrorCause> ContainedPanic::as_cause() const {
    return std::make_shared<const ErrorCause>(display());
}

}  // namespace zuno::domain::m3u
