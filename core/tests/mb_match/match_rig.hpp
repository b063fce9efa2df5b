/*
 * Builds the fixture that the match tests derive from, together with the JSON and database rows
 * they feed it. The constructor makes the settings first, then the loopback client, then the
 * context that receives both, and last the library root that every fixture track points at. The
 * settings service and the safe-mode flag are shared with the context, so a test can change them
 * after construction. Tracks go in through add_track, while answers are built as RecordingText
 * values and turned into JSON for the routes of the loopback service.
 */
#pragma once
// Track matching on a real library.db: the settings service with the online switches, the
// online context over a loopback client (the music database paced for tests, no retries), the
// safe-mode flag, and helpers for fixture tracks and the answers of the loopback service.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/online_cache_rig.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/store_response_cache.hpp"
#include "zuno/core/settings/settings_service.hpp"

namespace zuno::core::mb_match_testing {

using nlohmann::json;

inline domain::Settings online_switches(bool enabled, bool tag_matching, bool auto_accept) {
    domain::Settings settings;
    settings.online.enabled = enabled;
    settings.online.tag_matching = tag_matching;
    settings.online.auto_accept_matches = auto_accept;
    return settings;
}

// One recording of a lookup or a search answer.
struct RecordingText {
    // The tests fill these fields by position, so a new field belongs at the end or every brace
    // list shifts.
    std::string id;
    std::string title;
    std::string artist;
    std::string release_title = "Rooms";
    // Equal to the duration add_track stores, so by default a recording and a track agree on
    // length.
    std::int64_t length_ms = 214'000;
    std::int64_t track_count = 11;
};

// Gives the bare object that a lookup answers with. The artist and release ids are the same for
// every recording, so only the recording id tells two answers apart.
inline json recording_json(const RecordingText& r) {
    return {
        {"id", r.id},
        {"title", r.title},
        {"length", r.length_ms},
        {"artist-credit",
         json::array(
             {{{"name", r.artist}, {"artist", {{"id", "a74b1b7f-71a5-4011-9441-d0b5e4122711"}}}}})},
        {"releases",
         json::array({{{"id", "0d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e"},
                       {"title", r.release_title},
                       {"date", "2019-05-01"},
                       {"track-count", r.track_count},
                       {"media", json::array({{{"track-count", r.track_count},
                                               {"track", json::array({{{"number", "3"}}})}}})}}})}};
}

// Keeps the order of the recordings, which matters to the test that expects equal scores to stay
// in the order of the answer.
inline std::string search_json(const std::vector<RecordingText>& recordings) {
    json list = json::array();
    for (const auto& r : recordings) {
        list.push_back(recording_json(r));
    }
    return json{{"count", recordings.size()}, {"recordings", list}}.dump();
}

// A well-formed recording id ending in the two digits of `n`.
inline std::string mbid(int n) {
    // Adding 100 and dropping the first digit pads with a zero: 3 gives 103, then "03". Only 0 to
    // 99 give distinct ids, since 100 becomes 200 and ends in "00" again.
    const std::string tail = std::to_string(100 + n).substr(1);
    return "5b11f4ce-a62d-471e-81fc-a69a8278c7" + tail;
}

class MatchRig : public online_testing::OnlineCacheRig {
  protected:
    explicit MatchRig(domain::Settings initial = online_switches(true, true, true)) {
        settings_ = std::make_shared<SettingsService>(store_, initial);
        client_ = fast_client();
        context_ =
            std::make_shared<online::OnlineContext>(gate_, store_, settings_, safe_mode_, client_);
        sql_->exec("INSERT INTO library_roots (id, path, added_at) VALUES (1, '/m', 1)");
    }

    // The online client over this database with every service paced at a millisecond and no
    // retries, so a test makes its requests without waiting.
    std::shared_ptr<zuno::online::OnlineClient> fast_client() {
        auto config = zuno::online::online_client_config("Zuno/test");
        for (auto& service : config.services) {
            service.interval = std::chrono::milliseconds(1);
            service.burst = 100;
        }
        config.max_retries = 0;
        zuno::online::OnlineClientStorage storage{online::make_store_response_cache(store_),
                                                  clock_};
        auto built = zuno::online::test_seam::build_loopback_client(config, gate_, routes(),
                                                                    nullptr, std::move(storage));
        // The function returns a value, so a fatal assertion cannot be used here; a failed build
        // marks the test as failed and hands back null.
        EXPECT_TRUE(built.has_value());
        return built ? *built : nullptr;
    }

    // A present track with one main artist (none when blank) and an album (none when empty).
    void add_track(std::int64_t id, const std::string& title, const std::string& artist,
                   const std::string& album = "", const std::string& extra_columns = "",
                   const std::string& extra_values = "") {
        std::string album_id = "NULL";
        if (!album.empty()) {
            const std::string quoted = zuno::testing::sql_quote(album);
            sql_->exec("INSERT OR IGNORE INTO artists (id, name) VALUES (9999, 'Album Artist')");
            // Inserting only when no such row exists keeps one row per title, so tracks of the
            // same album share it and the subquery below finds a single id.
            sql_->exec("INSERT INTO albums (title, album_artist_id) SELECT " + quoted +
                       ", 9999 WHERE NOT EXISTS (SELECT 1 FROM albums WHERE title = " + quoted +
                       " AND album_artist_id = 9999)");
            album_id =
                "(SELECT id FROM albums WHERE title = " + quoted + " AND album_artist_id = 9999)";
        }
        sql_->exec(
            "INSERT INTO tracks (id, root_id, path, title, album_id, duration_ms, "
            "added_at, updated_at" +
            extra_columns + ") VALUES (" + std::to_string(id) + ", 1, '/m/" + std::to_string(id) +
            ".flac', " + zuno::testing::sql_quote(title) + ", " + album_id + ", 214000, 1, 1" +
            extra_values + ")");
        // Only an empty string leaves the artist out; a name made of spaces is stored and linked
        // like any other.
        if (!artist.empty()) {
            sql_->exec("INSERT OR IGNORE INTO artists (name) VALUES (" +
                       zuno::testing::sql_quote(artist) + ")");
            sql_->exec("INSERT INTO track_artists (track_id, artist_id, role, position) SELECT " +
                       std::to_string(id) + ", id, 'main', 0 FROM artists WHERE name = " +
                       zuno::testing::sql_quote(artist));
        }
    }
    // Replaces the whole settings value, so anything beyond the three switches returns to its
    // default.
    void set_switches(bool enabled, bool tag_matching, bool auto_accept) {
        settings_->replace(online_switches(enabled, tag_matching, auto_accept));
    }

    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<std::atomic<bool>> safe_mode_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<zuno::online::OnlineClient> client_;
    std::shared_ptr<online::OnlineContext> context_;
};

}  // namespace zuno::core::mb_match_testing
