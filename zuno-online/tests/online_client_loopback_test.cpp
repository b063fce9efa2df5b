// The client against the loopback HTTPS service: every request goes to 127.0.0.1, through the
// test seam, with certificate checks on. The limiter and the pause marks run in virtual time.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "virtual_clock.hpp"
#include "zuno/online/client/send_online_request.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::online {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using test_support::VirtualClock;
using zuno::testing::LoopbackHttpsService;

// Both spellings of each variable are listed, and the suite setup clears them all, so a proxy set
// on the machine running the tests cannot take requests away from the loopback service. The proxy
// test later sets two of them itself and must unset them again before it ends.
const char* const kProxyVariables[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY",
                                       "all_proxy",   "ALL_PROXY",   "no_proxy",   "NO_PROXY"};

// A loopback port where nothing listens.
class ClosedPort {
  public:
    // The zeroed address asks for port 0, so the system picks a free one. The socket is bound but
    // never listens: a connection to the port is refused, and while the socket stays open the port
    // remains taken.
    ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname reads this as the size of the buffer and writes back the size of the
        // address, so it has to be set before the call and cannot be const.
        socklen_t length = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // Closing gives the port back to the system, where another process may listen on it, so the
    // object must outlive the requests that count on a refusal.
    ~ClosedPort() { ::close(socket_); }
    // The object owns its descriptor; a copy would close the same number a second time.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    std::uint16_t port() const { return port_; }

  private:
    int socket_;
    std::uint16_t port_ = 0;
};

// The service reads a reply as a JSON object. Headers are an array of [name, value] pairs, and the
// default is an explicit empty array because a default json value would be null.
json reply(int status, std::string body = "", json headers = json::array()) {
    return {{"status", status}, {"body", std::move(body)}, {"headers", std::move(headers)}};
}

// The pair is spelled with json::array because nlohmann turns a braced list of pairs that start
// with a string into an object: {{"Location", target}} would become {"Location": target}, not a
// list of pairs.
json redirect_to(const std::string& target, int status = 302) {
    return {{"status", status}, {"headers", json::array({json::array({"Location", target})})}};
}

// Unwraps the error for a comparison. An answer that succeeded is recorded as a failure here; a
// stopped request is not, but it falls back to a kind that no test in this suite expects, so the
// caller's comparison fails. Either way std::get is not reached with the wrong alternative.
OnlineError error_of(const std::expected<OnlineResponse, SendError>& sent) {
    EXPECT_FALSE(sent.has_value());
    if (sent || !std::holds_alternative<OnlineError>(sent.error())) {
        return OnlineError::unreadable();  // no send ever answers this kind
    }
    return std::get<OnlineError>(sent.error());
}

