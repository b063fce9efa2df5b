/*
 * Drives the command router through a headless host and checks what a caller gets back: refusals
 * by permission, routing and decoding, errors from bodies, and accepted values. Small bodies are
 * registered under real command names; a call passes the permission check, is matched to its body,
 * and the body decodes its arguments as it reads them. Replies come back as an outcome that the
 * tests compare text for text. The later tests cover which thread a body runs on, the order of
 * events and replies, and the rules for registering a body.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "zuno/core/ipc/declarations/app_audio.hpp"
#include "zuno/core/ipc/declarations/playback_queue.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;

// Test bodies registered under real command names, so that the table, the permission check
// and the decoding texts are the real ones. `start_radio`'s body reads its label as optional,
// through a handle of the test's own.
constexpr Arg<std::optional<std::string>, "label"> kOptionalLabel{};

// Each body reads its arguments one at a time and returns the first error unchanged, so the caller
// sees the text made by the decoding and not one made here. An argument that a body never asks for
// is not decoded.
void register_fixture_bodies(IpcRouter& router) {
    // Reads an unsigned position and bounds it, as a seek would.
    router.register_command("seek_to", [](CommandCall& call) -> CommandResult {
        auto position = call.arg(cmd::seek_to::position_ms);
        if (!position) {
            return std::unexpected(std::move(position.error()));
        }
        // The limit itself is allowed: 86'400'000 passes and 86'400'001 is refused. This error is
        // a CommandFailure around invalid_argument, so it reaches the page as an object with a
        // code, unlike the plain text of a decoding error.
        if (*position > 86'400'000) {
            return std::unexpected(CommandFailure(invalid_argument("position")));
        }
        return json_null();
    });
    router.register_command("toggle_play",
                            [](CommandCall&) -> CommandResult { return json_null(); });
    // Needs managed state the host never registers.
    struct NotRegistered {};
    router.register_command("get_settings", [](CommandCall& call) -> CommandResult {
        // The type is local to this function, so no other code can name it to register it, and the
        // lookup takes the error path.
        auto state = call.state<NotRegistered>();
        if (!state) {
            return std::unexpected(std::move(state.error()));
        }
        return json_null();
    });
    // Echoes an optional string, a track id list and a channel.
    router.register_command("start_radio", [](CommandCall& call) -> CommandResult {
        auto ids = call.arg(cmd::start_radio::seed_track_ids);
        if (!ids) {
            return std::unexpected(std::move(ids.error()));
        }
        // Two layers are checked here: the outer result says whether decoding worked, the inner
        // optional whether a label was given. An absent label is therefore a success without a
        // value, and is echoed as null.
        auto label = call.arg(kOptionalLabel);
        if (!label) {
            return std::unexpected(std::move(label.error()));
        }
        // The thread name is read inside the body, so the reply shows where the body itself ran,
        // not where the reply was delivered.
        return json_value(json{{"ids", *ids},
                               {"label", label->has_value() ? json(**label) : json(nullptr)},
                               {"thread", domain::current_thread_name()}});
    });
    router.register_command("analysis_subscribe", [](CommandCall& call) -> CommandResult {
        // The channel is read before `fps`, so a call with a bad channel is refused for the
        // channel. `waveform` is never read, which lets the tests leave it out without a
        // missing-key refusal.
        auto channel = call.arg(cmd::analysis_subscribe::on_frame);
        if (!channel) {
            return std::unexpected(std::move(channel.error()));
        }
        auto fps = call.arg(cmd::analysis_subscribe::fps);
        if (!fps) {
            return std::unexpected(std::move(fps.error()));
        }
        return json_value(json(channel->id));
    });
}

class RouterTest : public ::testing::Test {
  protected:
    // Runs after the member `host` has been built, so each test starts with a new router that has
    // just the four fixture commands and `start_radio`'s optional label handle.
    RouterTest() { register_fixture_bodies(host.router()); }
    HeadlessHost host;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A plain text
// rejection is returned without its JSON quotes; any other value is dumped, so an error object
// would appear as JSON text and not match a plain sentence.
std::string rejection_text(const InvokeOutcome& outcome) {
    EXPECT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.kind, ReplyKind::Reject);
    auto value = outcome.value();
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The order of the checks decides the text. `seek_To` is stopped by the permission check and never
// reaches the lookup, while `get_layout_state` is granted and in the table but has no fixture
// body, so it gets as far as "not found".
TEST_F(RouterTest, PermissionAndRoutingRefusals) {
    struct Case {
        const char* reason;
        std::string_view window;
        std::string_view command;
        std::string expected;
    };
    const Case cases[] = {
        {"a near-miss name fails the permission check first", "main", "seek_To",
         "Command seek_To not allowed by ACL"},
        {"a granted name without a body is not found", "main", "get_layout_state",
         "Command get_layout_state not found"},
        {"the event plugin's emit is never granted", "main", "plugin:event|emit",
         "Command plugin:event|emit not allowed by ACL"},
        {"play_track is refused to the mini window", "mini", "play_track",
         "Command play_track not allowed by ACL"},
        {"a granted plugin operation whose plugin is not registered", "main", "plugin:event|listen",
         "plugin event not found"},
        {"main2 is not main", "main2", "toggle_play", "Command toggle_play not allowed by ACL"},
        {"main2 gets nothing, even a mini grant", "main2", "app_ready",
         "Command app_ready not allowed by ACL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rejection_text(host.invoke_from(c.window, c.command)), c.expected) << c.reason;
    }
    // The counterpart to the refused `play_track`: the mini window can call the router, and its
    // grants are decided per command.
    EXPECT_TRUE(host.invoke_from("mini", "toggle_play").resolved()) << "granted to mini";
}

TEST_F(RouterTest, DecodingRefusalsUseTheFrameworkTexts) {
    struct Case {
        const char* reason;
        InvokeArgs args;
        std::string expected;
    };
    // The JSON type counts, not just the numeric value: 5 would be accepted, while 5.0 stays a
    // floating point number and is refused. -1 has the right kind but the wrong range, hence
    // "invalid value" where the others say "invalid type".
    const Case cases[] = {
        {"a missing key", json::object(), "command seek_to missing required key positionMs"},
        {"snake_case is another key", json{{"position_ms", 5}},
         "command seek_to missing required key positionMs"},
        {"-1 for an unsigned", json{{"positionMs", -1}},
         "invalid args `positionMs` for command `seek_to`: invalid value: integer `-1`, "
         "expected u64"},
        {"1.5 for an unsigned", json{{"positionMs", 1.5}},
         "invalid args `positionMs` for command `seek_to`: invalid type: floating point `1.5`, "
         "expected u64"},
        {"a whole float is still a float", json{{"positionMs", 5.0}},
         "invalid args `positionMs` for command `seek_to`: invalid type: floating point `5.0`, "
         "expected u64"},
        {"a string for a number", json{{"positionMs", "5"}},
         "invalid args `positionMs` for command `seek_to`: invalid type: string \"5\", "
         "expected u64"},
        {"a control character is quoted as the wire codec quotes it", json{{"positionMs", "a\x01"}},
         "invalid args `positionMs` for command `seek_to`: invalid type: string \"a\\u{1}\", "
         "expected u64"},
        {"a float of sixteen digits is written out, as the wire codec writes it",
         json{{"positionMs", 1e15}},
         "invalid args `positionMs` for command `seek_to`: invalid type: floating point "
         "`1000000000000000.0`, expected u64"},
        {"null for a required number", json{{"positionMs", nullptr}},
         "invalid args `positionMs` for command `seek_to`: invalid type: null, expected u64"},
        {"a bytes payload", InvokeBytes{1, 2, 3},
         "command seek_to expected a value for key positionMs but the IPC call used a bytes "
         "payload"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rejection_text(host.invoke("seek_to", c.args)), c.expected) << c.reason;
    }
}

TEST_F(RouterTest, AnAcceptedValueAndABodyErrorAsTheWireObject) {
    EXPECT_TRUE(host.invoke("seek_to", json{{"positionMs", 86'400'000}}).resolved());
    // Installed after the accepted call, so the records below can come only from the refused one.
    testing::ScopedRecordingSink sink;
    auto refused = host.invoke("seek_to", json{{"positionMs", 86'400'001}});
    EXPECT_EQ(refused.kind, ReplyKind::Reject);
    // The raw JSON is compared, not a parsed value, so the order of the keys and the absence of
    // spaces are part of what is checked.
    EXPECT_EQ(
        refused.json,
        R"({"code":"IPC_INVALID_ARGUMENT","message":"Invalid argument: position","severity":"warning"})");
    auto records = sink->records();
    // An ASSERT, because records[0] is read next and would be out of range for an empty list.
    ASSERT_EQ(records.size(), 1u) << "a body error is logged once";
    EXPECT_EQ(records[0].level, domain::log::Level::Warn);
    // The field is found by its position, so a change in the order of the logged fields has to be
    // followed here. Only the file name and the colon are matched, which leaves the line number
    // free to change.
    auto site = std::get<std::string>(records[0].fields[2].value);
    EXPECT_NE(site.find("validate.cpp:"), std::string::npos) << "site is the argument check";
}

TEST_F(RouterTest, MissingStateIsAPlainTextNotAWireError) {
    // Has to be in place before the call, otherwise an empty record list would prove nothing.
    testing::ScopedRecordingSink sink;
    auto text = rejection_text(host.invoke("get_settings"));
    EXPECT_TRUE(text.starts_with("state not managed for field `state` on command `get_settings`"))
        << text;
    EXPECT_TRUE(sink->records().empty()) << "plain rejections are not logged";
}

TEST_F(RouterTest, AsyncCommandsRunOnTheAsyncPoolAndAnswerOnTheMainThread) {
    // `start_radio` is Async in the table, so its body runs on a pool thread. The inner braces
    // become a JSON array, as {3, 4} is not a list of key and value pairs.
    auto outcome = host.invoke("start_radio", json{{"seedTrackIds", {3, 4}}});
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    auto value = outcome.value();
    EXPECT_EQ(value["ids"], json({3, 4}));
    EXPECT_TRUE(value["label"].is_null()) << "an absent optional key is no value";
    EXPECT_TRUE(value["thread"].get<std::string>().starts_with("zuno-async-"));

    // The empty list is spelled json::array() because empty braces would not give an array.
    auto labelled =
        host.invoke("start_radio", json{{"seedTrackIds", json::array()}, {"label", "x"}});
    EXPECT_EQ(labelled.value()["label"], "x");
    // The first element is fine, so the refusal shows that each element is decoded and that one
    // bad element refuses the whole list.
    auto bad_element = host.invoke("start_radio", json{{"seedTrackIds", {1, "2"}}});
    EXPECT_EQ(rejection_text(bad_element),
              "invalid args `seedTrackIds` for command `start_radio`: invalid type: string "
              "\"2\", expected i64")
        << "an element's own text, without its position";
}

TEST_F(RouterTest, SyncBodiesAnswerBeforeInvokeReturns) {
    bool answered = false;
    // Calls the router directly and never runs the main-thread queue. `answered` can only be true
    // if the callback ran inside this call, which also makes capturing the local by reference
    // valid.
    host.router().invoke({"toggle_play", json::object(), {}, [&](ReplyKind kind, std::string) {
                              answered = kind == ReplyKind::Resolve;
                          }});
    EXPECT_TRUE(answered);
}

TEST_F(RouterTest, CallsFromAnEmbeddedFrameAreRefused) {
    CallerInfo framed;
    // Only this flag differs from a default caller, for whom the same command resolves, so the
    // refusal comes from the frame alone.
    framed.top_frame = false;
    EXPECT_EQ(rejection_text(host.invoke("toggle_play", json::object(), framed)),
              "Command toggle_play not allowed by ACL");
}

TEST_F(RouterTest, ChannelArguments) {
    auto ok = host.invoke("analysis_subscribe",
                          json{{"onFrame", "__CHANNEL__:17"}, {"fps", 30}, {"waveform", false}});
    ASSERT_TRUE(ok.resolved()) << ok.json;
    EXPECT_EQ(ok.value(), 17);
    struct Case {
        const char* reason;
        json value;
        std::string shown;
    };
    // The string "17" and the number 17 are both shown as a bare 17, since the text gives a
    // string's content without quotes.
    const Case cases[] = {
        {"no prefix", "17", "17"},
        {"no id", "__CHANNEL__:", "__CHANNEL__:"},
        {"not a number", "__CHANNEL__:x1", "__CHANNEL__:x1"},
        {"not a string", 17, "17"},
    };
    for (const auto& c : cases) {
        auto refused = host.invoke("analysis_subscribe", json{{"onFrame", c.value}, {"fps", 30}});
        EXPECT_EQ(
            rejection_text(refused),
            "invalid args `onFrame` for command `analysis_subscribe`: invalid channel value `" +
                c.shown + "`, expected a string in the `__CHANNEL__:ID` format")
            << c.reason;
    }
    // The channel is valid here, so the body gets as far as `fps`. 256 is the first value above
    // the range of a u8, which ends at 255.
    EXPECT_EQ(rejection_text(host.invoke("analysis_subscribe",
                                         json{{"onFrame", "__CHANNEL__:1"}, {"fps", 256}})),
              "invalid args `fps` for command `analysis_subscribe`: invalid value: integer `256`, "
              "expected u8");
}

TEST(RouterOrdering, AnEventEmittedByATaskReachesThePageBeforeItsReply) {
    HeadlessHost host;
    std::vector<std::string> seen;
    host.router().register_command("clear_queue", [&](CommandCall& call) -> CommandResult {
        ipc::events::emit_library_changed(call.app());
        return json_null();
    });
    // The callback stores how many events the host had received when the reply arrived. Had the
    // reply overtaken the event, the text would read "reply:0 events".
    host.router().invoke({"clear_queue", json::object(), {}, [&](ReplyKind, std::string) {
                              seen.push_back("reply:" + std::to_string(host.events().size()) +
                                             " events");
                          }});
    // `clear_queue` is Async, so its answer needs the main-thread queue to be run. The wait ends
    // after ten seconds at the latest, and the size check below then reports a reply that never
    // came.
    host.main_thread().run_until([&] { return !seen.empty(); }, std::chrono::seconds(10));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "reply:1 events") << "one FIFO main-thread queue for events and replies";
}

// register_command reports a refusal through its result. A name outside the table is refused, and
// so is a second body for a name that already has one.
TEST(RouterRegistration, OnlyTableNamesAndOneBodyEach) {
    HeadlessHost host;
    auto body = [](CommandCall&) -> CommandResult { return json_null(); };
    EXPECT_FALSE(host.router().register_command("not_a_command", body));
    EXPECT_TRUE(host.router().register_command("get_app_info", body));
    EXPECT_FALSE(host.router().register_command("get_app_info", body)) << "one body per name";
}

// The body returns the name of its own thread, so the prefix in the reply tells the pools apart.
// `tracks_by_ids` and `genres_list` are both Async in the table and differ only in the pool asked
// for at registration.
TEST(RouterRegistration, ABlockingBodyRunsOnTheBlockingPool) {
    HeadlessHost host;
    auto thread_body = [](CommandCall&) -> CommandResult {
        return json_value(json(domain::current_thread_name()));
    };
    ASSERT_TRUE(host.router().register_command("tracks_by_ids", thread_body, BodyPool::Blocking));
    ASSERT_TRUE(host.router().register_command("genres_list", thread_body));
    // `get_settings` is Sync in the table, so asking for a pool contradicts its place to run and
    // the registration fails.
    EXPECT_FALSE(host.router().register_command("get_settings", thread_body, BodyPool::Blocking))
        << "a main-thread command cannot be moved to a pool";

    auto blocking = host.invoke("tracks_by_ids", json{{"ids", json::array()}});
    ASSERT_TRUE(blocking.resolved()) << blocking.json;
    EXPECT_TRUE(blocking.value().get<std::string>().starts_with("zuno-blocking-")) << blocking.json;
    auto by_default = host.invoke("genres_list");
    ASSERT_TRUE(by_default.resolved()) << by_default.json;
    EXPECT_TRUE(by_default.value().get<std::string>().starts_with("zuno-async-"))
        << "the default stays the async pool";
}

}  // namespace
}  // namespace zuno::core::ipc
