#pragma once
// The folder tree's commands through the headless host over a real library.db: folders and
// playlists written with plain SQL, the stored tree read back, the answers and refusals of
// commands, the `collections:changed` events since the last look, a real failure of the n-th
// statement of the next command, and the tree's soundness checked after every command: every
// folder at depth 3 or less, none its own ancestor, and no folder or playlist gone that no
// successful delete took.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/playlists/playlist_commands.hpp"
#include "zuno/core/playlists/playlists_state.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::playlists {

inline constexpr std::int64_t kTreeNow = 1'700'000'000'000;

// One stored folder or playlist as the tree test reads it.
struct TreeFolder {
    std::int64_t id = 0;
    std::optional<std::int64_t> parent;
    std::int64_t position = 0;
    bool collapsed = false;
    bool operator==(const TreeFolder&) const = default;
};
struct TreePlaylist {
    std::int64_t id = 0;
    std::optional<std::int64_t> folder;
    std::int64_t position = 0;
    bool pinned = false;
    bool deleted = false;
    bool operator==(const TreePlaylist&) const = default;
};

class PlaylistTreeLibrary : public catalog::CatalogLibrary {
  protected:
    using json = nlohmann::json;

    PlaylistTreeLibrary() {
        auto state = host().app().states().find<ipc::AppState>();
        state->playlists = make_playlists_state(catalog().store, [] { return kTreeNow; });
        ipc::register_playlist_commands(host().router());
        statements();
    }
    ~PlaylistTreeLibrary() override {
        if (reopened_) {
            store::close_store_pools(*reopened_);
        }
    }

    // Closes the store's pools and opens the database file again; the commands use the new one.
    void reopen_store() {
        const std::filesystem::path path = catalog().store.writer->path();
        store::close_store_pools(catalog().store);
        auto opened = store::open_store(path);
        ASSERT_TRUE(opened) << opened.error().debug();
        reopened_ = opened->store;
        host().app().states().find<ipc::AppState>()->playlists =
            make_playlists_state(*reopened_, [] { return kTreeNow; });
    }

    // Every folder and playlist deleted with plain SQL, for a test that starts over.
    void clear_tree() {
        sql().exec("DELETE FROM playlists; DELETE FROM playlist_folders;");
        known_folders_.clear();
        known_playlists_.clear();
    }

    // A folder written by a test's own statement, to be counted as known.
    void allow_known_folder(std::int64_t id) { known_folders_.insert(id); }

    // A folder written directly; its id.
    std::int64_t folder(const std::string& name, std::optional<std::int64_t> parent = {},
                        std::int64_t position = 0) {
        sql().exec("INSERT INTO playlist_folders (name, parent_id, position) VALUES (" +
                   zuno::testing::sql_quote(name) + ", " + text(parent) + ", " +
                   std::to_string(position) + ")");
        const auto id = sql().last_insert_rowid();
        known_folders_.insert(id);
        return id;
    }
    // A playlist written directly (in the bin on request); its id.
    std::int64_t playlist(const std::string& name, std::optional<std::int64_t> folder = {},
                          std::int64_t position = 0, bool deleted = false) {
        sql().exec(
            "INSERT INTO playlists (name, folder_id, position, created_at, updated_at, "
            "deleted_at) VALUES (" +
            zuno::testing::sql_quote(name) + ", " + text(folder) + ", " + std::to_string(position) +
            ", 5, 6, " + (deleted ? "7" : "NULL") + ")");
        const auto id = sql().last_insert_rowid();
        known_playlists_.insert(id);
        return id;
    }

    std::vector<TreeFolder> stored_folders() {
        std::vector<TreeFolder> out;
        for (const auto& row : sql().rows(
                 "SELECT id, IFNULL(parent_id, 0), position, collapsed FROM playlist_folders "
                 "ORDER BY id")) {
            const auto f = fields(row);
            out.push_back({f[0], f[1] == 0 ? std::nullopt : std::optional(f[1]), f[2], f[3] != 0});
        }
        return out;
    }
    std::vector<TreePlaylist> stored_playlists() {
        std::vector<TreePlaylist> out;
        for (const auto& row :
             sql().rows("SELECT id, IFNULL(folder_id, 0), position, pinned, deleted_at IS NOT NULL "
                        "FROM playlists ORDER BY id")) {
            const auto f = fields(row);
            out.push_back(
                {f[0], f[1] == 0 ? std::nullopt : std::optional(f[1]), f[2], f[3] != 0, f[4] != 0});
        }
        return out;
    }
    // The folders of a parent in (position, id) order.
    std::vector<std::int64_t> folder_order(const std::optional<std::int64_t>& parent) {
        return ids("SELECT id FROM playlist_folders WHERE parent_id IS " + text(parent) +
                   " ORDER BY position, id");
    }
    // The playlists of a folder in (position, id) order, the bin included unless `live_only`.
    std::vector<std::int64_t> playlist_order(const std::optional<std::int64_t>& folder,
                                             bool live_only = false) {
        return ids("SELECT id FROM playlists WHERE folder_id IS " + text(folder) +
                   (live_only ? " AND deleted_at IS NULL" : "") + " ORDER BY position, id");
    }
    std::vector<std::int64_t> folder_positions(const std::vector<std::int64_t>& order) {
        return positions("playlist_folders", order);
    }
    std::vector<std::int64_t> playlist_positions(const std::vector<std::int64_t>& order) {
        return positions("playlists", order);
    }
    std::optional<std::int64_t> parent_of(std::int64_t folder) {
        const auto row = sql().one("SELECT IFNULL(parent_id, 0) FROM playlist_folders WHERE id = " +
                                   std::to_string(folder));
        const auto id = std::stoll(row);
        return id == 0 ? std::nullopt : std::optional(id);
    }
    // Every row of both tables, every column, as text.
    std::vector<std::string> stored_state() {
        auto out = sql().rows("SELECT * FROM playlist_folders ORDER BY id");
        for (auto& row : sql().rows("SELECT * FROM playlists ORDER BY id")) {
            out.push_back(std::move(row));
        }
        return out;
    }