// One HTTPS service is shared by the whole suite, while each test gets its own switch and virtual
// clock. Routes live in the shared service, so a test sets the paths it uses before it sends, and
// the marks and socket counts belong to the client it builds.
class LoopbackClient : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // This comes before any client exists, so none can be built with the outer environment's
        // proxy settings.
        for (const char* name : kProxyVariables) {
            ::unsetenv(name);
        }
        service_ = std::make_unique<LoopbackHttpsService>();
    }
    static void TearDownTestSuite() { service_.reset(); }

    // Every compiled host mapped to the service's port, but those in `unmapped`; `foreign`
    // hosts go to the port whose certificate no trusted CA signed.
    test_seam::LoopbackRoutes routes(std::vector<std::string> unmapped = {},
                                     std::vector<std::string> foreign = {}) const {
        // The service's own CA file is what lets certificate checks stay on: the mapped port
        // passes them, the foreign port does not.
        test_seam::LoopbackRoutes routes{.ca_file = service_->ca_file(), .ports = {}};
        // Hosts of both the online client and the update client are mapped. When a test sees a
        // mapped host refused, the refusal therefore comes from the client's own list and not from
        // a missing route.
        for (const char* host : {"lrclib.net", "musicbrainz.org", "coverartarchive.org",
                                 "ia801.archive.org", "www.wikidata.org", "en.wikipedia.org",
                                 "commons.wikimedia.org", "upload.wikimedia.org", "pelmark.app"}) {
            // A host left out of the map gets no port of the service, and a request to it ends as
            // unreachable.
            if (std::find(unmapped.begin(), unmapped.end(), host) != unmapped.end()) {
                continue;
            }
            const bool is_foreign =
                std::find(foreign.begin(), foreign.end(), host) != foreign.end();
            routes.ports[host] = is_foreign ? service_->foreign_port() : service_->port();
        }
        return routes;
    }

    // Hands the client the fixture's current switch and clock. A test that replaces clock_ must do
    // so before calling this, or it would advance a clock the client does not use.
    std::shared_ptr<OnlineClient> client(OnlineClientConfig config,
                                         const test_seam::LoopbackRoutes& with) {
        auto built = test_seam::build_loopback_client(std::move(config), on_, with, clock_);
        EXPECT_TRUE(built.has_value());
        return built ? *built : nullptr;
    }
    std::shared_ptr<OnlineClient> client(OnlineClientConfig config) {
        return client(std::move(config), routes());
    }
    std::shared_ptr<OnlineClient> client() { return client(online_client_config("Zuno/test")); }

    // Sends a plain request with no stop token. With timeout left empty the client's own
    // request_timeout applies, which is why tests that need a short budget change the config and
    // not the request.
    static std::expected<OnlineResponse, SendError> get(OnlineClient& client,
                                                        const std::string& url,
                                                        std::uint64_t max_bytes = kDefaultMaxBytes,
                                                        const ProgressFn& progress = {}) {
        OnlineRequest request{
            .url = url, .timeout = std::nullopt, .max_bytes = max_bytes, .accept = std::nullopt};
        return send_online_request(client, request, progress);
    }

    Duration virtual_now() const { return clock_->now().time_since_epoch(); }

    static std::unique_ptr<LoopbackHttpsService> service_;
    // Atomic and shared because a test may flip the switch from another thread while a request is
    // under way.
    std::shared_ptr<std::atomic<bool>> on_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();
};

std::unique_ptr<LoopbackHttpsService> LoopbackClient::service_;

TEST_F(LoopbackClient, ReturnsTheBodyStatusAndContentType) {
    service_->route(
        "musicbrainz.org", "/ws/2/hello",
        {reply(200, "hello", json::array({json::array({"Content-Type", "text/plain"})}))});
    auto online = client();
    auto sent = get(*online, "https://musicbrainz.org/ws/2/hello");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->body, "hello");
    EXPECT_EQ(sent->status, 200);
    EXPECT_EQ(sent->content_type, "text/plain");
}

TEST_F(LoopbackClient, FollowsThreeRedirectsAndRefusesTheFourthUnsent) {
    // Page rN points to r(N+1). From r2 the path is r3, r4, r5, which is three redirects and a
    // body. From r1 the third redirect lands on r4, and its pointer to r5 would be the fourth.
    for (int hop = 1; hop <= 4; ++hop) {
        service_->route("musicbrainz.org", "/r" + std::to_string(hop),
                        {redirect_to("https://musicbrainz.org/r" + std::to_string(hop + 1))});
    }
    service_->route("musicbrainz.org", "/r5", {reply(200, "done")});
    auto online = client();
    auto three = get(*online, "https://musicbrainz.org/r2");
    ASSERT_TRUE(three.has_value()) << "r2, r3, r4: three redirects";
    EXPECT_EQ(three->body, "done");

    auto four = get(*online, "https://musicbrainz.org/r1");
    EXPECT_EQ(error_of(four), OnlineError::failed());
    // The count is still 1 after both calls, so the fourth redirect was refused before a request
    // went out and not after its answer came back.
    EXPECT_EQ(service_->hit_count("musicbrainz.org", "/r5"), 1u) << "only the first call got there";
}

TEST_F(LoopbackClient, RefusesAHopOffTheListBeforeSendingToIt) {
    // The first two targets keep an allowed host and differ only in scheme or port, so the host
    // alone does not decide. The last host is mapped to the running service and could be reached
    // if the client tried.
    const struct {
        const char* target;
        const char* reason;
    } cases[] = {
        {"http://musicbrainz.org/plain", "https to http"},
        {"https://musicbrainz.org:8443/port", "another port"},
        {"https://example.com/away", "a host off the list"},
        {"https://pelmark.app/apps/zuno", "the update client's host"},
    };
    for (const auto& row : cases) {
        service_->route("musicbrainz.org", "/off", {redirect_to(row.target)});
        // A new client for each row starts its socket count at zero, so the 1 below covers this
        // row alone.
        auto online = client();
        EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/off")), OnlineError::failed())
            << row.reason;
        // A refused target is never connected to: the one socket is the first hop's.
        EXPECT_EQ(online->opened_sockets(), 1u) << row.reason;
    }
    EXPECT_EQ(service_->hit_count("pelmark.app", "/apps/zuno"), 0u);
}

