// Which addresses the web view may navigate to.
#include "app/navigation_guard.hpp"

#include <gtest/gtest.h>

#include "zuno/testing/recording_sink.hpp"

namespace {

using zuno::core::app::navigation_allowed;
using zuno::core::app::navigation_guard;

// Runs a table of addresses through navigation_allowed, which only gives a verdict, and then one
// refused and one accepted address through navigation_guard, which also logs a refusal. The table
// sets each accepted form beside near misses that differ in one part, such as the host, the scheme
// or the fragment. The second test reads the log back through a recording sink to see how much of
// a refused address ends up there.
TEST(NavigationGuard, OwnOriginAndAboutBlankOnly) {
    struct Case {
        const char* address;
        bool allowed;
        const char* why;
    };
    const std::vector<Case> cases{
        {"zuno-app://localhost/index.html", true, "the page shell"},
        {"zuno-app://localhost/albums/42?x=1#top", true, "any path, query and fragment"},
        {"zuno-app://localhost:8080/", true, "any port on the app's own scheme"},
        {"zuno-app://localhost", true, "no path"},
        {"ZUNO-APP://localhost/", true, "the scheme is compared in lower case"},
        {"about:blank", true, "exactly about:blank"},
        {"about:blank#x", false, "about:blank with a fragment"},
        {"about:srcdoc", false, "other about: pages"},
        {"zuno-app://example.com/", false, "another host on the app's scheme"},
        {"zuno-app://localhost.example.com/", false, "no suffix matching"},
        {"zuno-app://evil.localhost/", false, "no prefix matching"},
        {"http://zuno-app.localhost/", false, "the Windows form: a real loopback origin on Linux"},
        {"https://zuno-app.localhost/", false, "the Windows form over https"},
        {"http://localhost/", false, "plain loopback"},
        {"https://example.com/", false, "the internet"},
        {"zuno://localhost/cover/0123456789abcdef0123456789abcdef.jpg", false, "the image scheme"},
        {"file:///etc/passwd", false, "files"},
        {"data:text/html,hi", false, "data"},
        {"blob:zuno-app://localhost/1234", false, "blob"},
        {"mailto:someone@example.com", false, "mail"},
        {"zuno-app:/index.html", false, "no host"},
        {"", false, "empty"},
        {"not an address", false, "unparsable"},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const auto& c : cases)
        EXPECT_EQ(navigation_allowed(c.address), c.allowed) << c.address << ": " << c.why;
}

TEST(NavigationGuard, RefusalLogsTheSchemeOnly) {
    // Installed before the first call, or the refusal's record would be missed.
    zuno::testing::ScopedRecordingSink sink;
    EXPECT_FALSE(navigation_guard("https://example.com/private?token=secret"));
    EXPECT_TRUE(navigation_guard("zuno-app://localhost/"));
    auto records = sink->records();
    // Two calls but one record: the accepted address logs nothing. ASSERT, because the lines below
    // index records[0].
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, zuno::domain::log::Level::Warn);
    EXPECT_EQ(records[0].message, "Blocked a navigation away from the app");
    ASSERT_EQ(records[0].fields.size(), 1u);
    EXPECT_EQ(records[0].fields[0].name, "scheme");
    // The whole value is the scheme, so neither host, path nor query reaches the log.
    EXPECT_EQ(std::get<std::string>(records[0].fields[0].value), "https");
}

}  // namespace
