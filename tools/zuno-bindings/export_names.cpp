/*
 * Walks the registry once, in its own order, and builds two things side by side: a map from
 * identity to name and the ordered list of identities. The first type that cannot be exported ends
 * the walk, and its message is returned in place of the result.
 */
#include "export_names.hpp"

#include <fmt/format.h>

#include "ts_text.hpp"
#include "zuno/core/ipc/channel.hpp"

namespace zuno::bindings {

bool is_builtin_type(std::string_view id) {
    return id.starts_with("builtin::");
}

std::expected<ExportNames, std::string> ExportNames::of(const domain::wire::TypeRegistry& types) {
    ExportNames out;
    // Name → the module path that holds it; the bridge's class holds its name in every file
    // that imports it.
    std::map<std::string, std::string, std::less<>> holders{
        {std::string(kChannelName), "framework::ipc"}};
    for (const auto& id : types.order()) {
        // Skipped before the checks below, so these names need be neither identifiers nor unique.
        if (is_builtin_type(id) || id == core::ipc::kChannelTypeId) {
            continue;
        }
        const auto* spec = types.find(id);
        if (spec == nullptr) {
            return std::unexpected(fmt::format("type {} is listed but not defined", id));
        }
        if (!is_ts_identifier(spec->name)) {
            return std::unexpected(
                fmt::format("type {} has a name that is no TypeScript identifier", id));
        }
        // `emplace` keeps an entry already there, so on a clash `held` still gives the first
        // holder's module path for the message.
        auto [held, fresh] = holders.emplace(spec->name, spec->module_path);
        if (!fresh) {
            return std::unexpected(fmt::format("two types are named {}: one in {}, one in {}",
                                               spec->name, held->second, spec->module_path));
        }
        out.names_.emplace(id, spec->name);
        out.ids_.push_back(id);
    }
    return out;
}

const std::string* ExportNames::find(std::string_view id) const {
    auto it = names_.find(id);
    return it == names_.end() ? nullptr : &it->second;
}

}  // namespace zuno::bindings
