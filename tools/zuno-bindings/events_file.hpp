#pragma once
// `events.ts`: the typed events, each name with its payload's type (`EventPayloads`), the union
// of the names (`EventName`) and the names themselves in byte order (`eventNames`).
#include <expected>
#include <map>
#include <string>

#include "export_names.hpp"
#include "zuno/domain/wire/type_spec.hpp"

namespace zuno::bindings {

std::expected<std::string, std::string> events_file(
    const domain::wire::TypeRegistry& types, const ExportNames& names,
    const std::map<std::string, std::string, std::less<>>& events);

}  // namespace zuno::bindings
