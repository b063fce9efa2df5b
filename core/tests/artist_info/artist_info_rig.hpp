/*
 * Runs the artist information commands and the online client against a loopback HTTPS service and
 * lets tests script its answers and count the requests it received. The service, the picture maker
 * and one generated JPEG are shared by a suite, while settings, client, clock and temporary folder
 * are made anew for a test. A test usually stores a match, routes replies under paths from the
 * path helpers, runs a command or a lookup, and then reads the answer, the hit counts or the
 * database rows. Routes and counts are cleared around a test, so replies must be routed inside it.
 */
#pragma once
// The artist information commands through the headless host on the catalogue's real library.db:
// the online state as the services stage builds it around a client routed to the loopback HTTPS
// service (shared by a suite; its hit counts are the proof of what was asked), artist
// information switched on, a cover store in a temporary folder, a wall clock the test sets, and
// helpers that write the wiki services' answers from their key tables.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <memory>
#include <string>

#include "catalog/catalog_library.hpp"
#include "covers/picture_fixtures.hpp"
#include "online/online_cache_rig.hpp"
#include "zuno/core/artist_info/artist_info_lookup.hpp"
#include "zuno/core/commands/online/artist_info_commands.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/client/online_client_config.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/test_seam/loopback_seam.hpp"
#include "zuno/testing/loopback_https_service.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::artist_info {

using nlohmann::json;

// These names are keys as well as hosts: fresh_client() maps them to the loopback port, and
// route() and hits() find requests under them, so the spelling has to agree in all three places.
inline constexpr const char* kMbHost = "musicbrainz.org";
inline constexpr const char* kWikidataHost = "www.wikidata.org";
inline constexpr const char* kCommonsHost = "commons.wikimedia.org";
inline constexpr const char* kUploadHost = "upload.wikimedia.org";
// The default id of mb_artist(), mb_path() and matched_artist(). A test that changes it in one of
// them has to change it in the others too, or the request and the routed answer no longer meet.
inline constexpr const char* kArtistMbid = "5b11f4ce-a62d-471e-81fc-a69a8278c7da";

// Packs three bytes into 24 bits and writes them as four digits of six bits each; a rest of one or
// two bytes is filled up with '='. Empty input gives an empty string.
inline std::string base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // The bound adds to i instead of subtracting from size(), which is unsigned: with fewer than
    // two bytes, size() - 2 would wrap to a huge number and the loop would read past the end.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter for bytes of 128 and more. Where char is signed, such a byte would
        // widen to a negative number and its sign bits would overwrite the neighbouring bytes in
        // v.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63],
                kDigits[v & 63]};
    }
    // One byte left: its eight bits fill two digits, the last four bits being zero. The byte 'M'
    // (77) gives 77 >> 2 = 19, 'T', and (77 & 3) << 4 = 16, 'Q', so "TQ==".
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        // Two bytes left: 16 bits fill three digits, with two zero bits at the end. "Ma" gives
        // "TWE=".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], '='};
    }
    return out;
}

inline json ok(const json& body) {
    return online_testing::loopback_reply(200, body.dump());
}
// The body is valid JSON, so what the client meets is the status code and not a parse error.
inline json status(int code) {
    return online_testing::loopback_reply(code, "{}");
}
// The picture travels as base64 because its raw bytes are not valid UTF-8 and could not be written
// out in a JSON string. The header pair is built with json::array, since plain braces around two
// strings would turn into a JSON object.
inline json picture_reply(const std::string& bytes) {
    return {{"status", 200},
            {"body_base64", base64(bytes)},
            {"headers", json::array({json::array({"Content-Type", "image/jpeg"})})}};
}

