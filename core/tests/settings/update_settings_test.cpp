// update_settings through the headless host on a real library.db: refusals, invalid values and
// failed writes leave everything as it was; a change is stored, announced and applied; a change
// that alters nothing writes nothing yet still applies.
#include <gtest/gtest.h>

#include "settings/settings_commands_fixture.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::settings_commands_testing {
namespace update_settings_test {

using domain::SettingsGroup;

class UpdateSettings : public SettingsCommandsFixture {
  protected:
    static domain::Settings with_library_and_online() {
        domain::Settings settings;
        settings.library.path = "/music/current";
        return settings;
    }
    UpdateSettings() : SettingsCommandsFixture(with_library_and_online()) {}
};

TEST_F(UpdateSettings, AChangeIsStoredPublishedAnnouncedAppliedAndAnswered) {
    auto outcome = update_group("layout", [](json& v) { v["sidebarWidth"] = 300; });
    ASSERT_TRUE(outcome.resolved()) << outcome.json;

    EXPECT_EQ(state_->settings->snapshot()->layout.sidebar_width, 300);
    EXPECT_EQ(outcome.json, serialize_settings(*state_->settings->snapshot()))
        << "the reply is the whole settings document, as get_settings writes it";
    EXPECT_EQ(stored_group("layout")["sidebarWidth"], 300);
    EXPECT_EQ(written_groups(), std::vector<std::string>{"layout"});
    EXPECT_EQ(changed_groups(), std::vector<std::string>{"layout"});
    ASSERT_EQ(applied().size(), 1u);
    EXPECT_EQ(applied()[0].layout.sidebar_width, 300);
    // Whatever group changed: the playback group, the next-track feed, then the audio group.
    EXPECT_EQ(zuno::testing::engine_command_names(engine_.take()),
              (std::vector<std::string>{"SetCrossfade", "SetGapless", "SetPauseFade", "SetRepeat",
                                        "SetNext", "SetOutputDevice", "SetOutputOptions",
                                        "SetResamplerQuality", "SetReplayGain", "SetEqualizer"}));
}

TEST_F(UpdateSettings, AnUpdateEqualToTheStoredGroupWritesNothingButStillApplies) {
    struct Case {
        const char* why;
        const char* group;
        std::function<void(json&)> edit;
    };
    const Case cases[] = {
        {"the layout group as it is", "layout", {}},
        {"0 and -0 are the same gain", "audio", [](json& v) { v["preampDb"] = -0.0; }},
        {"the library group with the current path", "library", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto before = row_of(c.group);
        const auto applied_before = applied().size();
        auto outcome = update_group(c.group, c.edit);
        ASSERT_TRUE(outcome.resolved()) << outcome.json;
        EXPECT_EQ(outcome.json, serialize_settings(*state_->settings->snapshot()));
        EXPECT_EQ(row_of(c.group), before);
        EXPECT_TRUE(written_groups().empty());
        EXPECT_TRUE(changed_groups().empty());
        EXPECT_EQ(applied().size(), applied_before + 1) << "the steps run after a no-op too";
        EXPECT_FALSE(engine_.take().empty());
    }
}

TEST_F(UpdateSettings, RefusalsAndInvalidValuesLeaveEverythingAsItWas) {
    domain::PlaybackSettings short_fade;
    short_fade.fade_duration_ms = 100;
    const std::string fade_reason = domain::validate_playback_settings(short_fade).error().message;
    const std::string folder_refusal =
        "The library folder can only be changed by choosing it in the folder dialog";
    const std::string online_refusal =
        "Online features can only be switched on by confirming in the native dialog";
    struct Case {
        const char* why;
        const char* group;
        std::function<void(json&)> edit;
        std::string message;
        const char* field;
    };
    const Case cases[] = {
        {"a fade below its range", "playback", [](json& v) { v["fadeDurationMs"] = 100; },
         "invalid Playback setting `fadeDurationMs`: " + fade_reason, "fadeDurationMs"},
        {"the master online switch turned on from the page", "online",
         [](json& v) { v["enabled"] = true; }, online_refusal, "enabled"},
        {"all three confirmed switches on: only the first refusal is told", "online",
         [](json& v) {
             v["enabled"] = true;
             v["background"] = true;
             v["checkUpdates"] = true;
         },
         online_refusal, "enabled"},
        {"background lookups on from the page", "online", [](json& v) { v["background"] = true; },
         "Background lookups can only be switched on by confirming in the native dialog",
         "background"},
        {"update checks on from the page", "online", [](json& v) { v["checkUpdates"] = true; },
         "Update checks can only be switched on by confirming in the native dialog",
         "checkUpdates"},
        {"another library folder", "library", [](json& v) { v["path"] = "/music/other"; },
         folder_refusal, "path"},
        {"the library folder removed", "library", [](json& v) { v["path"] = nullptr; },
         folder_refusal, "path"},
        {"a changed folder and an invalid value: the refusal runs first", "library",
         [](json& v) {
             v["path"] = "/music/other";
             v["coverCacheMb"] = 10;
         },
         folder_refusal, "path"},
        {"a sidebar outside its range", "layout", [](json& v) { v["sidebarWidth"] = 100; }, "",
         "sidebarWidth"},
    };
    const auto snapshot_before = serialize_settings(*state_->settings->snapshot());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto row_before = row_of(c.group);
        auto outcome = update_group(c.group, c.edit);
        ASSERT_TRUE(outcome.answered);
        ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject) << outcome.json;
        const auto error = outcome.value();
        EXPECT_EQ(error["code"], "SETTINGS_INVALID_VALUE");
        EXPECT_EQ(error["severity"], "warning");
        EXPECT_EQ(error["context"], (json{{"group", c.group}, {"field", c.field}}));
        if (!c.message.empty()) {
            EXPECT_EQ(error["message"], c.message);
        }
        EXPECT_EQ(row_of(c.group), row_before);
        EXPECT_EQ(serialize_settings(*state_->settings->snapshot()), snapshot_before);
    }
    EXPECT_TRUE(written_groups().empty());
    EXPECT_TRUE(changed_groups().empty());
    EXPECT_TRUE(applied().empty()) << "nothing is applied after a refusal";
    EXPECT_TRUE(engine_.take().empty());
}

