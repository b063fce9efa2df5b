// The theme commands through the headless host, on a real library.db with the settings service
// and the recording event sink: the catalogue, the active theme, saving from the editor,
// deleting, and a theme task that does not finish.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "theme/theme_text_fixture.hpp"
#include "zuno/core/commands/theme/theme_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/theme/builtin_themes.hpp"
#include "zuno/core/theme/theme_file.hpp"
#include "zuno/core/theme/theme_folder.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;
using nlohmann::json;

// The values beside the id are set so that a change of theme can be shown to leave them alone.
domain::Settings settings_with_active(std::string id) {
    domain::Settings settings;
    settings.appearance.active_theme_id = std::move(id);
    settings.appearance.show_ratings = true;
    settings.appearance.visualizer_power_saver = true;
    settings.appearance.user_css_enabled = false;
    settings.appearance.font_mono = domain::FontChoice::System;
    return settings;
}

// Each test gets its own database, themes folder and headless host. Commands go through the host's
// router, as from the frontend, and a test then looks at the answer, the files, the events sent
// and the settings rows written.
class ThemeCommands : public ::testing::Test {
  protected:
    ThemeCommands() {
        auto opened = store::open_store(config_ / "library.db");
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store_ = opened->store;
        const auto initial = settings_with_active("daybreak");
        // Every settings group gets its row before the triggers below exist, so these first writes
        // do not appear in the log.
        for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i)
            EXPECT_TRUE(
                persist_settings_group(store_, initial, static_cast<domain::SettingsGroup>(i)));
        // A second connection to the same file. The triggers are part of the database's schema, so
        // they also fire for writes made through the store's own connections.
        sql_.emplace(config_ / "library.db");
        sql_->exec("CREATE TABLE settings_write_log (grp TEXT NOT NULL)");
        // Both kinds of write are logged, so the count does not depend on whether a setting is
        // saved by inserting or by updating its row.
        for (const char* event : {"INSERT", "UPDATE"}) {
            sql_->exec(std::string("CREATE TRIGGER log_settings_") + event + " AFTER " + event +
                       " ON settings BEGIN INSERT INTO settings_write_log (grp) VALUES "
                       "(NEW.\"group\"); END");
        }

        auto folders = std::make_shared<ipc::AppFolders>();
        folders->config = config_.path();
        folders->themes = config_ / "themes";
        stdfs::create_directories(folders->themes);
        stdfs::create_directories(config_ / "css/themes");
        state_ = std::make_shared<ipc::AppState>();
        state_->folders = folders;
        // The service, the theme store and the commands all work on the same database and folders
        // as the fixture, which lets a test check their effects directly.
        state_->store = std::make_shared<const store::Store>(store_);
        state_->settings = std::make_shared<SettingsService>(
            store_, initial, ipc::events::make_app_event_sink(host_.app()));
        state_->themes = std::make_shared<ThemeStore>(folders);
        // The hook gets the name of the running command. When it throws, the command's task ends
        // as if its work had thrown.
        ipc::register_theme_commands(
            host_.router(), host_.runtime().blocking(),
            ipc::ThemeCommandOptions{[this](std::string_view command) {
                if (failing_task_)
                    throw std::runtime_error("seam: " + std::string(command));
            }});
        host_.app().states().manage(state_);
    }
    // The order matters: the host's runtime stops first, so no task is left using the store or
    // this object; then the logging connection closes, then the store's pools. The temporary
    // folder is the first member and so is destroyed last, after the database files are closed.
    ~ThemeCommands() override {
        host_.runtime().shutdown(std::chrono::seconds(5));
        sql_.reset();
        store::close_store_pools(store_);
    }

    const stdfs::path& themes_dir() const { return state_->themes->themes_dir; }
    void write_theme_file(std::string_view name, std::string_view text) {
        std::ofstream(themes_dir() / std::string(name), std::ios::binary) << text;
    }
    std::string file_text(const stdfs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::vector<std::string> settings_row_writes() {
        return sql_->rows("SELECT grp FROM settings_write_log");
    }
    // Takes the events out of the host, so each call gives only those sent since the one before.
    std::vector<std::string> event_names() {
        std::vector<std::string> out;
        for (const auto& event : host_.take_events())
            out.push_back(event.name);
        return out;
    }
    domain::AppearanceSettings appearance() { return state_->settings->snapshot()->appearance; }

    // An error answer's code and message, or the plain rejection text as the message.
    static std::pair<std::string, std::string> failure_of(const ipc::InvokeOutcome& outcome) {
        EXPECT_TRUE(outcome.answered);
        EXPECT_FALSE(outcome.resolved()) << outcome.json;
        const auto value = outcome.value();
        if (value.is_string())
            return {"", value.get<std::string>()};
        return {value.value("code", ""), value.value("message", "")};
    }

    // A theme the editor sends: linen's JSON form under another id.
    static json editor_theme(std::string_view id) {
        auto linen = parse_theme_file(find_builtin_theme_file("linen.toml")->text);
        linen->id = std::string(id);
        linen->name = "Edited";
        std::string text;
        domain::serialize_theme(*linen, text);
        return json::parse(text);
    }

    zuno::testing::TempFolder config_;
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    ipc::HeadlessHost host_;
    std::shared_ptr<ipc::AppState> state_;
    // Atomic because the test's thread sets it and the hook may read it on a pool thread.
    std::atomic<bool> failing_task_{false};
};

