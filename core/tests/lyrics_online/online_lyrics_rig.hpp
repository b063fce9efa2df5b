/*
 * Runs lyrics commands end to end: a test sets up tracks and rows by SQL, routes replies on the
 * loopback service, invokes a command through the host's router and then reads tables and hit
 * counts back. The constructor registers the commands and fills the application state, settings
 * first, because the online context is built from them. Calls either block until answered or are
 * started and finished in two steps. The online switch, the clock and the injected fault are held
 * by shared pointers, so a test can change them after the client and the commands have been built.
 * The service outlives single tests and is cleared around each one.
 */
#pragma once
// The online lyrics commands through the headless host on the catalogue's real library.db, with
// the online state as the services stage builds it around a client routed to the loopback HTTPS
// service (shared by a suite, its hit counter the proof of "no request"), online lyrics switched
// on, the cache's wall clock set by the test, and the helpers of the lyrics tests.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "catalog/catalog_library.hpp"
#include "online/online_cache_rig.hpp"
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::lyrics_online {

using nlohmann::json;

inline constexpr const char* kLrclibHost = "lrclib.net";
// 24 x 60 x 60 x 1000 milliseconds.
inline constexpr std::int64_t kDayMs = 86'400'000;

// A record of the lyrics service as it would answer.
inline json lrclib_wire(std::int64_t id, const std::string& synced, const std::string& plain = "") {
    // A text that is not given is sent as an empty string, not left out, so a test that needs a
    // missing field has to erase it. The length of 215.5 seconds lies close to the 215'000 ms that
    // a track gets by default.
    json wire = {{"id", id},
                 {"trackName", "Song"},
                 {"artistName", "Artist"},
                 {"albumName", "Al"},
                 {"duration", 215.5},
                 {"instrumental", false},
                 {"plainLyrics", plain},
                 {"syncedLyrics", synced}};
    return wire;
}

inline json ok_reply(const json& body) {
    return online_testing::loopback_reply(200, body.dump());
}

class OnlineLyricsRig : public catalog::CatalogLibrary {
  protected:
    static void SetUpTestSuite() {
        // An HTTP client may take its proxy from these variables, and requests could then go to
        // that proxy instead of the loopback port. They are removed before any client exists.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        service_ = std::make_unique<zuno::testing::LoopbackHttpsService>();
    }
    static void TearDownTestSuite() { service_.reset(); }

    OnlineLyricsRig() {
        // The service is shared by the suite, so routes and counts of the test before have to go
        // first.
        service_->clear();
        ipc::LyricsCommandOptions options;
        // The job holds its own share of the pointer and looks at the function on each run, so a
        // fault set later still takes effect. The check is needed because calling an empty
        // std::function throws.
        options.in_candidate_job = [fault = fault_] {
            if (*fault) {
                (*fault)();
            }
        };
        ipc::register_lyrics_commands(host().router(), std::move(options));
        state_ = host().app().states().find<ipc::AppState>();
        domain::Settings settings;
        settings.online.enabled = true;
        settings.online.lyrics = true;
        // Has to come before the online context, which is handed this same settings object and so
        // sees later changes made by set_online.
        state_->settings = std::make_shared<SettingsService>(
            catalog().store, settings, ipc::events::make_app_event_sink(host().app()));
        state_->online = std::make_shared<online::OnlineContext>(
            gate_, catalog().store, state_->settings, state_->safe_mode, fresh_client());
    }
    ~OnlineLyricsRig() override {
        service_->clear();  // lets any held reply go before the host stops
        // Stops the runtime while the members of the fixture still exist, as they are destroyed
        // only after this body ends.
        host().runtime().shutdown(std::chrono::seconds(5));
    }

    // A new client over this database: no pacing, no retries, a 2 s time-out. Routed to the
    // service, or to `port` (a closed one, say) for the lyrics service's host.
    std::shared_ptr<zuno::online::OnlineClient> fresh_client(std::uint16_t port = 0) {
        auto config = zuno::online::online_client_config("Zuno/test");
        for (auto& service : config.services) {
            // Without an interval, tests that send several requests in a row do not have to wait
            // between them.
            service.interval = std::chrono::seconds(0);
        }
        // With no retries a request reaches the service at most once, which keeps the exact hit
        // counts meaningful even for replies such as 503.
        config.max_retries = 0;
        config.request_timeout = std::chrono::seconds(2);
        zuno::online::test_seam::LoopbackRoutes routes{.ca_file = service_->ca_file(), .ports = {}};
        // Zero can stand for "the shared service" because no server is reachable on port 0.
        routes.ports[kLrclibHost] = port == 0 ? service_->port() : port;
        // The gate, the store and the clock are the fixture's own, so a new client still finds
        // what an earlier one cached and follows the same moved time.
        auto built = zuno::online::test_seam::build_loopback_client(
            config, gate_, routes, nullptr,
            zuno::online::OnlineClientStorage{online::make_store_response_cache(catalog().store),
                                              clock_});
        // A function that returns a value cannot use ASSERT_TRUE, so a failed build is recorded
        // here and null is returned.
        EXPECT_TRUE(built.has_value());
        return built ? *built : nullptr;
    }
    // A loopback port where nothing listens: bound once, then closed.
    static std::uint16_t closed_port() {
        // The address leaves sin_port at zero, so the system picks a free port on bind, and
        // getsockname is needed to learn which one. If either call fails the result stays 0.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        std::uint16_t port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        ::close(fd);
        return port;
    }
    void use_client(std::shared_ptr<zuno::online::OnlineClient> client) {
        // Replaces the client in the existing context, so the settings and the rest of the context
        // stay as they are.
        state_->online->client = std::move(client);
    }
    void set_online(bool master, bool lyrics, bool safe_mode) {
        // Starts from a copy of the current settings, so everything but the two switches is kept.
        // Safe mode is not part of the settings and is stored separately.
        domain::Settings settings = *state_->settings->snapshot();
        settings.online.enabled = master;
        settings.online.lyrics = lyrics;
        state_->settings->replace(settings);
        state_->safe_mode->store(safe_mode);
    }

    // A track with a main artist, an album (by `album_artist`, the artist when empty) and a
    // length.
    std::int64_t track(const std::string& title, const std::string& artist = "Artist",
                       const std::string& album = "", std::int64_t duration_ms = 215'000,
                       const std::string& album_artist = "") {
        const auto id = library().add(zuno::testing::TrackSpec(title, artist));
        // Without an album the album artist is ignored. With one, the album belongs to
        // album_artist, else to the artist, else to "Unknown": an empty artist, "Al" and "Some
        // Band" give a track with no artist on an album by Some Band.
        if (!album.empty()) {
            const auto album_id = library().album(
                album, album_artist.empty() ? (artist.empty() ? "Unknown" : artist) : album_artist);
            sql().exec("UPDATE tracks SET album_id = " + std::to_string(album_id) +
                       " WHERE id = " + std::to_string(id));
        }
        sql().exec("UPDATE tracks SET duration_ms = " + std::to_string(duration_ms) +
                   " WHERE id = " + std::to_string(id));
        return id;
    }
    void store_row(std::int64_t id, const std::string& source, const std::string& kind,
                   const std::string& content) {
        // Writes straight to the table and past the commands, so a test can start from any source
        // and kind. The offset is always 0 and the fetch time 1.
        sql().exec(
            "INSERT INTO lyrics (track_id, source, kind, content, offset_ms, fetched_at) "
            "VALUES (" +
            std::to_string(id) + ", " + zuno::testing::sql_quote(source) + ", " +
            zuno::testing::sql_quote(kind) + ", " + zuno::testing::sql_quote(content) + ", 0, 1)");
    }
    void opt_out(std::int64_t id) {
        sql().exec("INSERT INTO lyrics_online_skip (track_id, set_at) VALUES (" +
                   std::to_string(id) + ", 5)");
    }
    bool opted_out(std::int64_t id) {
        return !sql()
                    .rows("SELECT 1 FROM lyrics_online_skip WHERE track_id = " + std::to_string(id))
                    .empty();
    }
    // "kind|content" of the track's row of `source`, or "none".
    std::string stored(std::int64_t id, const std::string& source) {
        const auto rows = sql().rows("SELECT kind || '|' || content FROM lyrics WHERE track_id = " +
                                     std::to_string(id) + " AND source = '" + source + "'");
        // A row's text always contains the bar between kind and content, so "none" cannot be
        // mistaken for one.
        return rows.empty() ? "none" : rows.front();
    }
    std::vector<std::string> all_rows() {
        return sql().rows(
            "SELECT track_id || '|' || source || '|' || kind || '|' || content FROM lyrics "
            "ORDER BY track_id, source");
    }
    std::vector<std::string> cache_keys() {
        // Sorted, so that tests can compare the whole list without depending on the order of
        // insertion.
        return sql().rows("SELECT key FROM online_cache ORDER BY key");
    }

    // Takes an array of replies. An array with a single reply also serves repeated requests for
    // the path.
    void route(const std::string& path, json replies) {
        service_->route(kLrclibHost, path, std::move(replies));
    }
    std::size_t hits(const std::string& path) { return service_->hit_count(kLrclibHost, path); }
    // Waits until the service has seen `count` hits of `path`.
    bool wait_for_hits(const std::string& path, std::size_t count) {
        // Compares with at least, so a further hit between two checks does not make the wait miss
        // its moment.
        return zuno::testing::eventually([&] { return hits(path) >= count; },
                                         std::chrono::seconds(30));
    }
    void release(const std::string& hold) { service_->release(hold); }

    // "code: message" of a refusal, or the answer's JSON text.
    std::string outcome_of(const std::string& command, const json& args) {
        const auto outcome = host().invoke(command, args, {}, std::chrono::seconds(30));
        if (!outcome.answered) {
            return "unanswered";
        }
        if (outcome.resolved()) {
            return outcome.json;
        }
        // A refusal that is not an object with a code is handed back as its raw text, so the
        // failing comparison shows what really came.
        const auto refused = json::parse(outcome.json, nullptr, false);
        if (!refused.is_object() || !refused.contains("code")) {
            return outcome.json;
        }
        return refused["code"].get<std::string>() + ": " + refused["message"].get<std::string>();
    }
    std::string fetch(std::int64_t id) {
        return outcome_of("lyrics_online_fetch", {{"trackId", id}});
    }

    // A call left running; its answer arrives on a pool thread.
    struct Pending {
        // Held by shared pointers because the callback keeps a copy of the whole struct, and the
        // call may be answered after the test has dropped its own.
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::string> text = std::make_shared<std::string>();
        std::shared_ptr<ipc::ReplyKind> kind = std::make_shared<ipc::ReplyKind>();
    };
    Pending start(const std::string& command, const json& args) {
        Pending pending;
        // The flag is set last on purpose: text and kind are plain values, and the atomic store
        // makes them visible to the thread that sees the flag. Setting it earlier would let finish
        // read them half written.
        host().router().invoke(
            {command, args, {}, [pending](ipc::ReplyKind kind, std::string text) {
                 *pending.text = std::move(text);
                 *pending.kind = kind;
                 *pending.done = true;
             }});
        return pending;
    }
    // The answer of a started call: its JSON text, or "code: message" of a refusal.
    std::string finish(const Pending& pending) {
        // Waits by running the host's main thread, for at most 30 seconds. The flag is read again
        // afterwards, since text and kind may be touched only once it is set.
        EXPECT_TRUE(host().main_thread().run_until([&] { return pending.done->load(); },
                                                   std::chrono::seconds(30)));
        if (!pending.done->load()) {
            return "unanswered";
        }
        if (*pending.kind == ipc::ReplyKind::Resolve) {
            return *pending.text;
        }
        const auto refused = json::parse(*pending.text, nullptr, false);
        return refused["code"].get<std::string>() + ": " + refused["message"].get<std::string>();
    }

    // Replaces the function inside the shared pointer, not the pointer, which is what lets the
    // registered commands see it. Nothing locks it, so call this only while no candidate job is
    // running. An empty function removes the fault.
    void fail_candidates_with(std::function<void()> fault) { *fault_ = std::move(fault); }
    online_testing::SetWallClock& wall_clock() { return *clock_; }
    online::OnlineContext& context() { return *state_->online; }
    static zuno::testing::LoopbackHttpsService& service() { return *service_; }

    static inline std::unique_ptr<zuno::testing::LoopbackHttpsService> service_;
    std::shared_ptr<std::function<void()>> fault_ = std::make_shared<std::function<void()>>();
    // Starts open, and is shared by the context and by each client made here.
    std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<online_testing::SetWallClock> clock_ =
        std::make_shared<online_testing::SetWallClock>();
    std::shared_ptr<ipc::AppState> state_;
};

}  // namespace zuno::core::lyrics_online
