#include "zuno/core/ipc/bindings_type_collection.hpp"

#include <fmt/format.h>

#include "zuno/core/ipc/programming_error.hpp"
#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/ledger_export.hpp"
#include "zuno/domain/ledger_info_dto.hpp"

namespace zuno::core::ipc {

void BindingsTypeCollection::add_events(const ipc::events::EventRegistrationTable& table) {
    for (const auto& [name, entry] : table.entries()) {
        auto reference = entry.register_payload(types_);
        if (!events_.emplace(std::string(name), std::move(reference.id)).second) {
            ipc::programming_error(ipc::events::kEventsTarget,
                                   fmt::format("event {} is described twice", name));
        }
    }
}

BindingsTypeCollection build_bindings_types(const ipc::events::EventRegistrationTable& table) {
    BindingsTypeCollection collection;
    collection.add_events(table);
    domain::wire::register_type<domain::AppErrorWire>(collection.types());
    domain::wire::register_type<domain::LedgerExportFormat>(collection.types());
    domain::wire::register_type<domain::LedgerExportFilter>(collection.types());
    domain::wire::register_type<domain::LedgerInfoDto>(collection.types());
    return collection;
}

}  // namespace zuno::core::ipc
