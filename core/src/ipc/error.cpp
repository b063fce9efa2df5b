/*
 * Converts an application error to the JSON sent over IPC and, on the way, writes it to the log at
 * a level derived from its severity.
 */
#include "zuno/core/ipc/error.hpp"

#include <string>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::ipc {

domain::log::Level log_level_for(domain::Severity severity) {
    switch (severity) {
        case domain::Severity::Critical:
        case domain::Severity::High:
            return domain::log::Level::Error;
        case domain::Severity::Warning:
            return domain::log::Level::Warn;
        case domain::Severity::Low:
            return domain::log::Level::Info;
    }
    // Reached only by a value outside the listed enumerators, which is then logged as an error
    // instead of at a quieter level.
    return domain::log::Level::Error;
}

nlohmann::ordered_json to_ipc_error(domain::AppError error) {
    // Testing the level first means the site and source texts are built only for a record that
    // will be written.
    auto level = log_level_for(error.severity());
    // The record's message is the line's first field; the other four follow it.
    if (domain::log::enabled(level, kErrorTarget)) {
        domain::log::write(level, kErrorTarget, error.message(),
                           {{"code", error.code()},
                            {"severity", domain::severity_log_name(error.severity())},
                            {"site", error.site_text()},
                            {"source", error.source_chain_text()}});
    }
    return domain::wire::to_json(domain::to_wire(error));
}

}  // namespace zuno::core::ipc
