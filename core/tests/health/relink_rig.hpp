#pragma once
// missing_relink through the headless host over a roots rig (a real library.db, real folders,
// the scripted folder dialog), with tracks written by plain SQL and a look at their location
// columns.
#include <string>
#include <utility>

#include "health/relink_files.hpp"
#include "library/hosted_roots_rig.hpp"
#include "zuno/core/commands/health/health_commands.hpp"

namespace zuno::core::health::testing {

// A track row as the scan would have left it: missing (since 5) with its root online unless
// said otherwise; no content key when none is given.
struct RelinkTrack {
    RelinkTrack(std::int64_t root, std::string stored_path,
                std::optional<std::string> key = std::nullopt)
        : root_id(root), path(std::move(stored_path)), file_key(std::move(key)) {}
    RelinkTrack& rel(std::string relative) {
        rel_path = std::move(relative);
        return *this;
    }
    RelinkTrack& size(std::int64_t bytes) {
        size_bytes = bytes;
        return *this;
    }
    RelinkTrack& titled(std::string text) {
        title = std::move(text);
        return *this;
    }
    RelinkTrack& present() {
        missing = false;
        return *this;
    }
    RelinkTrack& offline() {
        root_offline = true;
        return *this;
    }

    std::int64_t root_id;
    std::string path;
    std::optional<std::string> file_key;
    std::string rel_path;
    std::int64_t size_bytes = 0;
    bool missing = true;
    bool root_offline = false;
    std::string title = "Song";
};

class RelinkRig : public library::testing::HostedRootsRig {
  public:
    explicit RelinkRig(RelinkSteps steps = {}) : HostedRootsRig("en") {
        ipc::register_missing_relink_command(host.router(), std::move(steps));
    }

    zuno::testing::SqlFile& sql() { return roots.sql(); }

    std::int64_t add_track(const RelinkTrack& track) {
        using zuno::testing::sql_quote;
        const std::string path = sql_quote(track.path);
        sql().exec(
            "INSERT INTO tracks (root_id, path, rel_path, dir, title, file_key, size_bytes, "
            "added_at, updated_at, missing_since, root_offline) VALUES (" +
            std::to_string(track.root_id) + ", " + path + ", " + sql_quote(track.rel_path) +
            ", rtrim(" + path + ", replace(replace(" + path + ", '/', ''), '\\', '')), " +
            sql_quote(track.title) + ", " +
            (track.file_key ? sql_quote(*track.file_key) : std::string("NULL")) + ", " +
            std::to_string(track.size_bytes) + ", 1, 1, " + (track.missing ? "5" : "NULL") + ", " +
            (track.root_offline ? "1" : "0") + ")");
        return sql().last_insert_rowid();
    }

    // Shows the folder dialog answering `step`, from a clean event record.
    ipc::InvokeOutcome relink(std::int64_t id, dialogs::DialogStep step) {
        dialogs->push(std::move(step));
        host.clear_events();
        return call("missing_relink", nlohmann::json{{"id", id}});
    }

    // "root_id|path|rel_path|dir|missing_since|root_offline|forgotten_at" (NULL as "-").
    std::string location(std::int64_t id) {
        return sql().one(
            "SELECT root_id || '|' || path || '|' || rel_path || '|' || dir || '|' || "
            "coalesce(missing_since, '-') || '|' || root_offline || '|' || "
            "coalesce(forgotten_at, '-') FROM tracks WHERE id = " +
            std::to_string(id));
    }
    // Every column of every track, one text per row in id order.
    std::vector<std::string> all_tracks() {
        std::string columns;
        for (const auto& name : sql().rows("SELECT name FROM pragma_table_info('tracks')")) {
            columns += (columns.empty() ? "" : " || '|' || ") + ("quote(" + name + ")");
        }
        return sql().rows("SELECT " + columns + " FROM tracks ORDER BY id");
    }
};

}  // namespace zuno::core::health::testing
