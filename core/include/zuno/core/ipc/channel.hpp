#pragma once
// A channel the page opened for a stream of messages. On the wire it is the string
// "__CHANNEL__:" followed by the channel's decimal id; the registry describes it as the
// framework's channel type bound to its message type.
#include <cstdint>
#include <string_view>

#include "zuno/domain/wire/codec.hpp"

namespace zuno::core::ipc {

struct ChannelRef {
    std::uint64_t id = 0;
    friend bool operator==(const ChannelRef&, const ChannelRef&) = default;
};

// A channel whose messages are `TSend`.
template <class TSend>
struct Channel : ChannelRef {};

inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

// Reads "__CHANNEL__:<id>"; anything else is refused with "invalid channel value `<value>`,
// expected a string in the `__CHANNEL__:ID` format".
domain::wire::ReadStatus read_channel_ref(const domain::wire::Value& in, ChannelRef& out);

// The framework's channel type (one parameter `TSend`, a record holding only a marker of its
// message type), registered once, referenced with `TSend` bound to `message`.
domain::wire::TypeSpec channel_type_spec(domain::wire::TypeRegistry& r,
                                         domain::wire::TypeSpec message);

inline constexpr std::string_view kChannelTypeId = "framework::ipc::Channel";

}  // namespace zuno::core::ipc

namespace zuno::domain::wire {

// Channels are only ever read: the page opens them and the core sends into them.
template <class TSend>
struct Codec<core::ipc::Channel<TSend>> {
    static Json write(const core::ipc::Channel<TSend>& v) {
        return std::string(core::ipc::kChannelPrefix) + std::to_string(v.id);
    }
    static ReadStatus read(const Value& in, core::ipc::Channel<TSend>& out) {
        return core::ipc::read_channel_ref(in, out);
    }
    static TypeSpec spec(TypeRegistry& r) {
        auto message = Codec<TSend>::spec(r);
        return core::ipc::channel_type_spec(r, std::move(message));
    }
};

}  // namespace zuno::domain::wire