TEST_F(ThemeCommands, LoadThemesListsTheFolderAsItIsNow) {
    auto empty = host_.invoke("load_themes");
    ASSERT_TRUE(empty.resolved()) << empty.json;
    std::vector<std::string> bundled(bundled_theme_ids().begin(), bundled_theme_ids().end());
    std::sort(bundled.begin(), bundled.end());
    // The bundled ids are named even though the folder is empty, so they do not come from the
    // files.
    EXPECT_EQ(empty.value(),
              (json{{"themes", json::array()}, {"skipped", 0}, {"bundled", bundled}}));

    write_theme_file("good.toml", testing::theme_file_for("good"));
    // An unfinished TOML line: the ending makes it a candidate, and parsing fails.
    write_theme_file("broken.toml", "id = ");
    write_theme_file("notes.txt", testing::theme_file_for("notes"));
    auto listed = host_.invoke("load_themes");
    ASSERT_TRUE(listed.resolved()) << listed.json;
    const auto catalog = listed.value();
    ASSERT_EQ(catalog["themes"].size(), 1u) << "the .txt is not listed";
    EXPECT_EQ(catalog["skipped"], 1) << "the broken file is counted, the .txt is not";
    std::string expected;
    domain::serialize_theme(*parse_theme_file(testing::theme_file_for("good")), expected);
    EXPECT_EQ(catalog["themes"][0], json::parse(expected))
        << "each theme as serialize_theme writes it";
    // Listing is a pure read and sends nothing to the frontend.
    EXPECT_TRUE(event_names().empty());
}

TEST_F(ThemeCommands, LoadThemesReadsAtMost256Files) {
    for (int i = 0; i < 300; ++i) {
        const std::string id = "t" + std::to_string(i);
        write_theme_file(id + ".toml", testing::theme_file_for(id));
    }
    auto listed = host_.invoke("load_themes");
    ASSERT_TRUE(listed.resolved()) << listed.json;
    EXPECT_EQ(listed.value()["themes"].size(), 256u);
    // Files past the limit are counted, not silently dropped: 300 - 256 = 44, and all 300 are
    // valid.
    EXPECT_EQ(listed.value()["skipped"], 44);
}

TEST_F(ThemeCommands, LoadThemesWithoutTheFolderFails) {
    // A missing folder is an error and not an empty catalogue, so the two can be told apart.
    stdfs::remove_all(themes_dir());
    const auto [code, message] = failure_of(host_.invoke("load_themes"));
    EXPECT_EQ(code, "THEME_READ_DIR_FAILED");
    EXPECT_EQ(message, "Failed to read themes directory: " + themes_dir().string());
}