// The music database's artist with a Wikidata relation to `item` (none when empty).
inline json mb_artist(const std::string& name, const std::string& item = "",
                      const std::string& id = kArtistMbid) {
    // The relations key is present even when the list is empty. A test for an answer without the
    // key has to erase it.
    json artist = {{"id", id}, {"name", name}, {"relations", json::array()}};
    if (!item.empty()) {
        artist["relations"].push_back(
            {{"type", "wikidata"},
             {"url", {{"resource", "https://www.wikidata.org/wiki/" + item}}}});
    }
    return artist;
}
// Takes an object from site to title, such as enwiki to "Jane", and nests it under the item the
// way the lookup reads it. Starting from an empty object makes an item without titles give {} and
// not null.
inline json sitelinks(const std::string& item, const json& titles_by_site) {
    json links = json::object();
    for (const auto& [site, title] : titles_by_site.items()) {
        links[site] = {{"site", site}, {"title", title}};
    }
    return {{"entities", {{item, {{"sitelinks", links}}}}}};
}
// The type "standard" is what makes the page usable as a biography; the lookup passes over a page
// of type "disambiguation".
inline json summary(const std::string& title, const std::string& extract) {
    return {{"type", "standard"}, {"title", title}, {"extract", extract}};
}
// An empty rank leaves the key out instead of writing an empty text, because the lookup counts a
// claim without a rank as normal.
inline json claim(const std::string& file, const std::string& rank) {
    json c = {{"mainsnak", {{"datavalue", {{"value", file}}}}}};
    if (!rank.empty()) {
        c["rank"] = rank;
    }
    return c;
}
inline json claims(const json& list) {
    return {{"claims", {{"P18", list}}}};
}
// An empty licence leaves its key out, which stands for a file without licence data. The credit is
// written even when empty, so a test can send a credit that comes to nothing.
inline json commons_meta(const std::string& license, const std::string& credit) {
    json extmetadata = json::object();
    if (!license.empty()) {
        extmetadata["LicenseShortName"] = {{"value", license}};
    }
    extmetadata["Artist"] = {{"value", credit}};
    // The pages are a list and not an object keyed by page id, which is the shape that belongs to
    // the formatversion 2 asked for in meta_path().
    return {{"query",
             {{"pages",
               json::array({{{"imageinfo", json::array({{{"extmetadata", extmetadata}}})}}})}}}};
}

// Tests derive their fixture from this class or use it directly. The default member initialisers
// run before the constructor's body, so gate_, clock_ and local_ are ready when the state and the
// client are built from them.
class ArtistInfoRig : public catalog::CatalogLibrary {
  protected:
    static void SetUpTestSuite() {
        // A proxy named in the environment could draw requests away from the loopback service. The
        // variables are removed for the whole test process, not just for this suite.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        service_ = std::make_unique<zuno::testing::LoopbackHttpsService>();
        pictures_ = std::make_unique<covers::testing::PictureMaker>();
        // Made once for the suite; route_full_artist() serves these same bytes, so a test can
        // compare a stored photo with jpeg().
        jpeg_ = pictures_->make("photo.jpg", "color=c=teal:s=64x48");
    }
    static void TearDownTestSuite() {
        service_.reset();
        pictures_.reset();
    }

    ArtistInfoRig() {
        service_->clear();
        ipc::register_artist_info_commands(host().router(), host().runtime().blocking(),
                                           ipc::ArtistInfoCommandOptions{.clock = clock_});
        // The host's own AppState is filled in, not replaced. The order below counts: the covers
        // need the folders, and the online context needs the settings.
        state_ = host().app().states().find<ipc::AppState>();
        domain::Settings settings;
        // Both switches are on from the start, the one for everything online and the one for
        // artist information. Tests turn them off through set_online().
        settings.online.enabled = true;
        settings.online.artist_info = true;
        state_->settings = std::make_shared<SettingsService>(
            catalog().store, settings, ipc::events::make_app_event_sink(host().app()));
        auto folders = std::make_shared<ipc::AppFolders>();
        folders->local = local_.path();
        folders->covers = local_.path() / "covers";
        state_->folders = folders;
        state_->covers = std::make_shared<covers::Covers>(folders);
        // The context gets the same gate as the client made in fresh_client(), so one flag acts on
        // both.
        state_->online = std::make_shared<online::OnlineContext>(
            gate_, catalog().store, state_->settings, state_->safe_mode, fresh_client());
    }
    // The runtime is shut down in the body, before the members are destroyed, so that its work has
    // up to five seconds to end while the temporary folder still exists.
    ~ArtistInfoRig() override {
        service_->clear();
        host().runtime().shutdown(std::chrono::seconds(5));
    }

    // A client over this database: no pacing, no retries, a 2 s time-out.
    std::shared_ptr<zuno::online::OnlineClient> fresh_client() {
        auto config = zuno::online::online_client_config("Zuno/test");
        for (auto& service : config.services) {
            service.interval = std::chrono::seconds(0);
        }
        // Without retries a failed request is counted once, so hit counts can be compared with
        // exact numbers even where the service answers with status 500.
        config.max_retries = 0;
        config.request_timeout = std::chrono::seconds(2);
        // The service's own CA file lets its certificate pass the client's check. The hosts share
        // one port; the service tells them apart by host name.
        zuno::online::test_seam::LoopbackRoutes routes{.ca_file = service_->ca_file(), .ports = {}};
        // Portuguese and English are the only Wikipedia hosts in the list. A test that reads a
        // page in another language has to add its host here.
        for (const char* host : {kMbHost, kWikidataHost, "pt.wikipedia.org", "en.wikipedia.org",
                                 kCommonsHost, kUploadHost}) {
            routes.ports[host] = service_->port();
        }
        // The response cache sits on the catalogue's store, so a second client made in the same
        // test finds the answers the first one stored. To have a request sent again, a test must
        // also empty the online_cache table.
        auto built = zuno::online::test_seam::build_loopback_client(
            config, gate_, routes, nullptr,
            zuno::online::OnlineClientStorage{online::make_store_response_cache(catalog().store),
                                              clock_});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(built.has_value());
        return built ? *built : nullptr;
    }

