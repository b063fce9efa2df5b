// get_library_path through the headless host, with the settings loaded from a real library.db
// whose library row holds (or lacks) a folder.
#include <gtest/gtest.h>

#include <optional>

#include "zuno/core/commands/settings/settings_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::get_library_path_test {

using nlohmann::json;

// The answer of get_library_path once the library row holds `path` (no row for none).
json library_path_answer(const std::optional<std::string>& path) {
    zuno::testing::TempFolder folder;
    const auto db = folder.path() / "library.db";
    auto opened = store::open_store(db);
    EXPECT_TRUE(opened.has_value());
    auto store = opened->store;
    if (path) {
        domain::LibrarySettings library;
        library.path = path;
        zuno::testing::SqlFile sql(db);
        sql.exec("INSERT INTO settings (\"group\", json, updated_at) VALUES ('library', " +
                 zuno::testing::sql_quote(domain::write_settings_group(library)) + ", 1)");
    }
    json answer;
    {
        ipc::HeadlessHost host;
        ipc::register_settings_commands(host.router());
        auto state = std::make_shared<ipc::AppState>();
        auto loaded = load_settings(store, nullptr, std::nullopt);
        EXPECT_TRUE(loaded.has_value());
        state->settings = *loaded;
        host.app().states().manage(state);
        auto outcome = host.invoke("get_library_path");
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        answer = outcome.value();
    }
    store::close_store_pools(store);
    return answer;
}

TEST(GetLibraryPath, AnswersTheSavedFolderAsStoredOrNull) {
    struct Case {
        const char* why;
        std::optional<std::string> stored;
        json expected;
    };
    const Case cases[] = {
        {"before a folder is chosen", std::nullopt, nullptr},
        {"a chosen folder", "/home/ana/Música", "/home/ana/Música"},
        {"only white space is no folder", " \t\u3000", nullptr},
        {"a folder is answered untrimmed", " /srv/music ", " /srv/music "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(library_path_answer(c.stored), c.expected);
    }
}

}  // namespace zuno::core::get_library_path_test