TEST_F(LoopbackClient, FollowsTheArchiveAndFileHostRedirects) {
    // The two chains use 307 and 301, next to the 302 of the other tests, and each one crosses
    // from one allowed host to another.
    service_->route("coverartarchive.org", "/release/x/front",
                    {redirect_to("https://ia801.archive.org/x/front.jpg", 307)});
    service_->route("ia801.archive.org", "/x/front.jpg", {reply(200, "jpeg")});
    service_->route("commons.wikimedia.org", "/wiki/Special:FilePath/a.jpg",
                    {redirect_to("https://upload.wikimedia.org/a.jpg", 301)});
    service_->route("upload.wikimedia.org", "/a.jpg", {reply(200, "png")});
    auto online = client();
    auto cover = get(*online, "https://coverartarchive.org/release/x/front");
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(cover->body, "jpeg");
    auto photo = get(*online, "https://commons.wikimedia.org/wiki/Special:FilePath/a.jpg");
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->body, "png");
}

TEST_F(LoopbackClient, StopsAtTheNextHopOnceSwitchedOff) {
    service_->route("musicbrainz.org", "/s1", {redirect_to("https://musicbrainz.org/s2")});
    // The reply is held for three seconds of real time. That leaves the switcher room to see the
    // hit and turn the switch off before the redirect to /s3 arrives.
    service_->route(
        "musicbrainz.org", "/s2",
        {{{"status", 302},
          {"delay_ms", 3000},
          {"headers", json::array({json::array({"Location", "https://musicbrainz.org/s3"})})}}});
    service_->route("musicbrainz.org", "/s3", {reply(200, "late")});
    auto online = client();
    std::jthread switcher([&] {
        EXPECT_TRUE(zuno::testing::eventually(
            [&] { return service_->hit_count("musicbrainz.org", "/s2") == 1; }));
        on_->store(false);
    });
    // The switch goes off in the middle of an exchange, so the answer is failed. A call that finds
    // it off before sending anything answers disabled instead.
    EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/s1")), OnlineError::failed());
    EXPECT_EQ(service_->hit_count("musicbrainz.org", "/s3"), 0u);
}

TEST_F(LoopbackClient, BacksOffOnA429AndThenLeavesTheServiceAlone) {
    zuno::testing::ScopedRecordingSink sink;
    // One listed reply serves every attempt, so the service goes on answering 429 however often it
    // is asked.
    service_->route("musicbrainz.org", "/busy", {reply(429)});
    service_->route("lrclib.net", "/fine", {reply(200, "ok")});
    auto online = client();
    EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/busy")), OnlineError::rate_limited());
    EXPECT_EQ(service_->hit_count("musicbrainz.org", "/busy"), 4u) << "four attempts";
    // The list is compared whole, so it also shows that the client took no other sleep: three
    // waits, 7 s of virtual time, between four attempts.
    EXPECT_EQ(clock_->sleeps(), (std::vector<Duration>{1s, 2s, 4s})) << "1, 2 and 4 s apart";

    // Read straight after the first call gives up, so it stands for the moment the slow-down
    // began; the window below is measured from here.
    const Duration slowed_at = virtual_now();
    EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/busy")), OnlineError::rate_limited());
    EXPECT_EQ(service_->hit_count("musicbrainz.org", "/busy"), 4u) << "failed fast, unsent";
    EXPECT_TRUE(get(*online, "https://lrclib.net/fine").has_value()) << "other services go on";

    // The calls in between may have moved the virtual clock, so their time is taken off first.
    // This lands on 29.999 s after the slow-down began, and the next millisecond on exactly 30 s,
    // where the pause no longer holds.
    clock_->advance(30s - (virtual_now() - slowed_at) - 1ms);
    EXPECT_TRUE(is_service_paused(online->slowed_until(), "musicbrainz", *clock_));
    clock_->advance(1ms);
    EXPECT_FALSE(is_service_paused(online->slowed_until(), "musicbrainz", *clock_))
        << "30 s of slowing down";

    const auto records = sink->records();
    // One record for each wait before a new attempt. The fourth attempt is not followed by
    // another, and the later call that failed fast adds none.
    ASSERT_EQ(
        std::count_if(records.begin(), records.end(),
                      [](const auto& r) { return r.message == "online request will be retried"; }),
        3);
}

