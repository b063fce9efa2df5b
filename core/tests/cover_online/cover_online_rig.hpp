/*
 * Scripts the archive's replies, runs the commands against them and reads back what they left
 * behind. A test fills the library with album_with and add_track, lays out replies with
 * route_listing and route_image, then invokes a command by name and checks its text, the tables,
 * the cover folders and the hit counts. The service and the pictures outlive single tests, so the
 * service is cleared around each one, while folders, settings and clock are new every time. Client
 * and online context must be built on the same gate flag and store.
 */
#pragma once
// The album cover commands through the headless host on the catalogue's real library.db, with a
// temporary covers folder, the scripted dialogs, and the online state as the services stage
// builds it around a client routed to the loopback HTTPS service (shared by a suite, its hit
// counter the proof of "no request"), online covers switched on. The pictures (JPEG, PNG, WebP
// and a GIF) are made once per suite with ffmpeg.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "covers/picture_fixtures.hpp"
#include "online/online_cache_rig.hpp"
#include "zuno/core/commands/online/cover_online_commands.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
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
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::cover_online {

using nlohmann::json;
namespace stdfs = std::filesystem;

inline constexpr const char* kArchiveHost = "coverartarchive.org";
// The archive's image host, a subdomain of the allowed domain its answers redirect to.
inline constexpr const char* kImageHost = "ia800.archive.org";
// listing_path is built from this id, so route_listing and route_image serve only albums whose
// release is this one.
inline constexpr const char* kRelease = "1b2c3d4e-5f60-4718-92a3-b4c5d6e7f809";

// Picture bytes cannot stand in a JSON string as they are, so replies carry them in base64. Three
// bytes become four characters of six bits each: FF D8 FF gives the indexes 63, 61, 35, 63, or
// "/9j/". Empty input gives an empty string.
inline std::string base64_of(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size and not i < size - 2, because the unsigned size would wrap round for
    // fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // char may be signed: without the casts a byte such as 0xFF would widen to -1 and flood
        // the bits of its neighbours.
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kAlphabet[(n >> 18) & 63], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63],
                kAlphabet[n & 63]};
    }
    // One or two bytes may be left over. "M" alone fills two characters and gives "TQ==", "Ma"
    // fills three and gives "TWE="; after a multiple of three neither branch runs.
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

// A reply whose body is these bytes.
inline json bytes_reply(std::string_view bytes, int status = 200) {
    return {{"status", status}, {"body_base64", base64_of(bytes)}, {"headers", json::array()}};
}
inline json text_reply(const std::string& body, int status = 200) {
    return online_testing::loopback_reply(status, body);
}
// The header is spelled out with json::array because nlohmann::json turns a braced list of pairs
// led by strings into an object, and the headers are a list of name and value pairs.
inline json redirect_reply(const std::string& target) {
    return {{"status", 302},
            {"body", ""},
            {"headers", json::array({json::array({"Location", target})})}};
}

// The pictures every test of a suite shares, made once.
struct CoverPictures {
    std::string jpeg;    // 64 x 64
    std::string png;     // 80 x 60
    std::string webp;    // 48 x 48
    std::string gif;     // 32 x 32
    std::string jpeg_b;  // another JPEG
    // 500 x 500, the same pattern as jpeg
    std::string jpeg_500;
};

inline CoverPictures make_cover_pictures() {
    covers::testing::PictureMaker maker;
    auto made = maker.make_all({
        {"a.jpg", "testsrc2=s=64x64"},
        {"b.png", "color=c=blue:s=80x60"},
        {"c.webp", "color=c=green:s=48x48", "-c:v libwebp"},
        {"d.gif", "color=c=red:s=32x32"},
        {"e.jpg", "color=c=yellow:s=40x40"},
        {"f.jpg", "testsrc2=s=500x500"},
    });
    // The values follow the order of the fields. All are strings, so two swapped names would still
    // compile and put, say, the GIF where a test expects the WebP.
    return CoverPictures{made.at("a.jpg"), made.at("b.png"), made.at("c.webp"),
                         made.at("d.gif"), made.at("e.jpg"), made.at("f.jpg")};
}

// The loopback client over a library's store: no pacing, no retries, a 2 s time-out, the
// archive and its image host routed to the service.
inline std::shared_ptr<zuno::online::OnlineClient> archive_client(
    zuno::testing::LoopbackHttpsService& service, const store::Store& store,
    std::shared_ptr<std::atomic<bool>> gate, std::shared_ptr<online_testing::SetWallClock> clock,
    std::uint16_t archive_port = 0) {
    auto config = zuno::online::online_client_config("Zuno/test");
    for (auto& entry : config.services) {
        entry.interval = std::chrono::seconds(0);
    }
    // With retries off a 500 is final at once and a failed request is not counted twice, which the
    // checks on hits need.
    config.max_retries = 0;
    config.request_timeout = std::chrono::seconds(2);
    zuno::online::test_seam::LoopbackRoutes routes{.ca_file = service.ca_file(), .ports = {}};
    // A port other than 0 moves the archive alone; the image host stays on the service.
    routes.ports[kArchiveHost] = archive_port == 0 ? service.port() : archive_port;
    routes.ports[kImageHost] = service.port();
    auto built = zuno::online::test_seam::build_loopback_client(
        config, std::move(gate), routes, nullptr,
        zuno::online::OnlineClientStorage{online::make_store_response_cache(store),
                                          std::move(clock)});
    // A failed build is recorded and gives null; the expectation does not stop the test.
    EXPECT_TRUE(built.has_value());
    return built ? *built : nullptr;
}

