// The tray's rows over a fake tray: what each row reads at creation and after each change of
// playback, track, language and window, and that a refused row call leaves the later rows set.
#include <gtest/gtest.h>

#include <atomic>

#include "integration/tray/fake_tray.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/integration/tray/tray_state.hpp"
#include "zuno/core/ipc/app_exit.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::integration::tray {
namespace {

using domain::PlaybackStatus;

// Fixture with a complete tray over fakes: state with settings, a window in the main window slot,
// and a fake backend recording the calls it gets. Members are initialised in the order declared,
// before the constructor body, so the recording sink stands before the tray is made and outlives
// both the tray and the host.
class TrayRows : public ::testing::Test {
  protected:
    // The order counts: the state goes to the host with its settings already in it, and the window
    // is in its slot before the tray is made, so a later click or label refresh finds both.
    TrayRows() {
        state_->settings = std::make_shared<SettingsService>(store::Store{}, domain::Settings{});
        host_.app().states().manage(state_);
        auto slot = host_.app().states().find_or_create<ipc::MainWindowSlot>();
        slot->set(window_);
        // The last argument runs a handed-over task at once on the calling thread. That lets a
        // test read a label right after the call that changed it, with no loop to pump.
        tray_ = create_tray(host_.app(), backend_, {}, [](std::function<void()> task) { task(); });
    }

    // Changes a copy of the current settings and puts the whole copy back. This alone relabels
    // nothing: a row keeps its old text until something rewrites it, which the language test
    // depends on.
    void set_language(const std::string& language) {
        auto settings = *state_->settings->snapshot();
        settings.general.language = language;
        state_->settings->replace(settings);
    }

    std::vector<std::string> debug_lines() const {
        std::vector<std::string> lines;
        for (const auto& record : sink_->records()) {
            if (record.level == domain::log::Level::Debug && record.target == kTrayTarget) {
                lines.push_back(record.message);
            }
        }
        return lines;
    }