TEST_F(LoopbackClient, HonoursRetryAfterOrSlowsTheServiceDown) {
    // A whole number of seconds up to 30 is waited out and the request repeated. A longer one is
    // not repeated but becomes the slow-down window, at most an hour: 31 gives 31 s, 86400 gives
    // 3600 s. A value that is not such a number gives 300 s.
    const struct {
        std::string value;
        bool repeated;
        Duration wait;  // the retry's wait, or the slow-down window
        const char* reason;
    } cases[] = {
        {"0", true, 0s, "zero: repeated at once"},
        {" 7 ", true, 7s, "seven seconds, spaces trimmed"},
        {"31", false, 31s, "over 30 s: not repeated, slowed for as long"},
        {"86400", false, 3600s, "a day: slowed for an hour"},
        {"Wed, 21 Oct 2026 07:28:00 GMT", false, 300s, "a date"},
        // Sent as the byte 0xE9: the service writes header values in Latin-1.
        {"5\xc3\xa9", false, 300s, "a byte above 0x7F"},
    };
    for (const auto& row : cases) {
        // Replaced before the client is built, so that both share it; time and the list of sleeps
        // start afresh for each row.
        clock_ = std::make_shared<VirtualClock>();
        // Setting the route again also starts its replies and its hit count afresh: the rows share
        // one path, yet a later row still expects a count of 1.
        service_->route("lrclib.net", "/ra",
                        {reply(429, "", json::array({json::array({"Retry-After", row.value})})),
                         reply(200, "ok")});
        auto online = client();
        auto sent = get(*online, "https://lrclib.net/ra");
        EXPECT_EQ(sent.has_value(), row.repeated) << row.reason;
        if (row.repeated) {
            const auto sleeps = clock_->sleeps();
            // A wait of zero may leave no sleep in the list at all, so an empty list counts as 0
            // s.
            EXPECT_EQ(sleeps.empty() ? 0s : sleeps.back(), row.wait) << row.reason;
            continue;
        }
        EXPECT_EQ(service_->hit_count("lrclib.net", "/ra"), 1u) << row.reason;
        // Checks both sides of the window's end. For "31" the service is still paused at 30.999 s
        // and free at 31 s exactly.
        clock_->advance(row.wait - 1ms);
        EXPECT_TRUE(is_service_paused(online->slowed_until(), "lrclib", *clock_)) << row.reason;
        clock_->advance(1ms);
        EXPECT_FALSE(is_service_paused(online->slowed_until(), "lrclib", *clock_)) << row.reason;
    }
}

TEST_F(LoopbackClient, ARetryWaitHoldsBackOtherCallersOfTheService) {
    service_->route("lrclib.net", "/u",
                    {reply(503, "", json::array({json::array({"Retry-After", "5"})})), reply(200)});
    service_->route("lrclib.net", "/other", {reply(200, "other")});
    auto online = client();
    // A negative start makes the final check fail if the hook never runs; zero could be mistaken
    // for a real time.
    Duration other_sent_at{-1};
    bool first_sleep = true;
    // While the first call waits for its retry, a second caller of the same service starts.
    clock_->on_sleep([&] {
        // The inner call may sleep on the same clock and so enter this hook again. The exchange
        // clears the flag before the inner request starts, which keeps the hook from calling
        // itself without end.
        if (std::exchange(first_sleep, false)) {
            EXPECT_TRUE(get(*online, "https://lrclib.net/other").has_value());
            other_sent_at = virtual_now();
        }
    });
    EXPECT_TRUE(get(*online, "https://lrclib.net/u").has_value());
    EXPECT_GE(other_sent_at, 5s) << "held back until the retry's turn";
}