inline std::string listing_path() {
    // Appended in place: g++ 12 warns (wrongly) of bounds on the temporary of "…" + text.
    std::string path = "/release/";
    path += kRelease;
    return path;
}
inline std::string image_path(std::uint64_t id, const std::string& size) {
    return listing_path() + "/" + std::to_string(id) + "-" + size + ".jpg";
}

// Builds an online state for each test around the parts the suite shares. The constructor puts
// folders, settings and online context into the app's own AppState, so the commands work on the
// same objects that set_online changes later.
class CoverOnlineRig : public catalog::CatalogLibrary {
  protected:
    static void SetUpTestSuite() {
        // A proxy from the environment could draw requests away from the loopback service. The
        // variables are removed before any client is built, and for the whole process.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        service_ = std::make_unique<zuno::testing::LoopbackHttpsService>();
        pictures_ = std::make_unique<CoverPictures>(make_cover_pictures());
    }
    static void TearDownTestSuite() {
        service_.reset();
        pictures_.reset();
    }

    CoverOnlineRig() {
        // The service is shared by the suite, so hits counted in the test before must not carry
        // over.
        service_->clear();
        state_ = host().app().states().find<ipc::AppState>();
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = work_.path() / "config";
        folders->local = work_.path() / "local";
        folders->covers = folders->local / "covers";
        folders->logs = work_.path() / "logs";
        // The covers folder is not made here: it stays absent until something creates it, and
        // cached_covers allows for that.
        for (const auto& folder : {folders->config, folders->local, folders->logs}) {
            stdfs::create_directories(folder);
        }
        state_->folders = folders;
        state_->covers = std::make_shared<covers::Covers>(folders);
        domain::Settings settings;
        settings.general.language = "en";
        settings.online.enabled = true;
        settings.online.covers = true;
        state_->settings = std::make_shared<SettingsService>(
            catalog().store, settings, ipc::events::make_app_event_sink(host().app()));
        // Needs the settings service made just above. fresh_client can be called here because
        // gate_ and clock_ are initialised before the constructor's body runs.
        state_->online = std::make_shared<online::OnlineContext>(
            gate_, catalog().store, state_->settings, state_->safe_mode, fresh_client());
        host().app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs_));
        ipc::register_cover_online_commands(host().router(), host().runtime().blocking());
        work_files_ = work_.path() / "files";
        stdfs::create_directories(work_files_);
    }
    ~CoverOnlineRig() override {
        service_->clear();
        // This body runs before the members are destroyed, so the runtime is shut down while the
        // state and the temporary folder still exist.
        host().runtime().shutdown(std::chrono::seconds(5));
    }

    // A further client shares the store behind the response cache, the gate and the clock with the
    // first, so setting clock_ moves time for both.
    std::shared_ptr<zuno::online::OnlineClient> fresh_client(std::uint16_t archive_port = 0) {
        return archive_client(*service_, catalog().store, gate_, clock_, archive_port);
    }
    void set_online(bool master, bool covers, bool safe_mode) {
        // Works on a copy, so the other settings stay as they are. Safe mode is not among the
        // settings but a flag of the app state, stored apart; gate_ is not touched.
        domain::Settings settings = *state_->settings->snapshot();
        settings.online.enabled = master;
        settings.online.covers = covers;
        state_->settings->replace(settings);
        state_->safe_mode->store(safe_mode);
    }

    // An album of `tracks` tracks, each carrying `release` in its tags (none when empty).
    std::int64_t album_with(const std::string& title, int tracks, const std::string& release,
                            std::int64_t album_id = 0) {
        // With an album_id the title is ignored and the tracks join that album, which is how a
        // test mixes releases: three tracks with one, then five with another on the same id. Zero
        // tracks give a bare album.
        const auto id = album_id != 0 ? album_id : library().album(title, "Artist");
        for (int i = 0; i < tracks; ++i) {
            add_track(id, release, "");
        }
        return id;
    }
    std::int64_t add_track(std::int64_t album_id, const std::string& release,
                           const std::string& cover_hash) {
        const auto track =
            library().add(zuno::testing::TrackSpec("T" + std::to_string(++tracks_made_), "Artist"));
        // Album, release and cover are set by SQL once the track exists. An empty argument is
        // stored as NULL, so a test that wants an empty string in the column must write it itself.
        sql().exec("UPDATE tracks SET album_id = " + std::to_string(album_id) +
                   ", mb_release_id = " + (release.empty() ? "NULL" : quote(release)) +
                   ", cover_hash = " + (cover_hash.empty() ? "NULL" : quote(cover_hash)) +
                   " WHERE id = " + std::to_string(track));
        return track;
    }
    static std::string quote(const std::string& text) { return zuno::testing::sql_quote(text); }

    // A listing of these ids, in this order, each with the given JSON fields after its id.
    static std::string listing(const std::vector<std::pair<std::uint64_t, std::string>>& images) {
        // The extra fields follow the id directly and so must begin with a comma: 1 with nothing
        // and 2 with ,"front":true give {"images":[{"id":1},{"id":2,"front":true}]}.
        std::string out = R"({"images":[)";
        for (std::size_t i = 0; i < images.size(); ++i) {
            out += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(images[i].first) +
                   images[i].second + "}";
        }
        return out + "]}";
    }
    void route_listing(const std::string& body, int status = 200) {
        service_->route(kArchiveHost, listing_path(), json::array({text_reply(body, status)}));
    }
    void route_image(std::uint64_t id, const std::string& size, json reply) {
        service_->route(kArchiveHost, image_path(id, size), json::array({std::move(reply)}));
    }
    std::size_t hits(const std::string& path) { return service_->hit_count(kArchiveHost, path); }

    // "code: message" of a refusal, or the answer's JSON text.
    std::string outcome_of(const std::string& command, const json& args) {
        const auto outcome = host().invoke(command, args, {}, std::chrono::seconds(60));
        if (!outcome.answered) {
            return "unanswered";
        }
        if (outcome.resolved()) {
            return outcome.json;
        }
        // Parsed without exceptions: a refusal that is not JSON, or has no code, comes back as its
        // raw text and shows up in the failed comparison.
        const auto refused = json::parse(outcome.json, nullptr, false);
        if (!refused.is_object() || !refused.contains("code")) {
            return outcome.json;
        }
        return refused["code"].get<std::string>() + ": " + refused["message"].get<std::string>();
    }
    json answer(const std::string& command, const json& args) {
        const auto outcome = host().invoke(command, args, {}, std::chrono::seconds(60));
        // A refusal is recorded with its text and null is returned, so the test goes on.
        EXPECT_TRUE(outcome.resolved()) << command << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json();
    }
    std::size_t library_changed_events() {
        std::size_t count = 0;
        for (const auto& event : host().events()) {
            count += event.name == "library:changed" ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> rows(const std::string& query) { return sql().rows(query); }
    std::string album_cover(std::int64_t album) {
        // In SQL, joining with NULL gives NULL, so both columns pass through COALESCE: an album
        // with c.jpg and no accent reads "c.jpg|NULL". The result "none" means there is no such
        // album.
        const auto found = rows(
            "SELECT COALESCE(cover_hash, 'NULL') || '|' || "
            "COALESCE(accent_color, 'NULL') FROM albums WHERE id = " +
            std::to_string(album));
        return found.empty() ? "none" : found.front();
    }
    std::vector<std::string> choices() {
        return rows(
            "SELECT album_id || '|' || cover_hash || '|' || source FROM "
            "album_cover_choice ORDER BY album_id");
    }
    // The cover folders in the cache.
    std::vector<std::string> cached_covers() {
        std::vector<std::string> names;
        const auto folder = state_->folders->covers;
        // directory_iterator throws on a folder that is not there, and before the first stored
        // preview it may not be.
        if (stdfs::exists(folder)) {
            for (const auto& entry : stdfs::directory_iterator(folder)) {
                // Names of any other length are passed over, so loose files and other folders do
                // not count as covers.
                if (entry.is_directory() && entry.path().filename().string().size() == 32) {
                    names.push_back(entry.path().filename().string());
                }
            }
        }
        // The order of a directory listing is not specified; sorted names can be compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    stdfs::path write_file(const std::string& name, std::string_view bytes) {
        // Outside the covers folder, so these files never show in cached_covers.
        const auto path = work_files_ / name;
        covers::testing::write_bytes(path, bytes);
        return path;
    }

    static const CoverPictures& pictures() { return *pictures_; }
    online::OnlineContext& context() { return *state_->online; }

    // Static because gtest makes a new fixture object for each test; TearDownTestSuite frees both.
    static inline std::unique_ptr<zuno::testing::LoopbackHttpsService> service_;
    static inline std::unique_ptr<CoverPictures> pictures_;
    // Declared ahead of state_, so it is destroyed after it.
    zuno::testing::TempFolder work_{"zuno-cover-online"};
    stdfs::path work_files_;
    std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<online_testing::SetWallClock> clock_ =
        std::make_shared<online_testing::SetWallClock>();
    std::shared_ptr<ipc::AppState> state_;
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<dialogs::ScriptedDialogService>();
    int tracks_made_ = 0;
};

}  // namespace zuno::core::cover_online
