// What the page posts for a call, the reply it gets, and the per-load secret.
#include "app/invoke_message.hpp"

#include <gtest/gtest.h>

#include <set>

#include "app/page_secret.hpp"

namespace {

using namespace zuno::core::app;

// Each refused text breaks the shape in one way, such as a missing key, a wrong type or cut-off
// JSON, so a failure points at one rule; its reason is printed with it.
TEST(InvokeMessage, AcceptsOnlyTheCallShape) {
    struct Case {
        const char* text;
        bool accepted;
        const char* why;
    };
    const std::vector<Case> cases{
        {R"({"secret":"s","command":"play_track","args":{"trackId":1}})", true, "a call"},
        {R"({"secret":"s","command":"get_settings","args":{}})", true, "empty arguments"},
        {R"({"command":"x","args":{}})", false, "no secret"},
        {R"({"secret":1,"command":"x","args":{}})", false, "secret not text"},
        {R"({"secret":"s","args":{}})", false, "no command"},
        {R"({"secret":"s","command":"x"})", false, "no arguments"},
        {R"({"secret":"s","command":"x","args":[1]})", false, "arguments not an object"},
        {R"(["s","x",{}])", false, "not an object"},
        {R"({"secret":"s",)", false, "not JSON"},
        {"", false, "empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_invoke_message(c.text).has_value(), c.accepted) << c.why;
    // The table checks acceptance alone; this call checks that the command and the arguments come
    // through unchanged.
    auto call =
        parse_invoke_message(R"({"secret":"s","command":"play_track","args":{"trackId":1}})");
    EXPECT_EQ(call->command, "play_track");
    EXPECT_EQ(call->args, nlohmann::json({{"trackId", 1}}));
}

// The second field is already JSON text and is placed into the reply as it stands: an object stays
// an object and a quoted string keeps its single pair of quotes.
TEST(InvokeMessage, ReplyCarriesTheValueOrTheRejection) {
    EXPECT_EQ(reply_text({true, R"({"a":1})"}), R"({"ok":true,"value":{"a":1}})");
    EXPECT_EQ(reply_text({true, "null"}), R"({"ok":true,"value":null})");
    EXPECT_EQ(reply_text({true, ""}), R"({"ok":true,"value":null})") << "no text is null";
    EXPECT_EQ(reply_text({false, R"("Command x not allowed by ACL")"}),
              R"({"ok":false,"error":"Command x not allowed by ACL"})");
    // Parsed again so that a structured rejection is shown to arrive as an object the page can
    // read, not as a string.
    auto parsed = nlohmann::json::parse(reply_text({false, R"({"code":"TRACK_NOT_FOUND"})"}));
    EXPECT_EQ(parsed["error"]["code"], "TRACK_NOT_FOUND");
}

TEST(PageSecret, FreshLongAndComparedExactly) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        auto secret = make_page_secret();
        EXPECT_EQ(secret.size(), 64u);
        EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
        // The set drops duplicates, so a size of 100 at the end means that no two secrets were
        // equal.
        seen.insert(secret);
    }
    EXPECT_EQ(seen.size(), 100u);
    auto secret = make_page_secret();
    EXPECT_TRUE(secrets_match(secret, secret));
    // A 63-character prefix and a 65-character extension must both fail, so a match needs the full
    // length as well as the same characters.
    EXPECT_FALSE(secrets_match(secret, secret.substr(0, 63)));
    EXPECT_FALSE(secrets_match(secret, secret + "0"));
    EXPECT_FALSE(secrets_match("", "")) << "no secret yet admits nothing";
    auto changed = secret;
    // Picks a character that differs from the present one whatever it is: 'a' becomes 'b', and
    // anything else becomes 'a'. The change sits in the last place, so a comparison that ends
    // early would miss it.
    changed[63] = changed[63] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(secrets_match(secret, changed));
}

}  // namespace