TEST_F(LoopbackClient, TheUpdateClientGivesUpAfterThreeAttempts) {
    service_->route("pelmark.app", "/apps/zuno/updates/latest.json", {reply(429)});
    auto update = client(update_client_config("Zuno/test"));
    EXPECT_EQ(error_of(get(*update, "https://pelmark.app/apps/zuno/updates/latest.json")),
              OnlineError::rate_limited());
    // Three attempts here against the online client's four: the limit comes from the client's
    // config, not from the status.
    EXPECT_EQ(service_->hit_count("pelmark.app", "/apps/zuno/updates/latest.json"), 3u);
    // An address the caller passes in is checked up front and names its reason. A redirect to a
    // host off the list, in contrast, ends as a plain failed.
    EXPECT_EQ(error_of(get(*update, "https://musicbrainz.org/")),
              OnlineError::url_rejected(UrlRefusal::HostNotAllowed));
}

TEST_F(LoopbackClient, AFailedConnectionFailsFastUntilItsWindowEnds) {
    // The two rows fail at different points, one on connecting and one in the TLS handshake, and
    // both count as unreachable.
    const struct {
        test_seam::LoopbackRoutes routes;
        const char* reason;
    } cases[] = {
        {routes({"musicbrainz.org"}), "a closed port (an unmapped host)"},
        {routes({}, {"musicbrainz.org"}), "a certificate of a CA the client does not trust"},
    };
    for (const auto& row : cases) {
        clock_ = std::make_shared<VirtualClock>();
        service_->route("musicbrainz.org", "/down", {reply(200, "up")});
        auto online = client(online_client_config("Zuno/test"), row.routes);
        EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/down")),
                  OnlineError::unreachable())
            << row.reason;
        EXPECT_TRUE(online->any_service_unreachable()) << row.reason;
        // Taken after the first failure, because that attempt may itself have opened sockets; only
        // growth from here on would show a new attempt.
        const std::uint64_t sockets = online->opened_sockets();
        // At 14.999 s the mark still holds and the call fails without a socket. At 15 s exactly
        // the mark no longer counts.
        clock_->advance(15s - 1ms);
        EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/down")),
                  OnlineError::unreachable())
            << row.reason;
        EXPECT_EQ(online->opened_sockets(), sockets) << row.reason << ": no connection attempt";
        clock_->advance(1ms);
        EXPECT_FALSE(online->any_service_unreachable()) << row.reason;
        // The service does run behind the foreign port, so a count of zero shows that the request
        // was not sent over a connection whose certificate failed.
        EXPECT_EQ(service_->hit_count("musicbrainz.org", "/down"), 0u) << row.reason;
    }
}

TEST_F(LoopbackClient, MarksTheFirstServiceAndClearsTheMarkOnSuccess) {
    // The redirect target cannot be reached; the first address's service is the one marked.
    service_->route("musicbrainz.org", "/to-lrclib", {redirect_to("https://lrclib.net/x")});
    service_->route("musicbrainz.org", "/ok", {reply(200, "ok")});
    auto online = client(online_client_config("Zuno/test"), routes({"lrclib.net"}));
    EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/to-lrclib")),
              OnlineError::unreachable());
    // Compared with the earliest possible time, any stored mark is later, whether or not it has
    // run out. This asks if a mark exists, where any_service_unreachable asks if one still holds.
    const auto long_ago = MonotonicClock::TimePoint::min();
    EXPECT_TRUE(online->unreachable_until().holds_later("musicbrainz", long_ago));
    EXPECT_FALSE(online->unreachable_until().holds_later("lrclib", long_ago));
    // Without this step the next call would fail fast on the mark and could never succeed. After
    // 15 s the mark has run out but may still be stored, so only its absence below shows that the
    // success removed it.
    clock_->advance(15s);
    EXPECT_TRUE(get(*online, "https://musicbrainz.org/ok").has_value());
    EXPECT_FALSE(online->unreachable_until().holds_later("musicbrainz", long_ago))
        << "the success removed the mark";
}