    zuno::testing::ScopedRecordingSink sink_;
    ipc::HeadlessHost host_;
    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<app::FakeWindow> window_ = std::make_shared<app::FakeWindow>();
    std::shared_ptr<FakeTray> backend_ = std::make_shared<FakeTray>();
    // Filled in the constructor body, not here, because creation needs the host to be set up
    // first. It is null when creation fails.
    std::shared_ptr<TrayState> tray_;
};

TEST_F(TrayRows, CreationBuildsTheNineEntriesAndTheIcon) {
    ASSERT_TRUE(tray_);
    // Both checks compare pointers: the tray found by type in the host and the one in the state's
    // own slot must be the very object that creation returned.
    EXPECT_EQ(host_.app().states().find<TrayState>(), tray_);
    EXPECT_EQ(state_->tray->get(), tray_);
    struct Expected {
        TrayRow row;
        const char* label;
        bool enabled;
    };
    // The texts before any report has come in. The like row is off because there is no track to
    // like. The window row reads "Hide Zuno" although the fake window starts hidden, so creation
    // does not work this text out from the window; the first refresh or window event corrects it.
    const Expected rows[] = {
        {TrayRow::NowPlaying, "Nothing playing", false},
        {TrayRow::PlayPause, "Play", true},
        {TrayRow::Previous, "Previous", true},
        {TrayRow::Next, "Next", true},
        {TrayRow::Like, "Like", false},
        {TrayRow::ShowHide, "Hide Zuno", true},
        {TrayRow::Quit, "Quit Zuno", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(tray_row_id(row.row));
        EXPECT_EQ(backend_->label(row.row), row.label);
        EXPECT_EQ(backend_->enabled(row.row), row.enabled);
    }
    EXPECT_EQ(backend_->separators, 2);
    // An empty optional stands for a separator, so the seven rows and two separators are compared
    // in one list, which fixes their order as well as their number.
    const std::vector<std::optional<TrayRow>> layout{
        TrayRow::NowPlaying, std::nullopt, TrayRow::PlayPause, TrayRow::Previous, TrayRow::Next,
        TrayRow::Like,       std::nullopt, TrayRow::ShowHide,  TrayRow::Quit};
    EXPECT_EQ(backend_->menu, layout);
    // Asserted rather than expected, because the lines below dereference the icon.
    ASSERT_TRUE(backend_->icon);
    EXPECT_EQ(backend_->icon->id, "zuno");
    EXPECT_EQ(backend_->icon->tooltip, "Zuno");
    EXPECT_EQ(backend_->icon->secondary_target, TrayRow::ShowHide);
    // A PNG whose header says 64 × 64, 8 bits, RGBA (colour type 6).
    const auto png = backend_->icon->png;
    // The highest index read below is 25, so this check keeps those reads inside the buffer.
    ASSERT_GT(png.size(), 26u);
    // Byte 0 of a PNG signature is not a letter, so the text starts at byte 1.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // Width and height are four-byte big-endian numbers at bytes 16 to 19 and 20 to 23. The value
    // 64 fits in the last byte of each, so bytes 19 and 23 are the ones read.
    EXPECT_EQ(png[19], 64);
    EXPECT_EQ(png[23], 64);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);
}

// One track info and what the two rows fed by it must show. The like row has a text and an enabled
// state, which are set by separate calls and so are checked separately.
struct TrackRowCase {
    const char* why;
    TrayTrackInfo info;
    std::string now_playing;
    std::string like;
    bool like_enabled;
};

TEST_F(TrayRows, TrackRowsFollowTheLabelRule) {
    // Chosen so that the cut falls right after a space: 46 letters and " bcd" make 50 characters,
    // the first 47 end in the space, and trimming it leaves 46 letters before the ellipsis.
    const std::string a46(46, 'a');
    // This letter takes two bytes in UTF-8, so the string has 49 characters but 98 bytes. A limit
    // counted in bytes would cut it far too early and could split a letter.
    const std::string e49 = [] {
        std::string s;
        for (int i = 0; i < 49; ++i) {
            s += "\u00e9";
        }
        return s;
    }();
    // substr counts bytes, so 47 characters are 94 bytes, which ends on a whole letter.
    const std::string e47 = e49.substr(0, 47 * 2);
    // The two rows follow different inputs. The like row goes by the like state alone, so blank
    // texts still leave it usable. The now-playing row goes by the trimmed texts, except that
    // NoTrack overrides them: "Song" and "Band" are given in the first case and not shown. A
    // shortened text is at most 48 characters, 47 and the ellipsis.
    const TrackRowCase cases[] = {
        {"no track: nothing playing, a like row that cannot be clicked",
         {"Song", "Band", TrayLike::NoTrack},
         "Nothing playing",
         "Like",
         false},
        {"blank title and artist: nothing playing, but the like row works",
         {"  ", "\t", TrayLike::NotLiked},
         "Nothing playing",
         "Like",
         true},
        {"blank texts of a liked track offer to remove the like",
         {"", "", TrayLike::Liked},
         "Nothing playing",
         "Remove like",
         true},
        {"title and artist joined by an em dash",
         {"Song", "Band", TrayLike::NotLiked},
         "Song \u2014 Band",
         "Like",
         true},
        {"spaces around the title and no artist: the bare title, no dash",
         {"  Song  ", "", TrayLike::Liked},
         "Song",
         "Remove like",
         true},
        {"only an artist", {"", " Band ", TrayLike::NotLiked}, "Band", "Like", true},
        {"48 characters are shown whole",
         {std::string(48, 'x'), "", TrayLike::NotLiked},
         std::string(48, 'x'),
         "Like",
         true},
        {"49 characters: the first 47 and an ellipsis",
         {std::string(49, 'x'), "", TrayLike::NotLiked},
         std::string(47, 'x') + "\u2026",
         "Like",
         true},
        {"the cut's trailing space goes before the ellipsis",
         {a46 + " bcd", "", TrayLike::NotLiked},
         a46 + "\u2026",
         "Like",
         true},
        {"the limit counts characters, not bytes",
         {e49, "", TrayLike::NotLiked},
         e47 + "\u2026",
         "Like",
         true},
        {"an underscore stays one underscore here; the panel layer escapes it",
         {"Hello_World", "", TrayLike::NotLiked},
         "Hello_World",
         "Like",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one tray with no reset between them, so each update must overwrite both
        // the text and the enabled state left by the one before. The second case, for instance,
        // must switch the like row back on.
        tray_->update_tray_track_row(c.info);
        EXPECT_EQ(backend_->label(TrayRow::NowPlaying), c.now_playing);
        EXPECT_EQ(backend_->label(TrayRow::Like), c.like);
        EXPECT_EQ(backend_->enabled(TrayRow::Like), c.like_enabled);
    }
}

TEST_F(TrayRows, PlayPauseIsRelabelledOnlyWhenTheStatusChanges) {
    // Drops the calls made while the tray was created, so the first step sees just its own.
    backend_->take_calls();
    struct Step {
        PlaybackStatus status;
        bool relabelled;
        const char* label;
    };
    // Stopped and Paused both read "Play", so the label alone cannot show whether the row was
    // written again. That is why the recorded calls are compared too.
    const Step steps[] = {
        {PlaybackStatus::Stopped, true, "Play"},   // the first report always relabels
        {PlaybackStatus::Stopped, false, "Play"},  // an equal status does nothing
        {PlaybackStatus::Playing, true, "Pause"}, {PlaybackStatus::Playing, false, "Pause"},
        {PlaybackStatus::Paused, true, "Play"},
    };
    for (const auto& step : steps) {
        zuno::audio::EngineState report;
        report.status = step.status;
        report.track_id = 7;  // with a track the track rows are left to the track start
        tray_->report_state(report);
        const auto calls = backend_->take_calls();
        // An exact match: a report that also touched the track rows would add calls here and fail.
        EXPECT_EQ(calls, step.relabelled ? std::vector<std::string>{"label play_pause"}
                                         : std::vector<std::string>{});
        EXPECT_EQ(backend_->label(TrayRow::PlayPause), step.label);
    }
}

TEST_F(TrayRows, EveryReportWithoutATrackResetsTheTrackRows) {
    tray_->update_tray_track_row({"Song", "Band", TrayLike::Liked});
    zuno::audio::EngineState report;  // stopped, no track
    // Two rounds, because the second report has the same status as the first. The play/pause row
    // skips an equal status, but the reset of the track rows must not depend on a change.
    for (int i = 0; i < 2; ++i) {
        tray_->report_state(report);
        EXPECT_EQ(backend_->label(TrayRow::NowPlaying), "Nothing playing");
        EXPECT_EQ(backend_->label(TrayRow::Like), "Like");
        EXPECT_FALSE(backend_->enabled(TrayRow::Like));
        // Fills the rows again so that the reset in the next round has something to undo.
        tray_->update_tray_track_row({"Song", "Band", TrayLike::Liked});
    }
}

TEST_F(TrayRows, ALanguageChangeReachesOnlyTheRowsRelabelledSince) {
    set_language("pt-BR");
    // Writes the play/pause row alone, and already in the new language, since the texts are looked
    // up when a row is written.
    tray_->show_tray_playback_status(PlaybackStatus::Playing);
    EXPECT_EQ(backend_->label(TrayRow::PlayPause), "Pausar");
    EXPECT_EQ(backend_->label(TrayRow::Previous), "Previous") << "not relabelled yet";
    EXPECT_EQ(backend_->label(TrayRow::ShowHide), "Hide Zuno");
    // Rewrites the window, previous, next and quit rows. The play/pause and track rows are not
    // among them; they take the new language when their own update next runs.
    tray_->refresh_tray_labels();
    EXPECT_EQ(backend_->label(TrayRow::Previous), "Anterior");
    EXPECT_EQ(backend_->label(TrayRow::Next), "Pr\u00f3xima");
    EXPECT_EQ(backend_->label(TrayRow::Quit), "Sair do Zuno");
    EXPECT_EQ(backend_->label(TrayRow::ShowHide), "Mostrar o Zuno") << "the window is hidden";
    EXPECT_EQ(backend_->label(TrayRow::NowPlaying), "Nothing playing") << "still English";
}

TEST_F(TrayRows, AKeyInNeitherTableShowsTheKeyItself) {
    // Small tables that make the three steps of the lookup visible: "play" is in both and the
    // current one wins, "hide" is in the English one alone, and "show" is in neither, so its key
    // comes back.
    const auto current = locale::build_locale_table("[tray]\nplay = \"Tocar\"\n");
    const auto english = locale::build_locale_table("[tray]\nplay = \"Play\"\nhide = \"Hide\"\n");
    EXPECT_EQ(tray_text({&current, &english}, "tray.play"), "Tocar");
    EXPECT_EQ(tray_text({&current, &english}, "tray.hide"), "Hide") << "English fills in";
    EXPECT_EQ(tray_text({&current, &english}, "tray.show"), "tray.show");

    auto backend = std::make_shared<FakeTray>();
    // Built through the constructor so it can be given its own source of texts. The source hands
    // out pointers to the two local tables, which therefore have to outlive the tray; they do,
    // being declared before it.
    auto tray = std::make_shared<TrayState>(host_.app(), backend, [&] {
        return TrayTexts{&current, &english};
    });
    tray->refresh_tray_labels();
    // The window is hidden, so the row asks for "tray.show", the key that neither table has.
    EXPECT_EQ(backend->label(TrayRow::ShowHide), "tray.show");
    EXPECT_EQ(backend->label(TrayRow::Quit), "tray.quit");
}

// A call to refuse, an action to run, and its full trace. `failing` is written just as the fake
// records a call, for example "label like", so the same text names the call in both lists.
struct FailureCase {
    const char* why;
    std::string failing;
    std::function<void(TrayState&)> act;
    std::vector<std::string> calls;  // every call tried, the refused one included
    std::vector<std::string> debug;
};

TEST_F(TrayRows, ARefusedRowCallLeavesTheLaterRowsSet) {
    const auto track = [](TrayState& t) {
        t.update_tray_track_row({"Song", "Band", TrayLike::NotLiked});
    };
    const auto labels = [](TrayState& t) { t.refresh_tray_labels(); };
    // The call lists do not depend on which call is refused: a track update tries three calls and
    // a refresh four, in a fixed order. A refusal costs one debug line and stops nothing. The text
    // and the state of the like row share one message, so the trace is what tells those two cases
    // apart.
    const FailureCase cases[] = {
        {"the now-playing row refused: the like row is still set",
         "label now_playing",
         track,
         {"label now_playing", "label like", "enabled like"},
         {"Could not update the tray track row"}},
        {"the like row's text refused: its enabled state is still set",
         "label like",
         track,
         {"label now_playing", "label like", "enabled like"},
         {"Could not update the tray like row"}},
        {"the like row's state refused",
         "enabled like",
         track,
         {"label now_playing", "label like", "enabled like"},
         {"Could not update the tray like row"}},
        {"the window row refused: the other three are still set",
         "label show_hide",
         labels,
         {"label show_hide", "label previous", "label next", "label quit"},
         {"Could not update the tray window row"}},
        {"previous refused: next and quit are still set",
         "label previous",
         labels,
         {"label show_hide", "label previous", "label next", "label quit"},
         {"Could not update a tray row"}},
        {"next refused: quit is still set",
         "label next",
         labels,
         {"label show_hide", "label previous", "label next", "label quit"},
         {"Could not update a tray row"}},
        {"the play/pause row refused",
         "label play_pause",
         [](TrayState& t) { t.show_tray_playback_status(PlaybackStatus::Playing); },
         {"label play_pause"},
         {"Could not update the tray play/pause row"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new sink for each case, so the messages compared below belong to this case alone.
        zuno::testing::ScopedRecordingSink sink;
        auto backend = std::make_shared<FakeTray>();
        backend->fail(c.failing);
        // Constructing the state writes no row, unlike create_tray, so the trace below holds just
        // what the action did.
        auto tray = std::make_shared<TrayState>(host_.app(), backend);
        c.act(*tray);
        EXPECT_EQ(backend->take_calls(), c.calls);
        std::vector<std::string> debug;
        for (const auto& record : sink->records()) {
            if (record.level == domain::log::Level::Debug) {
                debug.push_back(record.message);
                // Asserted, because the next line reads the first field.
                ASSERT_EQ(record.fields.size(), 1u);
                EXPECT_EQ(record.fields[0].name, "error");
            }
        }
        EXPECT_EQ(debug, c.debug);
    }
}

TEST_F(TrayRows, ARefusedPlayPauseRowIsRetriedOnlyAtTheNextChange) {
    backend_->fail("label play_pause");
    // The new status is remembered even though the row refused its text. The equal status below is
    // therefore skipped with no call, although the backend would accept it by then, and the row is
    // written again when Paused arrives.
    tray_->show_tray_playback_status(PlaybackStatus::Playing);
    backend_->failing.clear();
    backend_->take_calls();
    tray_->show_tray_playback_status(PlaybackStatus::Playing);
    EXPECT_TRUE(backend_->take_calls().empty());
    tray_->show_tray_playback_status(PlaybackStatus::Paused);
    EXPECT_EQ(backend_->label(TrayRow::PlayPause), "Play");
}

TEST_F(TrayRows, MenuClicksRunTheirRows) {
    std::atomic<int> exits{0};
    // Stands in for ending the program: the quit row must find this object in the host, and the
    // counter shows that it ran once. The lambda refers to the local counter, so it must not be
    // called after this test.
    host_.app().states().manage(std::make_shared<ipc::AppExit>(ipc::AppExit{[&] { ++exits; }}));
    // Being in front takes both visible and focused; without the focus the first click would raise
    // the window instead of hiding it.
    window_->visible = true;
    window_->focused = true;
    // The callback that creation stored in the icon, so the clicks take the path from the backend
    // through the tray to the window.
    auto& click = backend_->icon->on_row_clicked;
    click(TrayRow::NowPlaying);
    EXPECT_TRUE(window_->calls.empty()) << "the now-playing row does nothing";
    EXPECT_EQ(exits.load(), 0);
    click(TrayRow::ShowHide);
    EXPECT_FALSE(window_->visible) << "a window in front is hidden";
    EXPECT_TRUE(tray_->hidden_to_tray.load());
    EXPECT_EQ(backend_->label(TrayRow::ShowHide), "Show Zuno");
    // The same row now does the opposite, since a hidden window is not in front. The window, the
    // flag and the label must change together at both clicks.
    click(TrayRow::ShowHide);
    EXPECT_TRUE(window_->visible);
    EXPECT_FALSE(tray_->hidden_to_tray.load());
    EXPECT_EQ(backend_->label(TrayRow::ShowHide), "Hide Zuno");
    click(TrayRow::Quit);
    EXPECT_EQ(exits.load(), 1);
}

struct CreationFailure {
    const char* why;
    std::string failing;  // "" with `no_backend`
    bool no_backend = false;
};

TEST_F(TrayRows, AFailedCreationLeavesNoTrayAndOneWarning) {
    const CreationFailure cases[] = {
        {"no panel host", "", true},          {"a row refused", "row like"},
        {"a separator refused", "separator"}, {"the menu refused", "menu"},
        {"the icon refused", "icon"},
    };
    // A host and a state of its own for each case. The fixture's host already holds a working
    // tray, which would make the lookups below find one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        zuno::testing::ScopedRecordingSink sink;
        ipc::HeadlessHost host;
        auto state = std::make_shared<ipc::AppState>();
        host.app().states().manage(state);
        auto backend = std::make_shared<FakeTray>();
        backend->fail(c.failing);
        // Creation takes either a backend or the reason there is none. The first case swaps in the
        // reason; the others pass a working backend that refuses one call along the way.
        std::expected<std::shared_ptr<TrayBackend>, std::string> made = backend;
        if (c.no_backend) {
            made = std::unexpected(std::string("no status notifier host is registered"));
        }
        // Whichever step fails, the result is the same: nothing is returned, and neither the host
        // nor the state's slot keeps a half-built tray that other code could take for a working
        // one.
        EXPECT_FALSE(create_tray(host.app(), made));
        EXPECT_FALSE(host.app().states().find<TrayState>());
        EXPECT_FALSE(state->tray->get());
        const auto records = sink->records();
        // Counts records of all levels, so a failure must not leave a second line beside the
        // warning.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level, domain::log::Level::Warn);
        EXPECT_EQ(records[0].target, kTrayTarget);
        EXPECT_EQ(records[0].message, "No system tray; close to tray and start hidden are off");
        ASSERT_EQ(records[0].fields.size(), 1u);
        EXPECT_EQ(records[0].fields[0].name, "error");
    }
}

}  // namespace
}  // namespace zuno::core::integration::tray
