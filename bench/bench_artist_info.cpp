// Artist information on a copy of the 100,000-track library (its 8,000 artists, every fourth
// of them with accepted track matches and half of those with a stored profile), through the
// headless host: artist_info_get cycling over the artists (goal p95 <= 5 ms); the id choice
// alone, and beside it the first statement it was written as, each printed with its query
// plan; and artist_info_fetch with force from a warm response cache against the loopback wiki
// services, the cover folder removed before each call so that the photo is decoded and stored
// every time (goal p95 <= 80 ms). p50/p95/p99 in milliseconds with the load average.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "covers/picture_fixtures.hpp"
#include "percentiles.hpp"
#include "zuno/core/commands/online/artist_info_commands.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/store/artist_info.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/plain_match_choices.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

using namespace zuno;
using nlohmann::json;
namespace ipc = zuno::core::ipc;

zuno::testing::LoopbackHttpsService& service() {
    // The proxy variables are removed from the whole process before the service starts, so that a
    // proxy set in the shell cannot come between the client and the loopback address. The first
    // call comes from the library's constructor, so this static is finished earlier and destroyed
    // later than the library whose client uses it.
    static zuno::testing::LoopbackHttpsService running = [] {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        return zuno::testing::LoopbackHttpsService(ZUNO_SOURCE_DIR_PATH);
    }();
    return running;
}

// One scripted answer in the form the loopback service is given: the body is JSON written out as a
// string, not a nested object.
json ok(const json& body) {
    return {{"status", 200}, {"body", body.dump()}, {"headers", json::array()}};
}