TEST_F(LoopbackClient, SortsStatusesStallsAndBrokenBodies) {
    service_->route("musicbrainz.org", "/404", {reply(404, "missing")});
    service_->route("musicbrainz.org", "/500", {reply(500)});
    service_->route("musicbrainz.org", "/502", {reply(502)});
    service_->route("musicbrainz.org", "/stall",
                    {{{"status", 200}, {"body", "late"}, {"stall_ms", 5000}}});
    service_->route("musicbrainz.org", "/cut",
                    {{{"status", 200}, {"body_size", 4000}, {"close_after", 100}}});
    service_->route("musicbrainz.org", "/short",
                    {{{"status", 200}, {"body", "abc"}, {"content_length", 10}}});
    const struct {
        const char* path;
        OnlineError error;
        std::size_t hits;
        const char* reason;
    } cases[] = {
        {"/404", OnlineError::status(404), 1, "404 is a status, never retried"},
        {"/500", OnlineError::status(500), 1, "500 is not retried"},
        {"/502", OnlineError::status(502), 1, "502 is not retried"},
        {"/stall", OnlineError::timeout(), 1, "a stall runs out the whole-exchange budget"},
        {"/cut", OnlineError::failed(), 1, "a connection closed mid-body"},
        {"/short", OnlineError::failed(), 1, "a stated length the body never reaches"},
    };
    OnlineClientConfig config = online_client_config("Zuno/test");
    // Real time, not virtual: the service's five-second stall has to outlast this, and the test
    // waits it out.
    config.request_timeout = 500ms;
    // A timeout is normally tried again, so without this the stalled path would be hit more than
    // once.
    config.max_retries = 0;
    auto online = client(config);
    for (const auto& row : cases) {
        EXPECT_EQ(error_of(get(*online, std::string("https://musicbrainz.org") + row.path)),
                  row.error)
            << row.reason;
        EXPECT_EQ(service_->hit_count("musicbrainz.org", row.path), row.hits) << row.reason;
    }
    // A status, a stall or a cut body comes after the connection is made, so none of them may
    // leave an unreachable mark that would block the service's next calls.
    EXPECT_FALSE(online->any_service_unreachable()) << "the connections were established";
}

TEST_F(LoopbackClient, ARequestsOwnTimeoutSpansItsHopsAndBody) {
    // A long download sets its own budget (the update's is half an hour); here it is short,
    // and two slow hops and a stalled body share it.
    service_->route(
        "pelmark.app", "/hop",
        {{{"status", 302},
          {"delay_ms", 200},
          {"headers", json::array({json::array({"Location", "https://pelmark.app/file"})})}}});
    // The service sends 1000 of 3000 bytes and then stalls for 5 s. The first hop has already used
    // 200 ms of the 600, so the budget runs out during the stall.
    service_->route(
        "pelmark.app", "/file",
        {{{"status", 200}, {"body_size", 3000}, {"stall_after", 1000}, {"stall_ms", 5000}}});
    OnlineClientConfig config = update_client_config("Zuno/test");
    // With a retry the exchange would start over and the progress total with it; a single attempt
    // keeps the last total at the 1000 bytes checked below.
    config.max_retries = 0;
    auto update = client(config);
    std::uint64_t received = 0;
    OnlineRequest request{.url = "https://pelmark.app/hop",
                          .timeout = 600ms,
                          .max_bytes = 1 << 20,
                          .accept = std::nullopt};
    auto sent =
        send_online_request(*update, request, [&](std::uint64_t total) { received = total; });
    // Under the client's 10 s the stall (5 s) would end and the body arrive whole.
    EXPECT_EQ(error_of(sent), OnlineError::timeout());
    EXPECT_EQ(received, 1000u) << "progress saw the body's first part";
}

TEST_F(LoopbackClient, KeepsBodiesWithinTheCallersLimit) {
    service_->route("lrclib.net", "/exact", {{{"status", 200}, {"body_size", 1000}}});
    service_->route("lrclib.net", "/over", {{{"status", 200}, {"body_size", 1001}}});
    service_->route("lrclib.net", "/stated",
                    {{{"status", 200}, {"body", "small"}, {"content_length", 1000000}}});
    // A chunked body states no length, so the limit can only be applied while reading: the first
    // 600 bytes fit within 1000, the second 600 would make 1200.
    service_->route("lrclib.net", "/chunked", {{{"status", 200}, {"chunks", {600, 600}}}});
    const struct {
        const char* path;
        std::optional<std::size_t> size;  // nullopt: TooLarge with the limit
        const char* reason;
    } cases[] = {
        {"/exact", 1000, "exactly the limit passes"},
        {"/over", std::nullopt, "one byte more"},
        {"/stated", std::nullopt, "a stated length over the limit, nothing read"},
        {"/chunked", std::nullopt, "a chunked body crossing the limit"},
    };
    auto online = client();
    for (const auto& row : cases) {
        std::vector<std::uint64_t> totals;
        auto sent = get(*online, std::string("https://lrclib.net") + row.path, 1000,
                        [&](std::uint64_t total) { totals.push_back(total); });
        if (row.size) {
            ASSERT_TRUE(sent.has_value()) << row.reason;
            EXPECT_EQ(sent->body.size(), *row.size) << row.reason;
            EXPECT_EQ(totals.back(), *row.size) << row.reason;
        } else {
            EXPECT_EQ(error_of(sent), OnlineError::too_large(1000)) << row.reason;
            // Holds for the refused bodies too: the totals reported before the refusal must not
            // pass the limit, so a caller never sees progress beyond what it allowed.
            for (const std::uint64_t total : totals) {
                EXPECT_LE(total, 1000u) << row.reason;
            }
        }
        // The stated length of 1000000 is enough to refuse the response, although the body has
        // only five bytes, so progress is not called at all.
        if (std::string_view(row.path) == "/stated") {
            EXPECT_TRUE(totals.empty()) << row.reason;
        }
    }
}

