// The album cover commands on a copy of the 100,000-track library, through the headless host,
// against the loopback HTTPS service with zero pacing: cover_options (local only, over many
// albums, with every fourth album's tracks matched online; beside it the release statement as
// first written, with its plan); cover_online_find of a release with 8 previews, cold (listing
// and previews fetched, decoded and stored each time) and warm (both from the cache);
// cover_online_apply of a 500-pixel JPEG whose cover is already stored. Goals, p95:
// cover_options <= 5 ms, the warm search <= 150 ms, the warm apply <= 60 ms; the cold search is
// reported. p50/p95/p99 in milliseconds with the load average.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "percentiles.hpp"
#include "zuno/core/catalog/catalog_store.hpp"
#include "zuno/core/commands/online/cover_online_commands.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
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

// Ties the database to the service: the constructor writes it on the release album's tracks, and
// route_archive builds the request paths from it.
constexpr const char* kRelease = "5e6f7a8b-9c0d-4e1f-a2b3-c4d5e6f7a8b9";
// Sets the number of images listed, of preview pictures made and of candidates a search must
// return. The 500-pixel picture takes this number as its file name, so the 8.jpg in route_archive
// has to follow any change.
constexpr int kPreviews = 8;

testing::LoopbackHttpsService& service() {
    static testing::LoopbackHttpsService running = [] {
        // The proxy variables are cleared before the service first starts, so that a proxy set in
        // the environment cannot draw off requests meant for the loopback address. This changes
        // the environment of the whole process.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        return testing::LoopbackHttpsService(ZUNO_SOURCE_DIR_PATH);
    }();
    return running;
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string base64_of(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Three bytes become one 24-bit number, which is cut into four 6-bit indexes: "Man" is
    // 0x4D616E, giving 19, 22, 5, 46 and so "TWFu". The test adds to i instead of subtracting from
    // the size, which would wrap around for inputs under two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char matter where char is signed: a byte of 0x80 or more would
        // otherwise extend its sign over the higher bits.
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kAlphabet[(n >> 18) & 63], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63],
                kAlphabet[n & 63]};
    }
    // After the loop zero, one or two bytes remain. One gives two characters and two pads ("M"
    // becomes "TQ=="), two give three characters and one pad ("Ma" becomes "TWE="), and none adds
    // nothing.
    if (i + 1 == bytes.size()) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kAlphabet[(n >> 18) & 63], kAlphabet[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out +=
            {kAlphabet[(n >> 18) & 63], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], '='};
    }
    return out;
}

json picture_reply(std::string_view bytes) {
    // JPEG bytes are not valid UTF-8 text, which a JSON string must be, so a picture travels as
    // base64 under body_b64. The listing is plain text and uses body instead.
    return {{"status", 200}, {"body_b64", base64_of(bytes)}, {"headers", json::array()}};
}

// The library copy with online covers on, one album carrying the release on its tracks, the
// archive's listing and pictures routed, and the cover commands on a headless host.
struct CoverLibrary {
    // Declared first and so destroyed last, after the host, the state and the connection that use
    // files inside it.
    testing::TempFolder folder{"zuno-bench-cover-online"};
    store::Store store;
    std::shared_ptr<ipc::AppState> state;
    ipc::HeadlessHost host;
    std::vector<std::int64_t> albums;
    std::int64_t release_album = 0;
    // A pointer, because the connection can be opened only once the copy exists and must be
    // dropped before the pools close.
    std::unique_ptr<testing::SqlFile> sql;

