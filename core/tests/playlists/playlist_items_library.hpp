#pragma once
// The playlist commands through the headless host over a real library.db, with the helpers the
// entry tests share: playlists and entries written with plain SQL, live and snapshot smart
// playlists from rules documents, the answers and refusals of commands, the
// `collections:changed` events since the last look, and the stored state of every playlist and
// entry as exact text.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/domain/smart_rules.hpp"
#include "zuno/store/stored_rules.hpp"

namespace zuno::core::playlists {

inline constexpr std::int64_t kItemsNow = 1'700'000'000'000;

class PlaylistItemsLibrary : public catalog::CatalogLibrary {
  protected:
    using json = nlohmann::json;

    PlaylistItemsLibrary() {
        auto state = host().app().states().find<ipc::AppState>();
        state->playlists = make_playlists_state(catalog().store, [this] { return now_; });
        ipc::register_playlist_commands(host().router());
        statements();
    }
    void set_now(std::int64_t now) { now_ = now; }

    json answer(const std::string& command, const json& args = json::object()) {
        auto outcome = host().invoke(command, args);
        EXPECT_TRUE(outcome.resolved()) << command << " " << args.dump() << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json();
    }
    // The refusal's code and message.
    std::pair<std::string, std::string> refusal(const std::string& command, const json& args) {
        auto outcome = host().invoke(command, args);
        EXPECT_FALSE(outcome.resolved()) << command << " " << args.dump() << ": " << outcome.json;
        if (outcome.resolved()) {
            return {};
        }
        const auto error = json::parse(outcome.json);
        return {error.value("code", ""), error.value("message", "")};
    }
    std::string refused_code(const std::string& command, const json& args) {
        return refusal(command, args).first;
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

    std::int64_t track(const std::string& title = "t") {
        return library().add(zuno::testing::TrackSpec(title));
    }
    std::vector<std::int64_t> tracks(std::size_t count) {
        std::vector<std::int64_t> ids;
        for (std::size_t i = 0; i < count; ++i) {
            ids.push_back(track("t" + std::to_string(i)));
        }
        return ids;
    }
    // A playlist row written directly; `kind` 'manual' or 'smart'.
    std::int64_t playlist(const std::string& name = "p", const std::string& kind = "manual") {
        sql().exec("INSERT INTO playlists (name, kind, position, created_at, updated_at) VALUES (" +
                   zuno::testing::sql_quote(name) + ", " + zuno::testing::sql_quote(kind) +
                   ", (SELECT COALESCE(MAX(position), 0) + 1 FROM playlists), 10, 20)");
        return sql().last_insert_rowid();
    }
    // A smart playlist holding these rules; a snapshot's matches are written as its entries.
    std::int64_t smart_playlist(const domain::SmartRules& rules) {
        const auto id = playlist("smart", "smart");
        auto texts = store::serialize_stored_rules(rules);
        EXPECT_TRUE(texts.has_value());
        sql().exec(
            "UPDATE playlists SET rules_json = " + zuno::testing::sql_quote(texts->rules_json) +
            ", sort_json = " + zuno::testing::sql_quote(texts->sort_json) +
            " WHERE id = " + std::to_string(id));
        return id;
    }
    // An entry at that position; its item id.
    std::int64_t item(std::int64_t playlist, std::int64_t track, double position) {
        sql().exec(
            "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) VALUES (" +
            std::to_string(playlist) + ", " + std::to_string(track) + ", " +
            fmt_position(position) + ", 1)");
        return sql().last_insert_rowid();
    }
    // Entries of the tracks at positions 1, 2, 3, …; their item ids.
    std::vector<std::int64_t> items(std::int64_t playlist, const std::vector<std::int64_t>& ids) {
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            out.push_back(item(playlist, ids[i], static_cast<double>(i + 1)));
        }
        return out;
    }
    void soft_delete(std::int64_t playlist, std::int64_t at = 30) {
        sql().exec("UPDATE playlists SET deleted_at = " + std::to_string(at) +
                   " WHERE id = " + std::to_string(playlist));
    }

    // The playlist's track ids, or item ids, or positions, in (position, id) order.
    std::vector<std::int64_t> track_order(std::int64_t playlist) {
        return int_column(playlist, "track_id");
    }
    std::vector<std::int64_t> item_order(std::int64_t playlist) {
        return int_column(playlist, "id");
    }
    std::vector<double> positions(std::int64_t playlist) {
        std::vector<double> out;
        for (const auto& text : sql().rows("SELECT printf('%.17g', position) FROM playlist_items "
                                           "WHERE playlist_id = " +
                                           std::to_string(playlist) + " ORDER BY position, id")) {
            out.push_back(std::stod(text));
        }
        return out;
    }
    std::string updated_at(std::int64_t playlist) {
        return sql().one("SELECT updated_at FROM playlists WHERE id = " + std::to_string(playlist));
    }
    // Every row of both tables, every column, positions with all their digits.
    std::vector<std::string> stored_state() {
        auto out = sql().rows("SELECT * FROM playlists ORDER BY id");
        for (auto& row : sql().rows("SELECT id, playlist_id, track_id, printf('%.17g', position), "
                                    "added_at FROM playlist_items ORDER BY id")) {
            out.push_back(std::move(row));
        }
        return out;
    }

    // Makes the n-th statement from now (1 for the next; the pools' own check "SELECT 1", the
    // set-up of a new connection and the starts of triggers are not counted) fail for real, once.
    void fail_nth_statement(int n) {
        auto seen = std::make_shared<std::atomic<int>>(0);
        fail_statement([seen, n](std::string_view sql) {
            if (sql == "SELECT 1" || sql.starts_with("PRAGMA") || sql.starts_with("--")) {
                return false;
            }
            return ++*seen == n;
        });
    }
    // The statements started since the last call, without the pools' own check.
    std::vector<std::string> own_statements() {
        auto all = statements();
        std::erase(all, std::string("SELECT 1"));
        return all;
    }

    static std::string fmt_position(double position) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", position);
        return text;
    }

  private:
    std::vector<std::int64_t> int_column(std::int64_t playlist, const std::string& column) {
        std::vector<std::int64_t> out;
        for (const auto& text :
             sql().rows("SELECT " + column + " FROM playlist_items WHERE playlist_id = " +
                        std::to_string(playlist) + " ORDER BY position, id")) {
            out.push_back(std::stoll(text));
        }
        return out;
    }

    std::int64_t now_ = kItemsNow;
};

// A live (or snapshot) document: titles containing `word`, sorted by title, with an optional
// limit.
inline domain::SmartRules title_rules(const std::string& word, bool live = true,
                                      std::optional<std::uint32_t> limit = std::nullopt) {
    domain::SmartRules rules;
    rules.rules = {
        domain::Rule{domain::Field::Title, domain::Op::Contains, domain::RuleValue{word}}};
    rules.sort.by = domain::SortBy::Title;
    rules.sort.limit = limit;
    rules.sort.live = live;
    return rules;
}

}  // namespace zuno::core::playlists