// The id is checked for its form only: up to 64 characters are taken, 65 are not, and a
// well-formed id is stored even if no theme file has it.
TEST_F(ThemeCommands, SetActiveThemeChecksTheIdAndChangesThatKeyAlone) {
    const std::string id64 = zuno::testing::repeated_text("a", 64);
    struct Case {
        const char* why;
        std::string id;
        bool accepted;
    };
    const Case cases[] = {
        {"64 characters", id64, true},
        {"65 characters", id64 + "a", false},
        {"an upper-case letter", "Rirev", false},
        {"an underscore", "_", false},
        {"a leading dash", "-x", false},
        {"empty", "", false},
        {"an id no file carries is stored", "nowhere-to-be-found", true},
    };
    // Taken once, before the first change. Each accepted id replaces the last one, so this copy
    // with the new id is the whole expected state every time.
    const auto before = appearance();
    for (const auto& c : cases) {
        auto outcome = host_.invoke("set_active_theme", json{{"id", c.id}});
        if (!c.accepted) {
            EXPECT_EQ(failure_of(outcome),
                      std::make_pair(std::string("IPC_INVALID_ARGUMENT"),
                                     std::string("Invalid argument: theme id")))
                << c.why;
            continue;
        }
        ASSERT_TRUE(outcome.resolved()) << c.why << ": " << outcome.json;
        EXPECT_EQ(outcome.json, "null");
        auto expected = before;
        expected.active_theme_id = c.id;
        EXPECT_EQ(appearance(), expected) << c.why << ": the other seven keys keep their values";
        // Exactly one event. As the events of refused cases are not read in between, one sent by
        // mistake there would turn up in the next accepted case and fail it.
        EXPECT_EQ(event_names(), std::vector<std::string>{"settings:changed"}) << c.why;
    }
    // Two of the seven cases are accepted; a write by a refused one would raise the count.
    EXPECT_EQ(settings_row_writes().size(), 2u) << "one row write per accepted change";
}

TEST_F(ThemeCommands, SetActiveThemeToTheActiveIdWritesNothing) {
    // "daybreak" is the id the fixture starts with, so the command has nothing to change.
    auto outcome = host_.invoke("set_active_theme", json{{"id", "daybreak"}});
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_TRUE(settings_row_writes().empty());
    EXPECT_TRUE(event_names().empty());
}

TEST_F(ThemeCommands, SaveThemeWritesTheFileAndAnswersItsId) {
    auto saved = host_.invoke("save_theme", json{{"item", editor_theme("my-linen")}});
    ASSERT_TRUE(saved.resolved()) << saved.json;
    EXPECT_EQ(saved.value(), "my-linen");
    // Reads the file back from disk with the checks of the theme reader, which shows that the
    // saved text is a valid theme and not just that a file exists.
    auto read = read_theme_file_checked(themes_dir() / "my-linen.toml");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->name, "Edited");

    // The built-in text is put there first, so the save has a file to replace.
    write_theme_file("rirev.toml", find_builtin_theme_file("rirev.toml")->text);
    auto builtin = host_.invoke("save_theme", json{{"item", editor_theme("rirev")}});
    ASSERT_TRUE(builtin.resolved()) << builtin.json;
    EXPECT_EQ(parse_theme_file(file_text(themes_dir() / "rirev.toml"))->name, "Edited")
        << "a built-in id's file is replaced like any other";

    // Saving the active theme changes no setting and sends nothing.
    auto active = host_.invoke("save_theme", json{{"item", editor_theme("daybreak")}});
    ASSERT_TRUE(active.resolved()) << active.json;
    EXPECT_TRUE(event_names().empty());
    EXPECT_TRUE(settings_row_writes().empty());
}

TEST_F(ThemeCommands, SaveThemeRefusesABadItemAndWritesNothing) {
    // A bad item is turned away while the arguments are read. The answer is then plain text with
    // this prefix and no error code, which the empty string in the comparison below checks.
    const std::string prefix = "invalid args `item` for command `save_theme`: ";
    struct Case {
        const char* why;
        // Makes exactly one thing wrong in an otherwise valid theme.
        std::function<void(json&)> change;
        std::string reason;
    };
    const Case cases[] = {
        {"a twelfth key", [](json& t) { t["version"] = 2; },
         "unknown field `version`, expected one of `schema_version`, `id`, `name`, `appearance`, "
         "`radius`, `density`, `shadows`, `artwork_accent`, `typography`, `colors`, `layout`"},
        {"no layout", [](json& t) { t.erase("layout"); }, "missing field `layout`"},
        {"a version rule", [](json& t) { t["schema_version"] = 3; },
         "unsupported theme schema_version"},
        {"a value rule", [](json& t) { t["colors"]["ring"] = "#ggg"; },
         "invalid theme color: not a hex color"},
    };
    for (const auto& c : cases) {
        // Built afresh for each case, so one case's damage does not reach the next.
        json item = editor_theme("refused");
        c.change(item);
        EXPECT_EQ(failure_of(host_.invoke("save_theme", json{{"item", item}})),
                  std::make_pair(std::string(), prefix + c.reason))
            << c.why;
    }
    // All the cases share this id, so one check after the loop covers them.
    EXPECT_FALSE(stdfs::exists(themes_dir() / "refused.toml"));
}