    CoverLibrary() {
        const auto path = folder.path() / "library.db";
        std::filesystem::copy_file(testing::track_library_path(), path);
        {
            // This setup connection lives in its own block, so it is gone before open_store opens
            // the same file.
            testing::SqlFile setup(path);
            for (const auto& row : setup.rows("SELECT id FROM albums ORDER BY id LIMIT 5000")) {
                albums.push_back(std::stoll(row));
            }
            // Takes the album in the middle of the list, index 2500 when all 5000 are found. For a
            // library without albums, at() throws here instead of reading past the end.
            release_album = albums.at(albums.size() / 2);
            setup.exec("UPDATE tracks SET mb_release_id = '" + std::string(kRelease) +
                       "' WHERE album_id = " + std::to_string(release_album));
            // A library after the online matching: every track of every fourth album has an
            // accepted match naming its release (the tagged release above still wins).
            setup.exec(
                "INSERT OR IGNORE INTO online_matches (entity, local_id, mbid, confidence, "
                "status, release_mbid) SELECT 'track', id, 'rec-' || id, 0.9, 'confirmed', "
                "printf('%08x-0000-4000-8000-%012x', album_id, album_id) FROM tracks WHERE "
                "album_id % 4 = 0");
        }
        auto opened = store::open_store(path);
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store = opened->store;
        sql = std::make_unique<testing::SqlFile>(path);
        state = std::make_shared<ipc::AppState>();
        state->store = std::make_shared<const store::Store>(store);
        // All folders lie under the temporary one, so covers stored by the commands never reach
        // the user's own. Only local is created here, not covers.
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->local = folder.path() / "local";
        folders->covers = folders->local / "covers";
        std::filesystem::create_directories(folders->local);
        state->folders = folders;
        state->covers = std::make_shared<core::covers::Covers>(folders);
        domain::Settings settings;
        settings.online.enabled = true;
        settings.online.covers = true;
        state->settings = std::make_shared<core::SettingsService>(store, settings);
        // One shared flag, open from the start, goes to both the online context and its client, so
        // the two see the same state.
        auto gate = std::make_shared<std::atomic<bool>>(true);
        // The client builds its response cache on the store member, so the store must be assigned
        // before this call. Building it also starts the loopback service, whose port and
        // certificate file it needs.
        state->online = std::make_shared<core::online::OnlineContext>(
            gate, store, state->settings, state->safe_mode, client(gate));
        host.app().states().manage(state);
        ipc::register_cover_online_commands(host.router(), host.runtime().blocking());
        route_archive();
    }
    ~CoverLibrary() {
        // Gives the host's work up to five seconds to end before the connection and the pools it
        // may use are closed. The members themselves are destroyed only after this body.
        host.runtime().shutdown(std::chrono::seconds(5));
        sql.reset();
        store::close_store_pools(store);
    }

    std::shared_ptr<online::OnlineClient> client(std::shared_ptr<std::atomic<bool>> gate) {
        online::OnlineClientConfig config = online::online_client_config("Zuno/bench");
        // Takes the waiting time out of every service's pacing, so that the cold search measures
        // work and not pauses between its requests.
        for (online::OnlineService& entry : config.services) {
            entry.interval = std::chrono::seconds(0);
            entry.burst = 1;
        }
        // The client is given the service's certificate file for its HTTPS connections, and the
        // archive's host name is mapped to the local port. The code under test can therefore keep
        // using the real host name.
        online::test_seam::LoopbackRoutes routes{.ca_file = service().ca_file(), .ports = {}};
        routes.ports["coverartarchive.org"] = service().port();
        return *online::test_seam::build_loopback_client(
            config, gate, routes, nullptr,
            online::OnlineClientStorage{core::online::make_store_response_cache(store), nullptr});
    }