    json answer(const std::string& command, const json& args = json::object()) {
        auto outcome = host().invoke(command, args);
        EXPECT_TRUE(outcome.resolved()) << command << " " << args.dump() << ": " << outcome.json;
        const json value = outcome.resolved() ? outcome.value() : json();
        if (outcome.resolved() && command == "playlist_folder_create") {
            known_folders_.insert(value["id"].get<std::int64_t>());
        }
        if (outcome.resolved() && command == "playlist_folder_delete") {
            known_folders_.erase(args["id"].get<std::int64_t>());
        }
        expect_sound_tree(command);
        return value;
    }
    // The refusal's code and message.
    std::pair<std::string, std::string> refusal(const std::string& command, const json& args) {
        auto outcome = host().invoke(command, args);
        EXPECT_FALSE(outcome.resolved()) << command << " " << args.dump() << ": " << outcome.json;
        expect_sound_tree(command);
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
    // The statements started since the last call, without the pools' own check.
    std::vector<std::string> own_statements() {
        auto all = statements();
        std::erase(all, std::string("SELECT 1"));
        return all;
    }
    // Makes the n-th statement from now (1 for the next; the pools' own check, a new
    // connection's set-up and the starts of triggers are not counted) fail for real, once; the
    // text of the one it failed is kept in `failed`.
    void fail_nth_statement(int n, std::shared_ptr<std::string> failed) {
        auto seen = std::make_shared<std::atomic<int>>(0);
        fail_statement([seen, n, failed](std::string_view sql) {
            if (sql == "SELECT 1" || sql.starts_with("PRAGMA") || sql.starts_with("--")) {
                return false;
            }
            if (++*seen != n) {
                return false;
            }
            *failed = std::string(sql);
            return true;
        });
    }

    // A planted tree that breaks the rules on purpose turns the soundness check off.
    void allow_unsound_tree() { check_tree_ = false; }

    // Depth 3 or less, no folder its own ancestor, nothing gone that no delete took.
    void expect_sound_tree(const std::string& after) {
        if (!check_tree_) {
            return;
        }
        std::map<std::int64_t, std::optional<std::int64_t>> parents;
        for (const auto& f : stored_folders()) {
            parents[f.id] = f.parent;
        }
        for (const auto& [id, parent] : parents) {
            std::size_t depth = 1;
            auto up = parent;
            while (up && depth <= parents.size()) {
                EXPECT_NE(*up, id) << "folder " << id << " is its own ancestor after " << after;
                if (*up == id || !parents.contains(*up)) {
                    break;
                }
                up = parents[*up];
                ++depth;
            }
            EXPECT_LE(depth, 3u) << "folder " << id << " after " << after;
        }
        std::set<std::int64_t> folders;
        for (const auto& [id, parent] : parents) {
            folders.insert(id);
        }
        EXPECT_EQ(folders, known_folders_) << "the folders after " << after;
        std::set<std::int64_t> playlists;
        for (const auto& p : stored_playlists()) {
            playlists.insert(p.id);
        }
        EXPECT_EQ(playlists, known_playlists_) << "the playlists after " << after;
    }

  private:
    static std::string text(const std::optional<std::int64_t>& id) {
        return id ? std::to_string(*id) : std::string("NULL");
    }
    static std::vector<std::int64_t> fields(const std::string& row) {
        std::vector<std::int64_t> out;
        std::size_t start = 0;
        for (;;) {
            const auto bar = row.find('|', start);
            out.push_back(std::stoll(row.substr(start, bar - start)));
            if (bar == std::string::npos) {
                return out;
            }
            start = bar + 1;
        }
    }
    std::vector<std::int64_t> ids(const std::string& query) {
        std::vector<std::int64_t> out;
        for (const auto& row : sql().rows(query)) {
            out.push_back(std::stoll(row));
        }
        return out;
    }
    std::vector<std::int64_t> positions(const std::string& table,
                                        const std::vector<std::int64_t>& order) {
        std::vector<std::int64_t> out;
        for (const auto id : order) {
            out.push_back(std::stoll(
                sql().one("SELECT position FROM " + table + " WHERE id = " + std::to_string(id))));
        }
        return out;
    }

    std::set<std::int64_t> known_folders_;
    std::set<std::int64_t> known_playlists_;
    bool check_tree_ = true;
    std::optional<store::Store> reopened_;
};

}  // namespace zuno::core::playlists
