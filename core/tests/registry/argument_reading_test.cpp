// One reader for every argument: a value the wire codec refuses is refused with the codec's own
// text, whether it is a scalar argument or a field of a declared argument, after the call's
// wrapper "invalid args `<key>` for command `<name>`: ".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/core/diagnostics/ui_messages.hpp"
#include "zuno/core/ipc/events/audio_payloads.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::core::ipc::reading_test {

// A declared argument holding one field of each kind the cases send.
struct ProbeRequest {
    std::string text;
    std::uint64_t count = 0;
    std::uint32_t small = 0;
    diagnostics::UiLogLevel level = diagnostics::UiLogLevel::Warn;
    std::vector<std::uint64_t> ids;
};

}  // namespace zuno::core::ipc::reading_test

namespace zuno::domain::wire {

using core::ipc::reading_test::ProbeRequest;

// The specialisation stands in the namespace of the template it specialises, and before the first
// read of a ProbeRequest, because the compiler must see it before it would use the general
// template for that type.
template <>
struct Declare<ProbeRequest> {
    static const auto& get() {
        // Built on the first call and kept for the program's life, so the returned reference stays
        // valid. The type is left to auto because it depends on the list of fields.
        static const auto d =
            record<ProbeRequest>("ProbeRequest", "tests")
                .rename_all(Rename::CamelCase)
                .fields(field(&ProbeRequest::text, "text"), field(&ProbeRequest::count, "count"),
                        field(&ProbeRequest::small, "small"), field(&ProbeRequest::level, "level"),
                        field(&ProbeRequest::ids, "ids"));
        return d;
    }
};

}  // namespace zuno::domain::wire