    // Eight different 250-pixel previews and one 500-pixel picture, made with ffmpeg.
    void route_archive() {
        const auto pictures = folder.path() / "pictures";
        std::filesystem::create_directories(pictures);
        // One ffmpeg run makes all nine pictures: every input is listed first, then every output.
        // The inputs differ in hue by 40 degrees, so that no two previews are the same picture.
        // For i = 2 the input is testsrc2=s=250x250,hue=h=80; the last one, i = 8, is 500 pixels
        // wide.
        std::string command = "ffmpeg -nostdin -v error -y";
        for (int i = 0; i <= kPreviews; ++i) {
            const int side = i == kPreviews ? 500 : 250;
            command += " -f lavfi -i 'testsrc2=s=" + std::to_string(side) + "x" +
                       std::to_string(side) + ",hue=h=" + std::to_string(i * 40) + "'";
        }
        for (int i = 0; i <= kPreviews; ++i) {
            // Each output takes the input of its own number. The test source never ends by itself,
            // so -frames:v 1 stops it after one picture, and -update 1 writes to that one file
            // name instead of a numbered series.
            command += " -map " + std::to_string(i) + " -frames:v 1 -update 1 -q:v 3 '" +
                       (pictures / (std::to_string(i) + ".jpg")).string() + "'";
        }
        // The output is discarded, so the exit status is the only sign of failure. A machine
        // without ffmpeg ends up here too, and the library is not built.
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
            throw std::runtime_error("ffmpeg could not make the pictures");
        }
        // Lists images 1 to 8, of which only the first is marked as a front cover. These ids
        // return in the picture paths below and in the imageId of the apply benchmark.
        std::string listing = R"({"images":[)";
        for (int i = 1; i <= kPreviews; ++i) {
            listing += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) +
                       (i == 1 ? R"(,"front":true,"types":["Front"]})" : R"(,"types":["Other"]})");
        }
        listing += "]}";
        const std::string release_path = std::string("/release/") + kRelease;
        service().route(
            "coverartarchive.org", release_path,
            json::array({{{"status", 200}, {"body", listing}, {"headers", json::array()}}}));
        // Image ids count from 1 but the files from 0, so image 1 is served from 0.jpg and image 8
        // from 7.jpg.
        for (int i = 1; i <= kPreviews; ++i) {
            service().route(
                "coverartarchive.org", release_path + "/" + std::to_string(i) + "-250.jpg",
                json::array(
                    {picture_reply(read_bytes(pictures / (std::to_string(i - 1) + ".jpg")))}));
        }
        service().route("coverartarchive.org", release_path + "/1-500.jpg",
                        json::array({picture_reply(read_bytes(pictures / "8.jpg"))}));
    }

    // Forgets the cached listing and previews, and the stored pictures.
    void forget_cache() {
        // A short-lived connection of its own, which hides the member of the same name inside this
        // function.
        testing::SqlFile sql(folder.path() / "library.db");
        sql.exec("DELETE FROM online_cache");
        // Does nothing when the folder is not there yet, so this may also run before any cover was
        // stored.
        std::filesystem::remove_all(state->folders->covers);
    }
};

CoverLibrary& library() {
    // Shared by all benchmarks here, which makes the cache and the stored covers common state. The
    // warm benchmarks therefore prepare what they need themselves and do not rely on the order of
    // the runs.
    static CoverLibrary made;
    return made;
}

void expect_resolved(benchmark::State& state, const ipc::InvokeOutcome& outcome) {
    if (!outcome.resolved()) {
        // Marks the run as failed with the reply's text, but does not leave the caller: the rest
        // of the current iteration still runs.
        state.SkipWithError(outcome.json.c_str());
    }
}

