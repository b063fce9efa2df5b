#include "zuno/core/ipc/channel.hpp"

#include <charconv>

#include <fmt/format.h>

namespace zuno::core::ipc {

namespace wire = domain::wire;

wire::ReadStatus read_channel_ref(const wire::Value& in, ChannelRef& out) {
    auto refuse = [&] {
        auto shown =
            in.kind() == wire::Value::Kind::String
                ? in.as_string()
                : in.to_nlohmann().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return std::unexpected(
            fmt::format("invalid channel value `{}`, expected a string in the `{}ID` format", shown,
                        kChannelPrefix));
    };
    if (in.kind() != wire::Value::Kind::String) {
        return refuse();
    }
    std::string_view digits(in.as_string());
    if (!digits.starts_with(kChannelPrefix)) {
        return refuse();
    }
    digits.remove_prefix(kChannelPrefix.size());
    std::uint64_t id = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return refuse();
    }
    out.id = id;
    return {};
}

wire::TypeSpec channel_type_spec(wire::TypeRegistry& r, wire::TypeSpec message) {
    const std::string id(kChannelTypeId);
    if (r.reserve(id)) {
        wire::NamedTypeSpec named;
        named.name = "Channel";
        named.module_path = "framework::ipc";
        named.docs = wire::doc_text({"A stream of messages from the core to the page."});
        named.generics = {"TSend"};
        wire::FieldSpec marker;
        marker.declared_name = marker.wire_name = "message_type";
        marker.type = wire::TypeSpec::generic("TSend");
        marker.attributes.push_back({"type_marker", "TSend"});
        named.definition.form = wire::TypeSpec::Form::Record;
        named.definition.fields.push_back(std::move(marker));
        r.set(id, std::move(named));
    }
    return wire::TypeSpec::reference(id, {{"TSend", std::move(message)}});
}

}  // namespace zuno::core::ipc