    // Works on a copy of the current settings, so the others keep their values. The language is
    // written on each call: leaving it out sets it back to "en".
    void set_online(bool master, bool artist_info, const std::string& language = "en") {
        domain::Settings settings = *state_->settings->snapshot();
        settings.online.enabled = master;
        settings.online.artist_info = artist_info;
        settings.general.language = language;
        state_->settings->replace(settings);
    }

    // An artist that is the first main artist of one track with an accepted match to `mbid`.
    std::int64_t matched_artist(const std::string& name, const std::string& mbid = kArtistMbid) {
        // The track's only artist is the one asked for, so the match stored on the track leads to
        // this artist. The return value is the artist's local id, which the commands take.
        const auto track = library().add(zuno::testing::TrackSpec("Song of " + name, name));
        match(track, mbid, "confirmed");
        return library().artist(name);
    }
    void match(std::int64_t track, const std::string& artist_mbid, const std::string& status,
               const std::string& recording = "") {
        // Without a recording id one is made from the track and the artist id, for example
        // "rec-7-" followed by the artist id for track 7, so that matches of different tracks get
        // different ids.
        const std::string mbid =
            recording.empty() ? "rec-" + std::to_string(track) + "-" + artist_mbid : recording;
        sql().exec(
            "INSERT INTO online_matches (entity, local_id, mbid, confidence, status, artist_mbid) "
            "VALUES ('track', " +
            std::to_string(track) + ", " + zuno::testing::sql_quote(mbid) + ", 0.9, " +
            zuno::testing::sql_quote(status) + ", " + zuno::testing::sql_quote(artist_mbid) + ")");
    }

    // The address's path and query on its host, as the service sees it.
    static std::string path_of(const std::string& base, const std::vector<std::string>& segments,
                               const std::vector<zuno::online::QueryPair>& query = {}) {
        const auto request = zuno::online::check_online_url(base, segments, query);
        EXPECT_TRUE(request.has_value());
        const std::string& url = request->url;
        // The search for the path starts after the eight characters of the scheme, or it would
        // stop at the scheme's own slashes. With the host a.org the host fills positions 8 to 12
        // and the path starts at 13.
        return url.substr(url.find('/', std::string_view("https://").size()));
    }
    static std::string mb_path(const std::string& mbid = kArtistMbid) {
        return path_of(endpoints().musicbrainz, {"ws", "2", "artist", mbid},
                       {{"inc", "url-rels"}, {"fmt", "json"}});
    }
    // The filter is one value with the sites joined by '|', in the order of the languages asked
    // for: "ptwiki|enwiki" for Portuguese and then English.
    static std::string sitelinks_path(const std::string& item, const std::string& filter) {
        return path_of(endpoints().wikidata, {"w", "api.php"},
                       {{"action", "wbgetentities"},
                        {"ids", item},
                        {"props", "sitelinks"},
                        {"sitefilter", filter},
                        {"format", "json"}});
    }
    // The host given here does not matter, since path_of() cuts it off; the same path serves the
    // Portuguese and the English host. The title goes in as one segment, so check_online_url()
    // takes care of its special characters.
    static std::string summary_path(const std::string& title) {
        return path_of("https://x.wikipedia.org", {"api", "rest_v1", "page", "summary", title});
    }
    static std::string claims_path(const std::string& item) {
        return path_of(
            endpoints().wikidata, {"w", "api.php"},
            {{"action", "wbgetclaims"}, {"entity", item}, {"property", "P18"}, {"format", "json"}});
    }
    static std::string meta_path(const std::string& file) {
        return path_of(endpoints().commons, {"w", "api.php"},
                       {{"action", "query"},
                        {"titles", "File:" + file},
                        {"prop", "imageinfo"},
                        {"iiprop", "extmetadata"},
                        {"iiextmetadatafilter", "Artist|LicenseShortName"},
                        {"format", "json"},
                        {"formatversion", "2"}});
    }
    static std::string photo_path(const std::string& file) {
        return path_of(endpoints().commons, {"wiki", "Special:FilePath", file}, {{"width", "640"}});
    }
    static zuno::online::ServiceEndpoints endpoints() { return zuno::online::service_endpoints(); }

