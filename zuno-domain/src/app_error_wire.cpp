#include "zuno/domain/app_error_wire.hpp"

namespace zuno::domain {

AppErrorWire to_wire(const AppError& error) {
    return AppErrorWire{std::string(error.code()), error.message(), error.severity(),
                        error.context()};
}

}  // namespace zuno::domain