TEST_F(UpdateSettings, ALibraryFolderSetWhileNoneIsIsRefusedToo) {
    auto settings = *state_->settings->snapshot();
    settings.library.path.reset();
    state_->settings->replace(settings);
    auto outcome = update_group("library", [](json& v) { v["path"] = "/music/new"; });
    ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject);
    EXPECT_EQ(outcome.value()["message"],
              "The library folder can only be changed by choosing it in the folder dialog");
    EXPECT_FALSE(state_->settings->snapshot()->library.path.has_value());
}

TEST_F(UpdateSettings, ConfirmedSwitchesMaySwitchOffAndStayOn) {
    auto settings = *state_->settings->snapshot();
    settings.online.enabled = true;
    settings.online.background = true;
    state_->settings->replace(settings);

    // Switching off is never refused.
    auto off = update_group("online", [](json& v) { v["background"] = false; });
    ASSERT_TRUE(off.resolved()) << off.json;
    EXPECT_FALSE(state_->settings->snapshot()->online.background);
    EXPECT_EQ(changed_groups(), std::vector<std::string>{"online"});

    // On while already on, nothing else changed: passes the check and is a no-op.
    const auto applied_before = applied().size();
    auto same = update_group("online", [](json& v) { v["enabled"] = true; });
    ASSERT_TRUE(same.resolved()) << same.json;
    EXPECT_EQ(written_groups(), std::vector<std::string>{"online"});
    EXPECT_TRUE(changed_groups().empty());
    EXPECT_EQ(applied().size(), applied_before + 1);
}

TEST_F(UpdateSettings, AFailedRowWriteKeepsTheOldSettingsEverywhere) {
    zuno::testing::fail_writes(*sql_, "settings", "INSERT");
    const auto row_before = row_of("layout");
    const auto before = serialize_settings(*state_->settings->snapshot());

    auto outcome = update_group("layout", [](json& v) { v["sidebarWidth"] = 300; });
    ASSERT_EQ(outcome.kind, ipc::ReplyKind::Reject) << outcome.json;
    EXPECT_EQ(outcome.value()["code"], "DB_SET_SETTING_FAILED");
    EXPECT_EQ(outcome.value()["severity"], "high");
    EXPECT_EQ(serialize_settings(*state_->settings->snapshot()), before);
    EXPECT_EQ(row_of("layout"), row_before);
    EXPECT_TRUE(changed_groups().empty());
    EXPECT_TRUE(applied().empty());
}