TEST_F(LoopbackClient, ProgressGrowsAndStartsAgainOnARetry) {
    // The first reply stalls after 1500 bytes until the 500 ms timeout, which is retried. The
    // second sends 100, 200 and 300 bytes, so the totals can run 1500, 100, 300, 600.
    service_->route(
        "lrclib.net", "/again",
        {{{"status", 200}, {"body_size", 3000}, {"stall_after", 1500}, {"stall_ms", 5000}},
         {{"status", 200}, {"chunks", {100, 200, 300}}}});
    OnlineClientConfig config = online_client_config("Zuno/test");
    config.request_timeout = 500ms;
    auto online = client(config);
    std::vector<std::uint64_t> totals;
    auto sent = get(*online, "https://lrclib.net/again", kDefaultMaxBytes,
                    [&](std::uint64_t total) { totals.push_back(total); });
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->body.size(), 600u);
    ASSERT_GE(totals.size(), 2u);
    EXPECT_EQ(totals.back(), 600u);
    // Finds the last total before the first fall, such as 1500 before 100. Chunks may arrive
    // joined or split, so the test looks for the shape of the list and not for exact values.
    const auto drop =
        std::adjacent_find(totals.begin(), totals.end(), [](auto a, auto b) { return b < a; });
    ASSERT_NE(drop, totals.end()) << "the retry starts from its first chunk";
    // Both parts must be in order, which allows exactly one fall, the one at the retry. drop + 1
    // is a valid element because adjacent_find found a pair.
    EXPECT_TRUE(std::is_sorted(totals.begin(), drop + 1));
    EXPECT_TRUE(std::is_sorted(drop + 1, totals.end()));
}

TEST_F(LoopbackClient, KeepsContentTypesWithinTheirRule) {
    const struct {
        std::string value;
        // Empty text and no value are different results: an empty header is kept as "", while one
        // with a byte outside ASCII is dropped whole and not cut at that byte.
        std::optional<std::string> kept;
        const char* reason;
    } cases[] = {
        {std::string(250, 'a'), std::string(200, 'a'), "cut to 200 characters"},
        {"text/plain; charset=\xc3\xa9", std::nullopt, "a byte of 0x80 or above (0xE9): none"},
        {"", "", "empty stays empty"},
    };
    auto online = client();
    for (const auto& row : cases) {
        service_->route("lrclib.net", "/type",
                        {reply(200, "x", json::array({json::array({"Content-Type", row.value})}))});
        auto sent = get(*online, "https://lrclib.net/type");
        ASSERT_TRUE(sent.has_value()) << row.reason;
        EXPECT_EQ(sent->content_type, row.kept) << row.reason;
    }
}

TEST_F(LoopbackClient, RefusesAnAcceptThatIsNotAHeaderValue) {
    service_->route("lrclib.net", "/accept", {reply(200, "x")});
    auto online = client();
    // The line break would end the Accept header and begin a second one. The value is refused
    // before anything is sent, which the zero hit count shows.
    OnlineRequest request{.url = "https://lrclib.net/accept",
                          .timeout = std::nullopt,
                          .max_bytes = kDefaultMaxBytes,
                          .accept = "application/json\r\nX-Injected: 1"};
    EXPECT_EQ(error_of(send_online_request(*online, request, {})), OnlineError::failed());
    EXPECT_EQ(service_->hit_count("lrclib.net", "/accept"), 0u);
    // The same request passes once only this value changes, so the refusal above was due to the
    // header and not to the address or the route.
    request.accept = "application/json";
    EXPECT_TRUE(send_online_request(*online, request, {}).has_value());
}

