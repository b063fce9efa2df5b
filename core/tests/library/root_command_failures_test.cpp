// The root commands when a step fails part-way, through the headless host over a real
// library.db and real folders: a sync service that gets no thread, and store statements that a
// trigger or a view makes fail after an earlier one of the same command has run.
#include <gtest/gtest.h>

#include <functional>
#include <system_error>

#include "library/root_commands_rig.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::library {
namespace {

using dialogs::DialogStep;
using testing::RootCommandsRig;

// A root at Music, switched on or off, with one track and one excluded folder "Old".
std::int64_t add_root(RootCommandsRig& rig, bool enabled) {
    const auto id = rig.roots.add_root_row(rig.roots.folder("Music"), enabled);
    rig.roots.add_exclude(id, "Old");
    rig.roots.sql().exec(
        "INSERT INTO tracks (root_id, path, rel_path, title, added_at, updated_at, "
        "root_offline) VALUES (" +
        std::to_string(id) + ", '/m/a', 'a', 'A', 1, 1, " + (enabled ? "0" : "1") + ")");
    return id;
}

// The root's running service, started as a rescan starts it.
std::optional<runtime::CancellationSource> start(RootCommandsRig& rig, std::int64_t id) {
    EXPECT_TRUE(rig.call("root_rescan", {{"id", id}}).resolved());
    return rig.roots.service_of(id);
}

void fail_thread_creation(RootCommandsRig& rig) {
    rig.roots.parts().start_thread = [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "no thread");
    };
}

// "path|enabled|status" of every root, the tracks' offline marks and every excluded folder, read
// past a view that stands in for the roots table.
std::string stored(RootCommandsRig& rig) {
    auto& sql = rig.roots.sql();
    const std::string roots =
        sql.one("SELECT count(*) FROM sqlite_master WHERE name = 'library_roots_hidden'") == "1"
            ? "library_roots_hidden"
            : "library_roots";
    return sql.one(
        "SELECT coalesce((SELECT group_concat(path || '|' || enabled || '|' || "
        "status, ';') FROM " +
        roots +
        "), '') || ' tracks ' || coalesce((SELECT group_concat(root_offline) FROM "
        "tracks), '') || ' excludes ' || coalesce((SELECT group_concat(rel_path) "
        "FROM library_excludes), '')");
}

TEST(RootCommandFailures, ASyncThatGetsNoThreadIsAnErrorAndTheRootShowsOffline) {
    struct Row {
        const char* what;
        bool enabled;      // the root before the call
        bool running;      // with a running service
        const char* call;  // "add" picks a new folder
        nlohmann::json args;
        const char* status_after;
    };
    const std::vector<Row> rows = {
        {"switching on a switched-off root",
         false,
         false,
         "root_set_enabled",
         {{"enabled", true}},
         "1|offline"},
        {"rescanning a root with no service", true, false, "root_rescan", {}, "1|offline"},
        {"excludes of a root with no service",
         true,
         false,
         "excludes_set",
         {{"excludes", {"New"}}},
         "1|offline"},
        {"adding a new folder", true, false, "add", {}, "1|offline"},
        {"rescanning a running root keeps its service", true, true, "root_rescan", {}, "1|ok"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        RootCommandsRig rig;
        std::int64_t id = 0;
        std::optional<runtime::CancellationSource> service;
        if (std::string_view(row.call) != "add") {
            id = rig.roots.add_root_row(rig.roots.folder(row.what), row.enabled);
            if (row.running) {
                service = start(rig, id);
            }
        }
        fail_thread_creation(rig);
        rig.host.clear_events();

        ipc::InvokeOutcome outcome;
        if (std::string_view(row.call) == "add") {
            const auto folder = rig.roots.folder(row.what);
            rig.pickers->push(DialogStep::choose(folder));
            outcome = rig.call("root_add");
            id = std::stoll(rig.roots.sql().one("SELECT max(id) FROM library_roots"));
        } else {
            auto args = row.args;
            args["id"] = id;
            outcome = rig.call(row.call, args);
        }
        EXPECT_EQ(rig.code_of(outcome), "LIBRARY_PATH_OPEN_FAILED") << outcome.json;
        EXPECT_EQ(rig.library_changes(), 0u);
        EXPECT_EQ(rig.roots.root_row(id),
                  (rig.roots.disk() / row.what).string() + "|" + row.status_after);
        if (row.running) {
            ASSERT_TRUE(service);
            EXPECT_FALSE(service->is_cancelled()) << "the running service goes on";
            EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
        } else {
            EXPECT_TRUE(rig.roots.running().empty()) << "no service is recorded";
        }
    }
}

TEST(RootCommandFailures, AFailedStatementLeavesTheRootAsItWas) {
    struct Row {
        const char* what;
        bool enabled;  // the root before the call, with a running service when on
        const char* call;
        nlohmann::json args;
        // Makes a statement of the call fail: a table and event for a trigger, or a table, a
        // column and a condition for a read.
        std::function<void(zuno::testing::SqlFile&)> break_store;
        const char* code;
    };
    const auto tracks_update = [](zuno::testing::SqlFile& sql) {
        zuno::testing::fail_writes(sql, "tracks", "UPDATE");
    };
    const std::vector<Row> rows = {
        {"removing, when the tracks cannot be hidden",
         true,
         "root_remove",
         {},
         tracks_update,
         "DB_SAVE_ROOT_FAILED"},
        {"switching off, when the tracks cannot be hidden",
         true,
         "root_set_enabled",
         {{"enabled", false}},
         tracks_update,
         "DB_SAVE_ROOT_FAILED"},
        {"switching on, when the tracks cannot be shown",
         false,
         "root_set_enabled",
         {{"enabled", true}},
         tracks_update,
         "DB_SAVE_ROOT_FAILED"},
        {"new excludes that cannot be read back",
         true,
         "excludes_set",
         {{"excludes", {"New"}}},
         [](zuno::testing::SqlFile& sql) {
             zuno::testing::fail_reads(
                 sql, "library_roots", "status",
                 "EXISTS (SELECT 1 FROM library_excludes WHERE rel_path = 'New')");
         },
         "DB_LIST_ROOTS_FAILED"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        RootCommandsRig rig;
        const auto id = add_root(rig, row.enabled);
        std::optional<runtime::CancellationSource> service;
        if (row.enabled) {
            service = start(rig, id);
        }
        const auto before = stored(rig);
        row.break_store(rig.roots.sql());
        rig.host.clear_events();

        auto args = row.args;
        args["id"] = id;
        const auto outcome = rig.call(row.call, args);
        EXPECT_EQ(rig.code_of(outcome), row.code) << outcome.json;
        EXPECT_EQ(rig.library_changes(), 0u);
        EXPECT_EQ(stored(rig), before) << "nothing of the call stays";
        if (row.enabled) {
            ASSERT_TRUE(service);
            EXPECT_FALSE(service->is_cancelled()) << "the root's service goes on";
            EXPECT_EQ(rig.roots.running(), (std::vector<std::int64_t>{id}));
        } else {
            EXPECT_TRUE(rig.roots.running().empty());
        }
    }
}

}  // namespace
}  // namespace zuno::core::library