// Standard base64 with padding, needed because a scripted answer is JSON and cannot hold a photo's
// raw bytes as text.
std::string base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    // Holds the number of waiting bits less 6, so a digit is due whenever it is zero or more. The
    // byte 'M' (77) raises it to 2, gives 77 >> 2 = 19, 'T', and leaves it at -4.
    int bits = -6;
    // Reading as unsigned char keeps bytes from 0x80 up from turning negative. Old high bits
    // shifted out of value are harmless: only the latest few are still needed, and unsigned
    // overflow is defined.
    for (unsigned char c : bytes) {
        value = (value << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(kDigits[(value >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    // True when 2 or 4 bits are left over. For the single byte 'M' the last two bits, padded with
    // zeros, give 16, 'Q', and the padding makes it "TQ==". After a multiple of three bytes the
    // counter is back at -6 and there is no tail.
    if (bits > -6) {
        out.push_back(kDigits[((value << 8) >> (bits + 8)) & 0x3F]);
    }
    while (out.size() % 4 != 0) {
        out.push_back('=');
    }
    return out;
}

// The path and query of a request, used as a route's key. It is built with the online library's
// own URL function, so that escaping and parameter order match what that function produces for a
// real request.
std::string path_of(const std::string& base, const std::vector<std::string>& segments,
                    const std::vector<online::QueryPair>& query = {}) {
    const auto request = online::check_online_url(base, segments, query);
    return request->url.substr(request->url.find('/', 8));
}

// A made-up id for artist `n`.
std::string mbid_of(std::int64_t n) {
    // Must give the same text as the printf calls in the setup SQL, because the id stored there
    // decides which path is requested. Artist 255 becomes 000000ff-0000-4000-8000-0000000000ff, 36
    // characters, which the buffer holds with its terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-0000-4000-8000-%012llx",
                  static_cast<unsigned long long>(n), static_cast<unsigned long long>(n));
    return text;
}

// A complete headless application over its own copy of the library, shared by the benchmarks
// below. The store serves the commands, while sql is a second connection to the same file for
// plain statements. The folder is declared first so that it is removed last.
struct ArtistInfoLibrary {
    zuno::testing::TempFolder folder{"zuno-bench-artist-info"};
    store::Store store;
    std::shared_ptr<ipc::AppState> state;
    ipc::HeadlessHost host;
    std::unique_ptr<zuno::testing::SqlFile> sql;
    std::vector<std::int64_t> artists;
    // Up to 100 artists, lowest ids first, that lead a track and have an id divisible by 4. Those
    // are the ones given matches, so an id can be chosen for each of them.
    std::vector<std::int64_t> matched;
    std::filesystem::path covers;

    ArtistInfoLibrary() {
        const auto path = folder.path() / "library.db";
        std::filesystem::copy_file(zuno::testing::track_library_path(), path);
        {
            // The setup connection lives only in this block: the rows are committed and the
            // connection is gone before the store opens the file.
            zuno::testing::SqlFile setup(path);
            setup.exec("BEGIN");
            // Every fourth artist: an accepted match on each track it leads.
            setup.exec(
                "INSERT OR IGNORE INTO online_matches (entity, local_id, mbid, confidence, status, "
                "artist_mbid) SELECT 'track', ta.track_id, 'rec-' || ta.track_id, 0.9, "
                "'confirmed', printf('%08x-0000-4000-8000-%012x', ta.artist_id, ta.artist_id) "
                "FROM track_artists ta WHERE ta.role = 'main' AND ta.position = 0 AND "
                "ta.artist_id % 4 = 0");
            // Every eighth artist is also a fourth one, so profiles fall on artists that can have
            // matches: 8 gets a profile, 4 does not. The id is formed exactly as in the matches
            // above, so the two agree for the same artist.
            setup.exec(
                "INSERT OR REPLACE INTO artist_profile (artist_id, mbid, mb_name, wikidata, bio, "
                "bio_lang, "
                "bio_title, fetched_at) SELECT id, printf('%08x-0000-4000-8000-%012x', id, id), "
                "name, 'Q' || id, 'A biography of some length.', 'en', name, 1 FROM artists "
                "WHERE id % 8 = 0");
            setup.exec("COMMIT");
            for (const auto& row : setup.rows("SELECT id FROM artists ORDER BY id")) {
                artists.push_back(std::stoll(row));
            }
            for (const auto& row : setup.rows(
                     "SELECT DISTINCT ta.artist_id FROM track_artists ta WHERE ta.role = 'main' "
                     "AND ta.position = 0 AND ta.artist_id % 4 = 0 ORDER BY 1 LIMIT 100")) {
                matched.push_back(std::stoll(row));
            }
        }
        auto opened = store::open_store(path);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store = opened->store;
        sql = std::make_unique<zuno::testing::SqlFile>(path);
        state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(store);
        domain::Settings settings;
        settings.online.enabled = true;
        settings.online.artist_info = true;
        state->settings = std::make_shared<core::SettingsService>(store, settings);
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->local = folder.path() / "local";
        folders->covers = folders->local / "covers";
        covers = folders->covers;
        state->folders = folders;
        state->covers = std::make_shared<core::covers::Covers>(folders);
        // One atomic flag is shared by the online context and the client, so both see the same
        // switch. It starts as true, since the fetch benchmark needs requests to go through.
        auto gate = std::make_shared<std::atomic<bool>>(true);
        state->online = std::make_shared<core::online::OnlineContext>(
            gate, store, state->settings, state->safe_mode, client(gate));
        // The state is filled in completely before the host receives it and before the commands
        // that work on it are registered.
        host.app().states().manage(state);
        ipc::register_artist_info_commands(host.router(), host.runtime().blocking());
    }
    // The order matters: the runtime is stopped first, with up to five seconds to finish, so that
    // no command is still using the store when its pools are closed. The plain connection is
    // released in between, and the members and the folder follow after the body.
    ~ArtistInfoLibrary() {
        host.runtime().shutdown(std::chrono::seconds(5));
        sql.reset();
        store::close_store_pools(store);
    }

    std::shared_ptr<online::OnlineClient> client(std::shared_ptr<std::atomic<bool>> gate) {
        online::OnlineClientConfig config = online::online_client_config("Zuno/bench");
        for (online::OnlineService& entry : config.services) {
            // Without a waiting interval, requests to the same service are not spaced out, which
            // would otherwise dominate the time to warm 100 artists.
            entry.interval = std::chrono::seconds(0);
            entry.burst = 1;
        }
        online::test_seam::LoopbackRoutes routes{.ca_file = service().ca_file(), .ports = {}};
        // Every host that route_artist uses has to be listed here, so that its requests go to the
        // loopback port. The real names stay in the URLs, and the service's CA file lets the
        // client verify its certificate.
        for (const char* host :
             {"musicbrainz.org", "www.wikidata.org", "en.wikipedia.org", "commons.wikimedia.org"}) {
            routes.ports[host] = service().port();
        }
        // Answers are cached through the library's own store. This cache is what lets the forced
        // fetches go on working after the routes have been cleared.
        return *online::test_seam::build_loopback_client(
            config, gate, routes, nullptr,
            online::OnlineClientStorage{core::online::make_store_response_cache(store), nullptr});
    }

    // Every answer of one artist's lookup, its photo the given bytes.
    void route_artist(std::int64_t artist, const std::string& photo) {
        // The answers form a chain in which each one names the next: the artist id leads to the
        // item, the item to the page title and the image file, and the file to its licence and
        // bytes. For artist 12 these are "Q12", "Artist 12" and "Artist 12.jpg". A name changed in
        // one answer must also change in the path of the next route.
        const auto endpoints = online::service_endpoints();
        const std::string id = mbid_of(artist);
        const std::string item = "Q" + std::to_string(artist);
        const std::string name = "Artist " + std::to_string(artist);
        const std::string file = "Artist " + std::to_string(artist) + ".jpg";
        service().route(
            "musicbrainz.org",
            path_of(endpoints.musicbrainz, {"ws", "2", "artist", id},
                    {{"inc", "url-rels"}, {"fmt", "json"}}),
            json::array(
                {ok({{"id", id},
                     {"name", name},
                     {"relations",
                      json::array({{{"type", "wikidata"},
                                    {"url", {{"resource", "https://x/wiki/" + item}}}}})}})}));
        service().route(
            "www.wikidata.org",
            path_of(endpoints.wikidata, {"w", "api.php"},
                    {{"action", "wbgetentities"},
                     {"ids", item},
                     {"props", "sitelinks"},
                     {"sitefilter", "enwiki"},
                     {"format", "json"}}),
            json::array(
                {ok({{"entities", {{item, {{"sitelinks", {{"enwiki", {{"title", name}}}}}}}}}})}));
        service().route(
            "en.wikipedia.org",
            path_of("https://en.wikipedia.org", {"api", "rest_v1", "page", "summary", name}),
            json::array({ok(
                {{"type", "standard"}, {"title", name}, {"extract", std::string(2'000, 'b')}})}));
        // Same host and path as the sitelinks request above; only the query tells the two apart,
        // which is why path_of keeps the query in the key.
        service().route(
            "www.wikidata.org",
            path_of(endpoints.wikidata, {"w", "api.php"},
                    {{"action", "wbgetclaims"},
                     {"entity", item},
                     {"property", "P18"},
                     {"format", "json"}}),
            json::array(
                {ok({{"claims",
                      {{"P18",
                        json::array({{{"rank", "normal"},
                                      {"mainsnak", {{"datavalue", {{"value", file}}}}}}})}}}})}));
        // With formatversion 2 the pages come as an array, not as an object keyed by page id, and
        // the answer below has that shape.
        service().route(
            "commons.wikimedia.org",
            path_of(endpoints.commons, {"w", "api.php"},
                    {{"action", "query"},
                     {"titles", "File:" + file},
                     {"prop", "imageinfo"},
                     {"iiprop", "extmetadata"},
                     {"iiextmetadatafilter", "Artist|LicenseShortName"},
                     {"format", "json"},
                     {"formatversion", "2"}}),
            json::array(
                {ok({{"query",
                      {{"pages",
                        json::array(
                            {{{"imageinfo",
                               json::array(
                                   {{{"extmetadata",
                                      {{"LicenseShortName", {{"value", "CC BY-SA 4.0"}}},
                                       {"Artist", {{"value", "<a>Someone</a>"}}}}}}})}}})}}}})}));
        // The photo is the one answer that is not JSON, so its bytes travel as base64 under a
        // different key and ok() is not used.
        service().route(
            "commons.wikimedia.org",
            path_of(endpoints.commons, {"wiki", "Special:FilePath", file}, {{"width", "640"}}),
            json::array(
                {{{"status", 200}, {"body_base64", base64(photo)}, {"headers", json::array()}}}));
    }
};

// Built by the first benchmark that asks for it, before that benchmark's loop starts. Changes a
// benchmark makes to the store or the cover folder remain for those that run after it.
ArtistInfoLibrary& library() {
    static ArtistInfoLibrary made;
    return made;
}

void BM_ArtistInfoGet(benchmark::State& state) {
    auto& lib = library();
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        // Steps through the list 7 at a time, so neighbouring calls do not ask for neighbouring
        // rows. 7 shares no factor with 8,000, so the 4,000 iterations ask for 4,000 different
        // artists.
        const auto id = lib.artists[(next++ * 7) % lib.artists.size()];
        times.time([&] {
            auto outcome = lib.host.invoke("artist_info_get", json{{"artistId", id}});
            if (!outcome.resolved()) {
                state.SkipWithError(outcome.json.c_str());
            }
        });
    }
    times.report(state);
    state.counters["artists"] = static_cast<double>(lib.artists.size());
}
BENCHMARK(BM_ArtistInfoGet)->Unit(benchmark::kMillisecond)->Iterations(4'000);

// The statement with the artist's id written in.
std::string with_artist(std::string_view statement, std::int64_t artist) {
    // Plain text is needed because SqlFile is given only a statement, with no values to bind. The
    // search resumes at the inserted digits, which cannot contain "?1", so the loop ends. The
    // statement must not use ?10 or higher, as its first two characters would match too.
    std::string sql(statement);
    const std::string id = std::to_string(artist);
    for (auto at = sql.find("?1"); at != std::string::npos; at = sql.find("?1", at)) {
        sql.replace(at, 2, id);
    }
    return sql;
}

void print_plan(ArtistInfoLibrary& lib, const char* name, std::string_view statement) {
    std::printf("%s plan:\n", name);
    // Each line: id|parent|unused|detail.
    for (const auto& line :
         lib.sql->rows("EXPLAIN QUERY PLAN " + with_artist(statement, lib.matched.front()))) {
        std::printf("  %s\n", line.c_str());
    }
}

void BM_ChooseArtistMbid(benchmark::State& state) {
    auto& lib = library();
    // The framework may call a benchmark function more than once, for instance for repetitions;
    // the static flag keeps the plan to one printing, ahead of the timed loop.
    static bool printed = false;
    if (!printed) {
        printed = true;
        print_plan(lib, "choose_artist_mbid", store::artist_info::kChooseArtistMbidSql);
    }
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        // Only matched artists are used, because for the others finding no id would be a correct
        // answer and could not be told from a failure.
        const auto id = lib.matched[next++ % lib.matched.size()];
        times.time([&] {
            auto chosen = store::artist_info::choose_artist_mbid(lib.store, id);
            // The first test catches a failed read, the second a read that succeeded without
            // finding an id.
            if (!chosen || !*chosen) {
                state.SkipWithError("no id chosen");
            }
        });
    }
    times.report(state);
}
BENCHMARK(BM_ChooseArtistMbid)->Unit(benchmark::kMillisecond)->Iterations(4'000);

// The id choice as first written, which starts from every accepted match of the library:
// timed beside the store's statement, on the same artists, through a plain connection.
void BM_ChooseArtistMbidFirstStatement(benchmark::State& state) {
    auto& lib = library();
    static bool printed = false;
    if (!printed) {
        printed = true;
        print_plan(lib, "the first statement", zuno::testing::kPlainArtistMbidSql);
    }
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        // The text is put together before the clock starts, so the copying and replacing do not
        // count against this statement.
        const auto sql = with_artist(zuno::testing::kPlainArtistMbidSql,
                                     lib.matched[next++ % lib.matched.size()]);
        times.time([&] {
            if (lib.sql->rows(sql).empty()) {
                state.SkipWithError("no id chosen");
            }
        });
    }
    times.report(state);
}
BENCHMARK(BM_ChooseArtistMbidFirstStatement)->Unit(benchmark::kMillisecond)->Iterations(300);

// Runs in three stages that depend on their order: fetch every matched artist once to fill the
// response cache, take the routes away, then time the same fetches. Force is set in both loops, so
// that the timed calls send the same requests as the warming ones.
void BM_ArtistInfoFetchForcedWarmCache(benchmark::State& state) {
    auto& lib = library();
    const core::covers::testing::PictureMaker pictures;
    // One picture serves all artists, so each timed call decodes the same number of bytes. Its 640
    // pixels agree with the width in the photo's route.
    const std::string photo = pictures.make("photo.jpg", "testsrc2=s=640x640", "-q:v 3");
    // Covers the whole list, because the timed loop cycles over it and an artist left out would
    // find neither a cached answer nor a route.
    for (const auto id : lib.matched) {
        lib.route_artist(id, photo);
        auto outcome =
            lib.host.invoke("artist_info_fetch", json{{"artistId", id}, {"force", true}});
        // The value is read only once the call is known to have resolved. A missing photo also
        // counts as a failure: such a call would skip the decoding and storing that this benchmark
        // is meant to include.
        if (!outcome.resolved() || outcome.value()["photo"].is_null()) {
            state.SkipWithError(("warming: " + outcome.json).c_str());
            return;
        }
    }
    service().clear();  // from here every answer must come from the cache
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        // With 100 matched artists the 300 iterations visit each one three times.
        const auto id = lib.matched[next++ % lib.matched.size()];
        // Stays outside the timed lambda, so the cost of deleting the folder is not measured.
        std::filesystem::remove_all(lib.covers);
        times.time([&] {
            auto outcome =
                lib.host.invoke("artist_info_fetch", json{{"artistId", id}, {"force", true}});
            if (!outcome.resolved() || outcome.value()["photo"].is_null()) {
                state.SkipWithError(outcome.json.c_str());
            }
        });
    }
    times.report(state);
    state.counters["photo_kib"] = static_cast<double>(photo.size()) / 1024.0;
}
BENCHMARK(BM_ArtistInfoFetchForcedWarmCache)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