TEST_F(LoopbackClient, TheSwitchComesFirstAndAgainAfterTheTurn) {
    auto online = client();
    on_->store(false);
    // This address breaks both the scheme rule and the host rule, so any answer other than
    // disabled would mean the address was checked first.
    EXPECT_EQ(error_of(get(*online, "http://not-even-allowed.example/")), OnlineError::disabled())
        << "before any address check";
    EXPECT_EQ(online->opened_sockets(), 0u);

    on_->store(true);
    service_->route("musicbrainz.org", "/turn", {reply(200, "x")});
    // Uses up the service's turn, so the next call has to sleep. Without that sleep the hook would
    // not run and the switch would stay on.
    ASSERT_TRUE(get(*online, "https://musicbrainz.org/turn").has_value());
    // The next call waits a second for its turn; the switch goes off meanwhile.
    clock_->on_sleep([&] { on_->store(false); });
    EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/turn")), OnlineError::disabled());
    EXPECT_EQ(service_->hit_count("musicbrainz.org", "/turn"), 1u);
}

TEST_F(LoopbackClient, AStoppedCallEndsWithoutAPauseMark) {
    service_->route("lrclib.net", "/slow", {{{"status", 200}, {"body", "x"}, {"delay_ms", 5000}}});
    auto online = client();
    std::stop_source stop;
    // Waits until the service has the request, so the stop falls into an exchange under way and
    // not before it; the five-second delay keeps the exchange open meanwhile.
    std::jthread stopper([&] {
        EXPECT_TRUE(zuno::testing::eventually(
            [&] { return service_->hit_count("lrclib.net", "/slow") == 1; }));
        stop.request_stop();
    });
    OnlineRequest request{.url = "https://lrclib.net/slow",
                          .timeout = std::nullopt,
                          .max_bytes = kDefaultMaxBytes,
                          .accept = std::nullopt};
    auto sent = send_online_request(*online, request, {}, stop.get_token());
    ASSERT_FALSE(sent.has_value());
    EXPECT_TRUE(std::holds_alternative<RequestStopped>(sent.error()));
    // A stop says nothing about the service's health, so it must not hold back later calls as a
    // lost connection or a 429 would.
    EXPECT_FALSE(online->any_service_unreachable());
    EXPECT_FALSE(is_service_paused(online->slowed_until(), "lrclib", *clock_));
}

TEST_F(LoopbackClient, HonoursTheEnvironmentsProxyAndItsExceptions) {
    service_->route("musicbrainz.org", "/proxied", {reply(200, "direct")});
    // Declared outside both blocks so that the port stays closed to others for the second client
    // too; there it shows that the proxy was passed by.
    const ClosedPort proxy;
    const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
    ::setenv("https_proxy", proxy_url.c_str(), 1);
    {
        auto online = client();
        EXPECT_EQ(error_of(get(*online, "https://musicbrainz.org/proxied")),
                  OnlineError::unreachable())
            << "the proxy cannot be reached";
    }
    ::setenv("no_proxy", "musicbrainz.org", 1);
    {
        // The first client holds an unreachable mark for this service and the virtual clock has
        // not moved, so reusing it would fail fast whatever no_proxy says.
        auto online = client();
        auto sent = get(*online, "https://musicbrainz.org/proxied");
        ASSERT_TRUE(sent.has_value()) << "no_proxy covers the host: it goes direct";
        EXPECT_EQ(sent->body, "direct");
    }
    ::unsetenv("https_proxy");
    ::unsetenv("no_proxy");
}

TEST_F(LoopbackClient, ReusesAWarmConnection) {
    service_->route("lrclib.net", "/warm", {reply(200, "x")});
    auto online = client();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(get(*online, "https://lrclib.net/warm").has_value());
    }
    // Five calls share one connection, so neither count may grow after the first call.
    EXPECT_EQ(online->new_connections(), 1u);
    EXPECT_EQ(online->opened_sockets(), 1u);
}

}  // namespace
}  // namespace zuno::online
