/*
 * Turns a JSON argument into a ChannelRef. Only a string made of the channel prefix and a number
 * that fills the rest is accepted; other input yields an error text that quotes the value
 * received.
 */
#include "zuno/core/ipc/decode_arg.hpp"

#include <charconv>

#include <fmt/format.h>

namespace zuno::core::ipc {
namespace {

// The replace handler substitutes invalid UTF-8, which would otherwise make the dump throw while
// an error text is being built.
std::string dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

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
    // from_chars reports success when it stops early, so the end pointer is compared too: with
    // `12x` after the prefix it reads 12, leaves `x` over, and the value is refused.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return refuse();
    }
    return channel;
}

}  // namespace zuno::core::ipc