    void route(const std::string& host, const std::string& path, json replies) {
        // The service takes a list of replies, so a single reply is wrapped into a list of one.
        if (!replies.is_array()) {
            replies = json::array({std::move(replies)});
        }
        service_->route(host, path, std::move(replies));
    }
    std::size_t hits(const std::string& host, const std::string& path) {
        return service_->hit_count(host, path);
    }

    // The whole answer chain of one artist: a biography in `lang` and a licensed photo.
    void route_full_artist(const std::string& name, const std::string& item,
                           const std::string& lang = "en", const std::string& file = "Jane.jpg") {
        route(kMbHost, mb_path(), ok(mb_artist(name, item)));
        route(kWikidataHost, sitelinks_path(item, lang + "wiki"),
              ok(sitelinks(item, {{lang + "wiki", name}})));
        route(lang + ".wikipedia.org", summary_path(name),
              ok(summary(name, name + " is a singer.")));
        route(kWikidataHost, claims_path(item), ok(claims(json::array({claim(file, "")}))));
        route(kCommonsHost, meta_path(file), ok(commons_meta("CC BY 4.0", "Photo Person")));
        route(kCommonsHost, photo_path(file), picture_reply(jpeg_));
    }

    // "code: message" of a refusal, or the answer's JSON text.
    std::string outcome_of(const std::string& command, const json& args) {
        const auto outcome = host().invoke(command, args, {}, std::chrono::seconds(30));
        // No answer within 30 seconds gives a fixed text, so a hanging command shows up as a
        // failed comparison.
        if (!outcome.answered) {
            return "unanswered";
        }
        if (outcome.resolved()) {
            return outcome.json;
        }
        // Parsing without exceptions gives a discarded value for text that is not JSON. That value
        // is no object, so the check below hands the raw text back and the failure message shows
        // it.
        const auto refused = json::parse(outcome.json, nullptr, false);
        if (!refused.is_object() || !refused.contains("code")) {
            return outcome.json;
        }
        return refused["code"].get<std::string>() + ": " + refused["message"].get<std::string>();
    }
    std::string get(std::int64_t id) { return outcome_of("artist_info_get", {{"artistId", id}}); }
    std::string fetch(std::int64_t id, bool force) {
        return outcome_of("artist_info_fetch", {{"artistId", id}, {"force", force}});
    }
    std::string set_hidden(std::int64_t id, bool hidden) {
        return outcome_of("artist_info_set_hidden", {{"artistId", id}, {"hidden", hidden}});
    }
    std::size_t library_changed_events() {
        std::size_t count = 0;
        for (const auto& event : host().events()) {
            count += event.name == "library:changed" ? 1 : 0;
        }
        return count;
    }
    std::vector<std::string> profile_rows() {
        // In SQL, joining NULL to a text gives NULL for the whole row, hence IFNULL around the
        // optional columns, with '-' for a missing value. The biography's text, the photo's hash
        // and the fetch time are left out; tests that need them have to read them separately.
        return sql().rows(
            "SELECT artist_id || '|' || mbid || '|' || mb_name || '|' || IFNULL(wikidata, '-') || "
            "'|' || IFNULL(bio_lang, '-') || '|' || IFNULL(bio_title, '-') || '|' || "
            "IFNULL(photo_file, '-') || '|' || IFNULL(photo_credit, '-') || '|' || "
            "IFNULL(photo_license, '-') FROM artist_profile ORDER BY artist_id");
    }

    // For tests that call the lookup without going through a command. The pointers are borrowed
    // from state_ and the host, so the result must not outlive the rig.
    ArtistInfoServices services() {
        return ArtistInfoServices{.online = state_->online.get(),
                                  .covers = state_->covers.get(),
                                  .blocking = &host().runtime().blocking(),
                                  .clock = clock_};
    }
    zuno::online::OnlineClient& client() { return *state_->online->client; }
    online::OnlineContext& context() { return *state_->online; }
    online_testing::SetWallClock& wall_clock() { return *clock_; }
    static const std::string& jpeg() { return jpeg_; }

    // Inline statics let a header that several test files include define one shared object.
    // Fixtures derived from the rig share it too.
    static inline std::unique_ptr<zuno::testing::LoopbackHttpsService> service_;
    static inline std::unique_ptr<covers::testing::PictureMaker> pictures_;
    static inline std::string jpeg_;
    // Members are destroyed in reverse order, so the rig lets go of state_ first and of this
    // folder after it.
    zuno::testing::TempFolder local_{"zuno-artist-info"};
    // Starts true, so requests can go out. A test keeps the pointer and can change the flag while
    // the client is in use.
    std::shared_ptr<std::atomic<bool>> gate_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<online_testing::SetWallClock> clock_ =
        std::make_shared<online_testing::SetWallClock>();
    std::shared_ptr<ipc::AppState> state_;
};

}  // namespace zuno::core::artist_info
