/*
 * Copies an error into its wire shape and declares that shape's JSON form. The cause chain and the
 * source location have no field there, so they do not reach the receiver.
 */
#include "zuno/domain/app_error_wire.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain {

AppErrorWire to_wire(const AppError& error) {
    // The values are matched by position, so their order must follow the members of AppErrorWire.
    return AppErrorWire{std::string(error.code()), error.message(), error.severity(),
                        error.context()};
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

template <>
struct Declare<AppErrorWire> {
    static const auto& get() {
        // Registered under the name "AppError", not the C++ name. Sorted writing puts context
        // before message, although the fields are listed in member order.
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

ZUNO_WIRE_DEFINE_RECORD_CODEC(AppErrorWire)

}  // namespace zuno::domain::wire
