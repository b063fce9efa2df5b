#include "zuno/core/ipc/decode_arg.hpp"

#include <charconv>

#include <fmt/format.h>

namespace zuno::core::ipc {
namespace {

std::string dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string found_text(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return fmt::format("boolean `{}`", dump(value));
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return fmt::format("integer `{}`", dump(value));
        case nlohmann::json::value_t::number_float:
            return fmt::format("floating point `{}`", dump(value));
        case nlohmann::json::value_t::string:
            return fmt::format("string {}", dump(value));
        case nlohmann::json::value_t::array:
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        default:
            return "bytes";
    }
}

std::string invalid_type(const nlohmann::json& value, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found_text(value), expected);
}

std::string invalid_value(const nlohmann::json& value, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", found_text(value), expected);
}

std::string unknown_variant(std::string_view received, std::span<const std::string_view> names) {
    std::string allowed;
    if (names.size() == 1) {
        allowed = fmt::format("`{}`", names[0]);
    } else if (names.size() == 2) {
        allowed = fmt::format("`{}` or `{}`", names[0], names[1]);
    } else {
        allowed = "one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            allowed += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
        }
    }
    return fmt::format("unknown variant `{}`, expected {}", received, allowed);
}

std::expected<ChannelRef, std::string> ArgDecoder<ChannelRef>::decode(const nlohmann::json& value) {
    auto refuse = [&] {
        auto shown = value.is_string() ? value.get<std::string>() : dump(value);
        return std::unexpected(
            fmt::format("invalid channel value `{}`, expected a string in the `{}ID` format", shown,
                        kChannelPrefix));
    };
    if (!value.is_string()) {
        return refuse();
    }
    const auto& text = value.get_ref<const std::string&>();
    if (!text.starts_with(kChannelPrefix)) {
        return refuse();
    }
    std::string_view digits(text);
    digits.remove_prefix(kChannelPrefix.size());
    ChannelRef channel;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), channel.id);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return refuse();
    }
    return channel;
}

}  // namespace zuno::core::ipc
