// The enrichment host against the running program's state: safe mode switched through its
// commands turns every online feature off for the worker and back, a settings update is seen
// at the next call, and the playing probe follows the engine's status.
#include <gtest/gtest.h>

#include "helpers/temp_folder.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/enrich/program_enrich_host.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/test_engine_link.hpp"

namespace zuno::core::enrich {
namespace {

class ProgramEnrichHostTest : public ::testing::Test {
  protected:
    // The app state managed by the headless host is the same object whose settings and safe_mode
    // are handed to the enrichment host, so a command invoked through the router changes what
    // enrich reports with no other link between them.
    ProgramEnrichHostTest() {
        ipc::register_app_commands(host.router(), ipc::AppCommandServices{"2.40.5", {}});
        auto opened = store::open_store(folder / "library.db");
        EXPECT_TRUE(opened.has_value());
        db = opened->store;
        domain::Settings settings;
        settings.online.enabled = true;
        settings.online.lyrics = true;
        settings.online.background = true;
        // The opposite of the value expected under safe mode, so the comparison there can't pass
        // on the stored group.
        settings.online.background_idle_only = false;
        state->settings = std::make_shared<SettingsService>(db, settings);
        state->engine = engine.handle;
        host.app().states().manage(state);
        // The engine handle has to be in place before this, because a probe made from a null
        // engine reports not playing.
        enrich = std::make_shared<ProgramEnrichHost>(state->settings, state->safe_mode,
                                                     audio::is_playing_probe(state->engine));
    }
    ~ProgramEnrichHostTest() override { store::close_store_pools(db); }

    // Declared first and so destroyed last: the database file's folder outlives the store that the
    // destructor body closes.
    zuno::testing::TempFolder folder;
    store::Store db;
    ipc::HeadlessHost host;
    zuno::testing::TestEngineLink engine;
    std::shared_ptr<ipc::AppState> state = std::make_shared<ipc::AppState>();
    std::shared_ptr<ProgramEnrichHost> enrich;
};

TEST_F(ProgramEnrichHostTest, SafeModeSwitchesEveryOnlineFeatureOffWhileItLasts) {
    EXPECT_EQ(enrich->online_settings(), state->settings->snapshot()->online);

    ASSERT_TRUE(host.invoke("safe_mode_enter").resolved());
    // The whole group is compared, so lyrics and background, stored as true, must come back at
    // their defaults along with the master switch.
    domain::OnlineSettings off;
    off.enabled = false;
    off.background_idle_only = true;
    EXPECT_EQ(enrich->online_settings(), off) << "the master switch is still on in the store";
    EXPECT_TRUE(state->settings->snapshot()->online.enabled) << "nothing stored is changed";

    ASSERT_TRUE(host.invoke("safe_mode_exit").resolved());
    EXPECT_TRUE(enrich->online_settings().enabled);
    EXPECT_TRUE(enrich->online_settings().lyrics);

    // The change starts from a copy of the whole snapshot, so the fields it doesn't touch keep
    // their values when the settings are replaced.
    auto updated = *state->settings->snapshot();
    updated.online.covers = true;
    state->settings->replace(updated);
    EXPECT_TRUE(enrich->online_settings().covers) << "a replaced group is seen at the next call";
}

TEST_F(ProgramEnrichHostTest, IsPlayingOnlyWhileTheEnginePlays) {
    EXPECT_FALSE(
        ProgramEnrichHost(state->settings, state->safe_mode, audio::is_playing_probe(nullptr))
            .is_playing())
        << "no engine";
    // One engine and one host go through the three states in turn. Playing comes first, so Paused
    // must turn an answer of true back to false.
    for (const auto& [status, playing] : {std::pair{domain::PlaybackStatus::Playing, true},
                                          std::pair{domain::PlaybackStatus::Paused, false},
                                          std::pair{domain::PlaybackStatus::Stopped, false}}) {
        zuno::audio::EngineState published;
        published.status = status;
        engine.publish(published);
        EXPECT_EQ(enrich->is_playing(), playing) << static_cast<int>(status);
    }
}

}  // namespace
}  // namespace zuno::core::enrich