void BM_CoverOptions(benchmark::State& state) {
    auto& lib = library();
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        // Steps through the list in jumps rather than in id order: with 5000 albums the indexes go
        // 0, 2919, 838. The step is a prime larger than the list can be, so every album is visited
        // once before any repeats, and 2,000 iterations never reach a repeat.
        const auto id = lib.albums[(next++ * 7919) % lib.albums.size()];
        times.time([&] {
            expect_resolved(state, lib.host.invoke("cover_options", json{{"albumId", id}}));
        });
    }
    times.report(state);
}
BENCHMARK(BM_CoverOptions)->Unit(benchmark::kMillisecond)->Iterations(2'000);

// The release choice as first written, which joins every accepted match of the library to the
// album's tracks: timed on the same albums through a plain connection.
void BM_CoverReleaseFirstStatement(benchmark::State& state) {
    auto& lib = library();
    // Keeps the plan from being printed again if the benchmark function is entered more than once.
    static bool printed = false;
    const std::string statement(zuno::testing::kPlainReleaseSql);
    const auto with_album = [&statement](std::int64_t album) {
        std::string text = statement;
        // Writes the album's number into the text in place of each ?1. The search resumes at the
        // replaced spot, which now holds digits, so it always moves on. The statement must not use
        // parameters such as ?10, whose first two characters would match as well.
        for (auto at = text.find("?1"); at != std::string::npos; at = text.find("?1", at)) {
            text.replace(at, 2, std::to_string(album));
        }
        return text;
    };
    if (!printed) {
        printed = true;
        std::printf("the first release statement's plan:\n");
        for (const auto& line : lib.sql->rows("EXPLAIN QUERY PLAN " + with_album(lib.albums[0]))) {
            std::printf("  %s\n", line.c_str());
        }
    }
    bench::LoadPercentiles times;
    std::size_t next = 0;
    for (auto _ : state) {
        // The text is prepared outside the timed part. The stepping is that of BM_CoverOptions, so
        // these 300 runs ask for the first 300 albums of that benchmark.
        const auto text = with_album(lib.albums[(next++ * 7919) % lib.albums.size()]);
        times.time([&] { benchmark::DoNotOptimize(lib.sql->rows(text)); });
    }
    times.report(state);
}
BENCHMARK(BM_CoverReleaseFirstStatement)->Unit(benchmark::kMillisecond)->Iterations(300);

void find_previews(benchmark::State& state, bool cold) {
    auto& lib = library();
    bench::LoadPercentiles times;
    // For the warm case the cache is emptied and then filled by one untimed search, so the timed
    // searches start from the same state whatever ran before.
    if (!cold) {
        lib.forget_cache();
        expect_resolved(
            state, lib.host.invoke("cover_online_find", json{{"albumId", lib.release_album}}, {},
                                   std::chrono::seconds(60)));
    }
    for (auto _ : state) {
        if (cold) {
            // Clearing comes before the timed call, so the percentiles leave it out. Google
            // Benchmark's own time for the loop still includes it.
            lib.forget_cache();
        }
        times.time([&] {
            auto outcome =
                lib.host.invoke("cover_online_find", json{{"albumId", lib.release_album}}, {},
                                std::chrono::seconds(60));
            expect_resolved(state, outcome);
            // The value is read only from a resolved outcome. An answer with fewer previews would
            // have done less work and made the figures look better than they are, so it fails the
            // run.
            if (outcome.resolved() && outcome.value()["candidates"].size() != kPreviews) {
                state.SkipWithError(outcome.json.c_str());
            }
        });
    }
    times.report(state);
}

void BM_FindCold(benchmark::State& state) {
    find_previews(state, true);
}
BENCHMARK(BM_FindCold)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FindWarm(benchmark::State& state) {
    find_previews(state, false);
}
BENCHMARK(BM_FindWarm)->Unit(benchmark::kMillisecond)->Iterations(200);

// The 500-pixel picture is asked every time (it is never cached); its cover is stored already.
void BM_ApplyWarm(benchmark::State& state) {
    auto& lib = library();
    // The image id is passed as text and names the listing's first image, the only one with a
    // 500-pixel picture routed.
    const json args{{"albumId", lib.release_album}, {"imageId", "1"}};
    // One untimed apply stores the cover first. It is needed even after other benchmarks, because
    // forget_cache removes the whole covers folder.
    expect_resolved(state,
                    lib.host.invoke("cover_online_apply", args, {}, std::chrono::seconds(60)));
    bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            expect_resolved(
                state, lib.host.invoke("cover_online_apply", args, {}, std::chrono::seconds(60)));
        });
    }
    times.report(state);
}
BENCHMARK(BM_ApplyWarm)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