namespace zuno::core::ipc::reading_test {
namespace {

using nlohmann::json;

constexpr Arg<std::string, "text"> kText{};
constexpr Arg<std::uint64_t, "count"> kCount{};
constexpr Arg<std::uint32_t, "small"> kSmall{};
constexpr Arg<diagnostics::UiLogLevel, "level"> kLevel{};
constexpr Arg<std::vector<std::uint64_t>, "ids"> kIds{};
// The whole record travels under one key, so a refusal inside any of its fields is reported
// against `request`, not against the field's own key.
constexpr Arg<ProbeRequest, "request"> kRequest{};

// Makes a body that does nothing but read one argument. The handle's type decides which value is
// read, so one template serves the scalars, the list and the record alike.
template <class H>
CommandBody reads(H handle) {
    // The handle is captured by copy because the router runs the body after this function has
    // returned.
    return [handle](CommandCall& call) -> CommandResult {
        auto value = call.arg(handle);
        if (!value) {
            return std::unexpected(std::move(value.error()));
        }
        // A value that is accepted answers null as a success, which the kind check in rejection()
        // then reports as a failure.
        return json_null();
    };
}

// Invokes a command that is expected to refuse and returns the text of its refusal. The two
// expectations do not stop the test, so the text is returned even when the call succeeded and the
// caller's comparison shows what came back instead.
std::string rejection(HeadlessHost& host, std::string_view command, InvokeArgs args) {
    auto outcome = host.invoke(command, std::move(args));
    EXPECT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.kind, ReplyKind::Reject);
    auto value = outcome.value();
    // A string is taken without its JSON quotes, so it compares directly with plain text. Any
    // other value is dumped, so it still shows up in the failed comparison.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Every field holds an acceptable value. A case replaces one of them, so a refusal can come only
// from the field under test.
json valid_request() {
    return json{
        {"text", "x"}, {"count", 1}, {"small", 1}, {"level", "warn"}, {"ids", json::array()}};
}

// Sends each bad value twice, once as the scalar of its own command and once as the same-named
// field of `request`, then compares what remains after the two wrappers are cut off.
TEST(ArgumentReading, AScalarAndADeclaredFieldAreRefusedInTheSameWords) {
    HeadlessHost host;
    // Real command names, each body reading one probe argument.
    host.router().register_command("set_volume", reads(kText));
    host.router().register_command("seek_to", reads(kCount));
    host.router().register_command("take_restore_notice", reads(kSmall));
    host.router().register_command("log_ui_message", reads(kLevel));
    host.router().register_command("tracks_by_ids", reads(kIds));
    host.router().register_command("contact_draft", reads(kRequest));

    struct Case {
        const char* why;
        std::string_view command;  // the scalar's command
        std::string_view key;      // the scalar's key, also the field's wire name
        json value;
        std::string found;  // the codec's text
    };
    // 4294967296 is 2^32, one more than a u32 can hold. In the list [1, -1] the first element is
    // readable, so the refusal has to come from the second.
    const std::vector<Case> cases = {
        {"a control character shows in the codec's own escape", "seek_to", "count",
         std::string("a\x01"), "invalid type: string \"a\\u{1}\", expected u64"},
        {"a fraction is not an integer", "seek_to", "count", 1.5,
         "invalid type: floating point `1.5`, expected u64"},
        {"a negative count", "seek_to", "count", -1, "invalid value: integer `-1`, expected u64"},
        {"past u32", "take_restore_notice", "small", 4294967296LL,
         "invalid value: integer `4294967296`, expected u32"},
        {"a boolean for text", "set_volume", "text", true,
         "invalid type: boolean `true`, expected a string"},
        {"the variant's name, not its wire name", "log_ui_message", "level", "Warn",
         "unknown variant `Warn`, expected `warn` or `error`"},
        // A list argument is read element by element; a list field inside the value tree.
        {"an element of a list", "tracks_by_ids", "ids", json::array({1, -1}),
         "invalid value: integer `-1`, expected u64"},
        {"not a list", "tracks_by_ids", "ids", 5, "invalid type: integer `5`, expected a sequence"},
    };
    for (const auto& c : cases) {
        const std::string scalar = rejection(host, c.command, json{{std::string(c.key), c.value}});
        json request = valid_request();
        request[std::string(c.key)] = c.value;
        const std::string field = rejection(host, "contact_draft", json{{"request", request}});

        const std::string scalar_prefix = "invalid args `" + std::string(c.key) +
                                          "` for command `" + std::string(c.command) + "`: ";
        const std::string field_prefix = "invalid args `request` for command `contact_draft`: ";
        // Both prefixes must be confirmed before the cut below: substr throws when its start lies
        // past the end, and a wrong prefix of another length would leave misaligned texts to
        // compare.
        ASSERT_TRUE(scalar.starts_with(scalar_prefix)) << c.why << ": " << scalar;
        ASSERT_TRUE(field.starts_with(field_prefix)) << c.why << ": " << field;
        const auto scalar_text = scalar.substr(scalar_prefix.size());
        const auto field_text = field.substr(field_prefix.size());
        EXPECT_EQ(scalar_text, field_text) << c.why;
        // Only the beginning is compared with the expected text, so anything the codec adds after
        // it is accepted here, while the equality above still holds the two whole texts together.
        EXPECT_TRUE(scalar_text.starts_with(c.found)) << c.why << ": " << scalar_text;
    }
}

TEST(ArgumentReading, TheCallsOwnRefusalsStayAsTheyWere) {
    HeadlessHost host;
    host.router().register_command("seek_to", reads(kCount));
    constexpr Arg<std::optional<std::string>, "label"> optional_label{};
    host.router().register_command(
        "start_radio", [optional_label](CommandCall& call) -> CommandResult {
            auto label = call.arg(optional_label);
            if (!label) {
                return std::unexpected(std::move(label.error()));
            }
            // There are two layers: the outer one says whether the read succeeded, the inner one
            // whether a label was given. The first star opens the read, the second the optional.
            return json_value(json(label->has_value() ? json(**label) : json(nullptr)));
        });

    EXPECT_EQ(rejection(host, "seek_to", json::object()),
              "command seek_to missing required key count");
    // A bytes payload has no keys at all, so the refusal names the kind of payload instead of
    // reporting `count` as missing.
    EXPECT_EQ(
        rejection(host, "seek_to", InvokeBytes{1, 2}),
        "command seek_to expected a value for key count but the IPC call used a bytes payload");
    // An absent optional key and null are both no value.
    EXPECT_EQ(host.invoke("start_radio", json::object()).json, "null");
    EXPECT_EQ(host.invoke("start_radio", json{{"label", nullptr}}).json, "null");
    EXPECT_EQ(host.invoke("start_radio", json{{"label", "Jazz"}}).json, "\"Jazz\"");
}

// The handle is declared as `on_frame`, but the call sends `onFrame`, and the refusals name that
// key too.
TEST(ArgumentReading, AChannelIsReadFromItsPrefixedId) {
    HeadlessHost host;
    constexpr Arg<Channel<audio::AnalysisPacket>, "on_frame"> on_frame{};
    host.router().register_command("analysis_subscribe",
                                   [on_frame](CommandCall& call) -> CommandResult {
                                       auto channel = call.arg(on_frame);
                                       if (!channel) {
                                           return std::unexpected(std::move(channel.error()));
                                       }
                                       // Answers the parsed id, so "__CHANNEL__:42" comes back as
                                       // the bare number 42, without quotes.
                                       return json_value(json(channel->id));
                                   });
    EXPECT_EQ(host.invoke("analysis_subscribe", json{{"onFrame", "__CHANNEL__:42"}}).json, "42");
    const std::string refused =
        "invalid args `onFrame` for command `analysis_subscribe`: invalid "
        "channel value `{}`, expected a string in the `__CHANNEL__:ID` format";
    // Covers an empty id, an id with a trailing letter, a wrong prefix and two values that are not
    // strings. A string is shown without quotes, other values as compact JSON.
    for (const auto& [value, shown] :
         std::vector<std::pair<json, std::string>>{{"__CHANNEL__:", "__CHANNEL__:"},
                                                   {"__CHANNEL__:4x", "__CHANNEL__:4x"},
                                                   {"channel:4", "channel:4"},
                                                   {7, "7"},
                                                   {json{{"id", 1}}, "{\"id\":1}"}}) {
        // Copied anew for each value because replace overwrites the braces: for 7 the text becomes
        // "invalid channel value `7`".
        auto expected = refused;
        expected.replace(expected.find("{}"), 2, shown);
        EXPECT_EQ(rejection(host, "analysis_subscribe", json{{"onFrame", value}}), expected);
    }
}

}  // namespace
}  // namespace zuno::core::ipc::reading_test