TEST_F(UpdateSettings, TheObjectAndTheTwoElementArrayFormsBothDecode) {
    auto object_form = host_.invoke(
        "update_settings",
        json{{"update",
              {{"group", "layout"},
               {"value", group_value("layout", [](json& v) { v["sidebarWidth"] = 200; })},
               {"ignored", true}}}});
    ASSERT_TRUE(object_form.resolved()) << object_form.json;
    EXPECT_EQ(state_->settings->snapshot()->layout.sidebar_width, 200);

    auto array_form =
        host_.invoke("update_settings",
                     json{{"update", json::array({"layout", group_value("layout", [](json& v) {
                                                      v["sidebarWidth"] = 210;
                                                  })})}});
    ASSERT_TRUE(array_form.resolved()) << array_form.json;
    EXPECT_EQ(state_->settings->snapshot()->layout.sidebar_width, 210);
    EXPECT_EQ(changed_groups(), (std::vector<std::string>{"layout", "layout"}));
}

TEST_F(UpdateSettings, AMissingOrMalformedUpdateIsRefusedBeforeTheWriteLock) {
    struct Case {
        const char* why;
        json args;
        std::string starts_with;
    };
    const Case cases[] = {
        {"no update at all", json::object(), "command update_settings missing required key update"},
        {"not an update", json{{"update", 5}},
         "invalid args `update` for command `update_settings`: "},
        {"no such group", update("nope", json::object()),
         "invalid args `update` for command `update_settings`: "},
        {"a value the group's reader refuses", update("layout", json{{"sidebarWidth", "wide"}}),
         "invalid args `update` for command `update_settings`: "},
        {"an array of three", json{{"update", json::array({"layout", json::object(), 1})}},
         "invalid args `update` for command `update_settings`: "},
    };
    // Held by the test: a body that reached for it would never answer.
    std::unique_lock held(state_->settings->write_lock());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto outcome = host_.invoke("update_settings", c.args);
        ASSERT_TRUE(outcome.answered) << "the write lock was taken";
        EXPECT_EQ(outcome.kind, ipc::ReplyKind::Reject);
        EXPECT_TRUE(outcome.value().get<std::string>().starts_with(c.starts_with)) << outcome.json;
    }
    held.unlock();
    EXPECT_TRUE(written_groups().empty());
    EXPECT_TRUE(applied().empty());
}

TEST_F(UpdateSettings, ANewCoverCacheLimitStartsOneTrimAndTheSameOneNone) {
    auto first = update_group("library", [](json& v) { v["coverCacheMb"] = 64; });
    ASSERT_TRUE(first.resolved()) << first.json;
    EXPECT_EQ(state_->library_sync->cover_cache_limit_bytes->load(), 64ull * 1'048'576);
    EXPECT_EQ(trims_.load(), 1);

    auto again = update_group("library", [](json& v) { v["coverCacheMb"] = 64; });
    ASSERT_TRUE(again.resolved()) << again.json;
    EXPECT_EQ(trims_.load(), 1) << "an unchanged limit starts no trim";

    auto other_group = update_group("layout", [](json& v) { v["sidebarWidth"] = 300; });
    ASSERT_TRUE(other_group.resolved());
    EXPECT_EQ(trims_.load(), 1);
}

TEST_F(UpdateSettings, TheLibraryGroupReachesTheLibrarySync) {
    auto outcome = update_group("library", [](json& v) {
        v["artistSeparators"] = json::array({",", " & "});
        v["ledgerSnapshotsKeep"] = 12;
    });
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    EXPECT_EQ(state_->library_sync->artist_separators->snapshot(),
              (std::vector<std::string>{",", " & "}));
    EXPECT_EQ(state_->library_sync->ledger_snapshots_keep->load(), 12u);
}

}  // namespace update_settings_test
}  // namespace zuno::core::settings_commands_testing
