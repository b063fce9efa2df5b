#pragma once
// The smart playlist commands over a real library.db: the catalogue's fixture with the playlist
// state on a pinned clock, the playlist and smart playlist commands registered, and helpers that
// write rules documents, read what a playlist stores and count the `collections:changed` events.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/commands/playlists/smart_playlist_commands.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::playlists {

inline constexpr std::int64_t kSmartNow = 1'700'000'000'000;
inline constexpr std::int64_t kDayMs = 86'400'000;

using nlohmann::json;

// A rule of the top-level list in its wire form.
inline json rule(const std::string& field, const std::string& op, json value = nullptr) {
    return {{"type", "rule"}, {"field", field}, {"op", op}, {"value", std::move(value)}};
}

// A rules document in its wire form.
inline json smart_doc(json rules, const std::string& by, bool live, json limit = nullptr,
                      const std::string& dir = "asc", const std::string& match = "all") {
    return {{"version", 1},
            {"match", match},
            {"rules", std::move(rules)},
            {"sort", {{"by", by}, {"dir", dir}, {"limit", std::move(limit)}, {"live", live}}}};
}

// The genre "Rock" documents of the 40-track library, sorted by title.
inline json rock(bool live, json limit = nullptr) {
    return smart_doc({rule("genre", "is", "Rock")}, "title", live, std::move(limit));
}

class SmartPlaylistLibrary : public catalog::CatalogLibrary {
  protected:
    SmartPlaylistLibrary() {
        auto state = host().app().states().find<ipc::AppState>();
        state->playlists = make_playlists_state(catalog().store, [this] { return now_; });
        ipc::register_playlist_commands(host().router());
        ipc::register_smart_playlist_commands(host().router());
        statements();
    }
    void set_now(std::int64_t now) { now_ = now; }
    std::int64_t now() const { return now_; }

    // 40 present "Rock" tracks "Song 00" to "Song 39", written in a shuffled order so that the
    // title order is not the id order, each `duration_ms` = 1000 × its id; beside them three
    // "Jazz" tracks and a missing and an offline "Rock" track that never match. Answers the 40
    // ids in title order.
    std::vector<std::int64_t> rock_library() {
        std::vector<int> order(40);
        for (int i = 0; i < 40; ++i) {
            order[static_cast<std::size_t>(i)] = i;
        }
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        std::vector<std::int64_t> by_title(40);
        for (const int n : order) {
            const std::string title = (n < 10 ? "Song 0" : "Song ") + std::to_string(n);
            by_title[static_cast<std::size_t>(n)] =
                library().add(zuno::testing::TrackSpec(title, "Band", "", "", 1990, "Rock"));
        }
        for (int j = 0; j < 3; ++j) {
            jazz_.push_back(library().add(zuno::testing::TrackSpec("Jazz " + std::to_string(j),
                                                                   "Trio", "", "", 1960, "Jazz")));
        }
        library().add(zuno::testing::TrackSpec("Song 00 gone", "Band", "", "", 1990, "Rock", "mp3",
                                               true, false));
        library().add(zuno::testing::TrackSpec("Song 00 unplugged", "Band", "", "", 1990, "Rock",
                                               "mp3", false, true));
        sql().exec("UPDATE tracks SET duration_ms = 1000 * id");
        statements();
        return by_title;
    }
    const std::vector<std::int64_t>& jazz() const { return jazz_; }

    // A snapshot of the whole library can take a while on a busy machine: the host waits.
    json answer(const std::string& command, const json& args = json::object()) {
        auto outcome = host().invoke(command, args, {}, std::chrono::minutes(2));
        EXPECT_TRUE(outcome.resolved()) << command << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json();
    }
    // The refusal's code and message.
    std::pair<std::string, std::string> refusal(const std::string& command, const json& args) {
        auto outcome = host().invoke(command, args);
        EXPECT_FALSE(outcome.resolved()) << command << ": " << outcome.json;
        if (outcome.resolved()) {
            return {};
        }
        const auto error = json::parse(outcome.json);
        return {error.value("code", ""), error.value("message", "")};
    }
    // The `collections:changed` events since the last call; each must say playlists.
    std::size_t changes() {
        std::size_t count = 0;
        for (const auto& event : host().events()) {
            if (event.name == "collections:changed") {
                EXPECT_EQ(json::parse(event.json), (json{{"scope", "playlists"}}));
                ++count;
            }
        }
        host().clear_events();
        return count;
    }

    std::int64_t create(const json& rules, const std::string& name = "Smart") {
        const auto made = answer("playlist_smart_create", {{"name", name}, {"rules", rules}});
        EXPECT_EQ(changes(), 1u) << name;
        return made.is_object() ? made["id"].get<std::int64_t>() : 0;
    }
    // A manual playlist written directly.
    std::int64_t manual(const std::string& name) {
        sql().exec("INSERT INTO playlists (name, position, created_at, updated_at) VALUES (" +
                   zuno::testing::sql_quote(name) + ", 1, 5, 6)");
        return sql().last_insert_rowid();
    }
    // A smart playlist row with the two texts as given, and no items.
    std::int64_t stored_smart(const std::string& rules_json, const std::string& sort_json) {
        sql().exec(
            "INSERT INTO playlists (name, kind, rules_json, sort_json, position, created_at, "
            "updated_at) VALUES ('Stored', 'smart', " +
            zuno::testing::sql_quote(rules_json) + ", " + zuno::testing::sql_quote(sort_json) +
            ", 1, 5, 6)");
        return sql().last_insert_rowid();
    }

    // The stored track ids in playlist order.
    std::vector<std::int64_t> items(std::int64_t playlist) {
        std::vector<std::int64_t> ids;
        for (const auto& row :
             sql().rows("SELECT track_id FROM playlist_items WHERE playlist_id = " +
                        std::to_string(playlist) + " ORDER BY position, id")) {
            ids.push_back(std::stoll(row));
        }
        return ids;
    }
    // "position|added_at" of every stored item, in order.
    std::vector<std::string> item_stamps(std::int64_t playlist) {
        return sql().rows("SELECT position, added_at FROM playlist_items WHERE playlist_id = " +
                          std::to_string(playlist) + " ORDER BY position, id");
    }
    std::string column(std::int64_t playlist, const std::string& name) {
        return sql().one("SELECT IFNULL(" + name +
                         ", 'NULL') FROM playlists WHERE id = " + std::to_string(playlist));
    }

  private:
    std::int64_t now_ = kSmartNow;
    std::vector<std::int64_t> jazz_;
};

// `count` ids of a list from `first` on.
inline std::vector<std::int64_t> slice(const std::vector<std::int64_t>& all, std::size_t first,
                                       std::size_t count) {
    return {all.begin() + static_cast<std::ptrdiff_t>(first),
            all.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// "1|now", "2|now", … for `n` items appended at `now`.
inline std::vector<std::string> appended_stamps(std::size_t n, std::int64_t now) {
    std::vector<std::string> stamps;
    for (std::size_t k = 1; k <= n; ++k) {
        stamps.push_back(std::to_string(k) + ".0|" + std::to_string(now));
    }
    return stamps;
}

}  // namespace zuno::core::playlists
