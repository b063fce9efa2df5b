/*
 * Pins the rules for which addresses the two clients may reach, and the values their
 * configurations start with. The address tests run the same check against the online client's
 * service table and the update client's, so a host accepted by one can be refused by the other.
 * Later tests build a client from altered tables, and compare the user agent, the endpoint bases
 * and the clock conversion with literal values. Nothing here sends a request: the tests work on
 * strings, configurations and return values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "zuno/online/client/allowed_service.hpp"
#include "zuno/online/client/online_client.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/client/online_user_agent.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/client/wall_clock.hpp"

namespace zuno::online {
namespace {

using namespace std::chrono_literals;

// Each row changes one thing about an address, so a failure points to one rule. For a refused row
// the reason is compared with the refusal's text; for an allowed row it only explains a failure.
TEST(AddressPolicy, AllowsOnlyTheCompiledHostsOverPlainHttps) {
    const struct {
        const char* address;
        const char* service;  // nullptr: refused
        const char* reason;   // the refusal's text, or why it is allowed
    } cases[] = {
        {"http://musicbrainz.org/ws/2", nullptr, "only https is allowed"},
        {"ftp://musicbrainz.org/", nullptr, "only https is allowed"},
        {"https://user@musicbrainz.org/", nullptr, "credentials in the address are not allowed"},
        {"https://:secret@musicbrainz.org/", nullptr, "credentials in the address are not allowed"},
        {"https://musicbrainz.org:8443/", nullptr, "a custom port is not allowed"},
        {"https://musicbrainz.org:443/ws", "musicbrainz", "an explicit 443 counts as no port"},
        {"https://MusicBrainz.ORG./ws", "musicbrainz", "capitals and a trailing dot match"},
        {"https://en.wikipedia.org/wiki", "wikipedia", "a language under the encyclopedia"},
        {"https://wikipedia.org/", "wikipedia", "the encyclopedia's domain itself"},
        {"https://x.wikipedia.org/", "wikipedia", "a one-letter label is enough"},
        {"https://ia801.us.archive.org/x", "archive", "any depth under the archive's domain"},
        {"https://notwikipedia.org/", nullptr, "this host is not one Zuno talks to"},
        {"https://api.musicbrainz.org/", nullptr, "this host is not one Zuno talks to"},
        {"https://127.0.0.1/", nullptr, "this host is not one Zuno talks to"},
        {"https://[::1]/", nullptr, "this host is not one Zuno talks to"},
        {"https://example.com/", nullptr, "this host is not one Zuno talks to"},
        // The update site is the update client's alone.
        {"https://pelmark.app/apps/zuno", nullptr, "this host is not one Zuno talks to"},
        {"not an address", nullptr, "not a valid address"},
    };
    for (const auto& row : cases) {
        const auto found = allowed_service(row.address, online_client_services());
        if (row.service != nullptr) {
            // ASSERT rather than EXPECT: it leaves the test on an empty result, which the next
            // line would otherwise dereference.
            ASSERT_TRUE(found.has_value()) << row.address << ": " << row.reason;
            EXPECT_EQ(found->name, row.service) << row.address << ": " << row.reason;
        } else {
            ASSERT_FALSE(found.has_value()) << row.address;
            EXPECT_EQ(url_refusal_text(found.error()), row.reason) << row.address;
        }
    }
    // The update client reaches its own site and nothing else.
    EXPECT_EQ(allowed_service("https://pelmark.app/apps/zuno/updates/latest.json",
                              update_client_services())
                  ->name,
              "pelmark");
    EXPECT_FALSE(allowed_service("https://musicbrainz.org/", update_client_services()));
}

// The number passed in counts the addresses visited so far, the first request's included. With 3
// visited, two redirects have been followed and the third may go ahead; with 4 visited, the next
// is refused.
TEST(AddressPolicy, RedirectsStopOnTheSwitchTheChainAndTheAllowList) {
    std::atomic<bool> on{true};
    std::atomic<bool> off{false};
    const auto services = online_client_services();
    const char* allowed = "https://coverartarchive.org/release/x";
    EXPECT_EQ(redirect_policy(on, 3, allowed, services), std::nullopt) << "the third redirect";
    EXPECT_EQ(redirect_policy(on, 4, allowed, services), RedirectRefusal::TooManyRedirects)
        << "four addresses visited: the fourth redirect";
    // The count and the address would both pass here, so only the switch can cause the refusal.
    EXPECT_EQ(redirect_policy(off, 1, allowed, services), RedirectRefusal::SwitchedOff);
    // The host is the one allowed above; only the plain http scheme differs, which shows that a
    // redirect cannot step down from https.
    EXPECT_EQ(redirect_policy(on, 1, "http://coverartarchive.org/", services),
              RedirectRefusal::NotAllowed);
    EXPECT_EQ(redirect_refusal_text(RedirectRefusal::SwitchedOff),
              "online features were switched off");
    EXPECT_EQ(redirect_refusal_text(RedirectRefusal::TooManyRedirects), "too many redirects");
    EXPECT_EQ(redirect_refusal_text(RedirectRefusal::NotAllowed),
              "redirect to an address that is not allowed");
}

// The user agent becomes a header value, where a line break would end the header. Unwanted
// characters are dropped, not replaced or refused.
TEST(OnlineUserAgent, KeepsOnlyVisibleAscii) {
    EXPECT_EQ(online_user_agent("0.1.6", "https://pelmark.app/apps/zuno"),
              "Zuno/0.1.6 ( https://pelmark.app/apps/zuno )");
    // The accented letter is two bytes in UTF-8 and both go, so the host part reads plmark. The
    // spaces around the parentheses belong to the fixed format and stay.
    EXPECT_EQ(online_user_agent("0.1 .6\t", "https://p\u00e9lmark.app/\r\n"),
              "Zuno/0.1.6 ( https://plmark.app/ )")
        << "a space, a tab, line breaks and an accented letter disappear";
}

// The two clients share their timeouts and waits; they differ in the number of retries and in the
// services they may reach. A change to a default has to be repeated here.
TEST(OnlineClientConfig, HoldsTheDefaultsOfBothClients) {
    const OnlineClientConfig online = online_client_config("agent");
    const OnlineClientConfig update = update_client_config("agent");
    for (const OnlineClientConfig* config : {&online, &update}) {
        EXPECT_EQ(config->user_agent, "agent");
        EXPECT_EQ(config->request_timeout, 10s);
        EXPECT_EQ(config->connect_timeout, 5s);
        EXPECT_EQ(config->retry_base_delay, 1s);
        EXPECT_EQ(config->max_retry_wait, 30s);
        EXPECT_EQ(config->unreachable_pause, 15s);
    }
    EXPECT_EQ(online.max_retries, 3u);
    EXPECT_EQ(update.max_retries, 2u);
    // The size is asserted first because front() and back() on an empty vector are undefined.
    ASSERT_EQ(online.services.size(), 8u);
    EXPECT_EQ(online.services.front().name, "lrclib");
    EXPECT_EQ(online.services.back().name, "wikimedia-upload");
    ASSERT_EQ(update.services.size(), 1u);
    EXPECT_EQ(update.services.front().name, "pelmark");
    EXPECT_EQ(update.services.front().interval, 1s);
    EXPECT_EQ(update.services.front().burst, 3u);
}

// Building compares each configured service with the compiled ones. Interval and burst may differ,
// but a changed host or a widened subdomain flag makes the build fail.
TEST(OnlineClientConfig, ABuiltClientTakesNoHostOutsideTheTable) {
    auto on = std::make_shared<std::atomic<bool>>(true);
    // The name starts with a compiled host, so a comparison by prefix would let it through.
    const std::string runtime_host = "musicbrainz.org.evil.example";
    const struct {
        OnlineService service;
        bool builds;
        const char* reason;
    } cases[] = {
        {{.name = "musicbrainz", .host = "musicbrainz.org", .interval = 0s, .burst = 9},
         true,
         "a compiled host paced differently"},
        {{.name = "musicbrainz", .host = runtime_host, .interval = 1s},
         false,
         "a host of its own under a compiled name"},
        {{.name = "lrclib", .host = "lrclib.net", .interval = 1s, .subdomains = true},
         false,
         "a compiled host widened to its subdomains"},
    };
    for (const auto& row : cases) {
        OnlineClientConfig config = online_client_config("agent");
        // The row's service replaces the whole table, so it alone decides whether the build
        // succeeds.
        config.services = {row.service};
        EXPECT_EQ(build_online_client(config, on).has_value(), row.builds) << row.reason;
    }
    // The line break would start a second header in each request. The build itself is expected to
    // fail, before a request could carry it.
    OnlineClientConfig bad_agent = online_client_config("Zuno\r\nX-Evil: 1");
    EXPECT_EQ(build_online_client(bad_agent, on).error(), OnlineError::failed());
}

// The {lang} part stays in the Wikipedia base as a placeholder, so that string is not yet an
// address to request. A null argument gives the two other bases their compiled hosts.
TEST(ServiceEndpoints, AreMadeFromTheCompiledHosts) {
    const ServiceEndpoints endpoints = service_endpoints();
    EXPECT_EQ(endpoints.musicbrainz, "https://musicbrainz.org");
    EXPECT_EQ(endpoints.wikidata, "https://www.wikidata.org");
    EXPECT_EQ(endpoints.wikipedia, "https://{lang}.wikipedia.org");
    EXPECT_EQ(endpoints.commons, "https://commons.wikimedia.org");
    EXPECT_EQ(cover_art_archive_base(nullptr).base, "https://coverartarchive.org");
    EXPECT_EQ(lrclib_base(nullptr).base, "https://lrclib.net");
}

// Seconds are multiplied by 1000 and nanoseconds divided by 1'000'000 without rounding up:
// 999'999'999 ns adds 999 ms, not a full second. A time before the epoch becomes 0 instead of a
// negative number.
TEST(SystemClock, ReadsMillisecondsAndNothingBefore1970) {
    EXPECT_EQ(wall_clock_ms(1'700'000'000, 999'999'999), 1'700'000'000'999);
    EXPECT_EQ(wall_clock_ms(-1, 0), 0) << "before the epoch";
    // This only sets a lower bound, a moment in November 2023, so it fails on a machine whose
    // clock is set earlier than that.
    EXPECT_GT(SystemClock().now_ms(), 1'700'000'000'000) << "the clock reads the present";
}

}  // namespace
}  // namespace zuno::online