TEST_F(ThemeCommands, ThemeDeleteRemovesOnlyTheFile) {
    write_theme_file("mine.toml", testing::theme_file_for("mine"));
    std::ofstream(config_ / "css/themes/mine.css") << "body { color: red }";
    // Makes the theme active, so the delete below acts on the theme in use.
    auto activated = host_.invoke("set_active_theme", json{{"id", "mine"}});
    ASSERT_TRUE(activated.resolved()) << activated.json;
    // Throws away the event of the activation, so the check at the end sees only what the deletes
    // send.
    event_names();

    struct Case {
        const char* why;
        std::string id;
        std::string code;  // "" for success
    };
    // The order matters, as the folder carries over between cases: "mine" is deleted by the fourth
    // and is therefore missing for the fifth. "rirev" has no file either, but a built-in id gets
    // its own code instead of THEME_NOT_FOUND.
    const Case cases[] = {
        {"an upper-case id", "Mine", "IPC_INVALID_ARGUMENT"},
        {"a full stop", "mine.toml", "IPC_INVALID_ARGUMENT"},
        {"a built-in id without its file", "rirev", "THEME_BUNDLED_PROTECTED"},
        {"the active theme", "mine", ""},
        {"twice", "mine", "THEME_NOT_FOUND"},
    };
    for (const auto& c : cases) {
        auto outcome = host_.invoke("theme_delete", json{{"id", c.id}});
        if (c.code.empty()) {
            ASSERT_TRUE(outcome.resolved()) << c.why << ": " << outcome.json;
            EXPECT_EQ(outcome.json, "null");
            continue;
        }
        EXPECT_EQ(failure_of(outcome).first, c.code) << c.why;
    }
    EXPECT_FALSE(stdfs::exists(themes_dir() / "mine.toml"));
    // Deleting neither falls back to another theme nor writes the setting, so the active id may
    // name a theme with no file.
    EXPECT_EQ(appearance().active_theme_id, "mine") << "the setting still names it";
    EXPECT_TRUE(stdfs::exists(config_ / "css/themes/mine.css")) << "its stylesheet stays";
    EXPECT_TRUE(event_names().empty());
}

TEST_F(ThemeCommands, ATaskThatDoesNotFinishAnswersTheCommandsOwnCode) {
    // From here on the hook throws in each command that runs a theme task.
    failing_task_ = true;
    struct Case {
        const char* command;
        json args;
        const char* code;
    };
    // The arguments are valid, so the failure comes from the task. Without it, deleting the absent
    // "never" would answer THEME_NOT_FOUND, so the code also shows that the work's own answer was
    // not used.
    const Case cases[] = {
        {"load_themes", json::object(), "THEME_READ_DIR_FAILED"},
        {"save_theme", json{{"item", editor_theme("never")}}, "THEME_SAVE_FAILED"},
        {"theme_delete", json{{"id", "never"}}, "THEME_DELETE_FAILED"},
    };
    for (const auto& c : cases) {
        auto outcome = host_.invoke(c.command, c.args);
        EXPECT_EQ(failure_of(outcome),
                  std::make_pair(std::string(c.code), std::string("The theme task failed")))
            << c.command;
        EXPECT_EQ(outcome.value()["severity"], "high") << c.command;
    }
    // The failed save leaves no file behind.
    EXPECT_FALSE(stdfs::exists(themes_dir() / "never.toml"));
}

}  // namespace
}  // namespace zuno::core::theme
