// The real tray on a session bus of its own with a stand-in panel: the item registers, its menu
// reads back with the rows' labels and states, each row's click runs its action, a track start
// relabels the now-playing row, the middle click shows or hides the window, and the panel going
// away brings a window hidden to the tray back. Without a panel: one warning and no tray.
#include <gtest/gtest.h>

#include "tray/tray_bus_fixture.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::integration::tray::testing {
namespace {

using zuno::testing::engine_command_names;

TEST_F(TrayOnBus, TheItemRegistersWithItsMenu) {
    start_watcher();
    tray_ = make_tray();
    ASSERT_TRUE(tray_);
    ASSERT_TRUE(find_item());
    EXPECT_EQ(state_->tray->get(), tray_);
    const auto rows = layout();
    struct Expected {
        const char* label;  // "" for a separator
        bool enabled;
    };
    const Expected expected[] = {
        {"Nothing playing", false},
        {"", true},
        {"Play", true},
        {"Previous", true},
        {"Next", true},
        {"Like", false},
        {"", true},
        {"Hide Zuno", true},
        {"Quit Zuno", true},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].separator, std::string(expected[i].label).empty());
        if (!rows[i].separator) {
            EXPECT_EQ(rows[i].label, expected[i].label);
            EXPECT_EQ(rows[i].enabled, expected[i].enabled);
        }
    }
    GVariant* title = property(item_service_, item_path_, "org.kde.StatusNotifierItem", "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(g_variant_get_string(title, nullptr), "Zuno") << "the tooltip";
    g_variant_unref(title);
    GVariant* category =
        property(item_service_, item_path_, "org.kde.StatusNotifierItem", "Category");
    ASSERT_NE(category, nullptr);
    EXPECT_STREQ(g_variant_get_string(category, nullptr), "ApplicationStatus");
    g_variant_unref(category);
    GVariant* icon =
        property(item_service_, item_path_, "org.kde.StatusNotifierItem", "IconThemePath");
    ASSERT_NE(icon, nullptr);
    const std::filesystem::path folder = g_variant_get_string(icon, nullptr);
    g_variant_unref(icon);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "zuno-tray.png"));
}

TEST_F(TrayOnBus, EachRowsClickRunsItsAction) {
    const auto ids = add_tracks(3);
    set_queue(ids, 1);
    zuno::audio::EngineState playing;
    playing.track_id = ids[1];
    playing.status = domain::PlaybackStatus::Playing;
    engine_.publish(playing);
    start_watcher();
    tray_ = make_tray();
    ASSERT_TRUE(tray_);
    ASSERT_TRUE(find_item());
    window_->visible = true;
    window_->focused = true;

    click(row_at(kPlayPauseAt).id);
    std::vector<std::string> sent;
    ASSERT_TRUE(iterate_until([&] {
        for (const auto& name : engine_command_names(engine_.take())) {
            sent.push_back(name);
        }
        return !sent.empty();
    }));
    EXPECT_EQ(sent, std::vector<std::string>{"Toggle"}) << "through the dispatcher";

    click(row_at(kShowHideAt).id);
    ASSERT_TRUE(iterate_until([&] { return !window_->visible; }));
    EXPECT_TRUE(tray_->hidden_to_tray.load());
    ASSERT_TRUE(iterate_until([&] { return row_at(kShowHideAt).label == "Show Zuno"; }));

    middle_click();
    ASSERT_TRUE(iterate_until([&] { return window_->visible; })) << "the middle click's target";
    EXPECT_FALSE(tray_->hidden_to_tray.load());

    // The like row is enabled once a track is shown.
    tray_->show_track(ids[1]);
    ASSERT_TRUE(iterate_until([&] { return row_at(kLikeAt).enabled; }));
    click(row_at(kLikeAt).id);
    ASSERT_TRUE(iterate_until([&] { return row_at(kLikeAt).label == "Remove like"; }));
    EXPECT_EQ(sql_->rows("SELECT entity_id FROM favorites WHERE entity = 'track'"),
              std::vector<std::string>{std::to_string(ids[1])});

    click(row_at(kNowPlayingAt).id);
    click(row_at(kQuitAt).id);
    ASSERT_TRUE(iterate_until([&] { return exits_.load() == 1; })) << "the ordered exit";
}

TEST_F(TrayOnBus, ATrackStartRelabelsTheNowPlayingRow) {
    const auto id = add_track();
    sql_->exec("UPDATE tracks SET title = 'Hello_World' WHERE id = " + std::to_string(id));
    start_watcher();
    tray_ = make_tray();
    ASSERT_TRUE(tray_);
    ASSERT_TRUE(find_item());
    // The engine report handler's call on a track start, from its own thread.
    std::thread reporter([&] { tray_->show_track(id); });
    // The panel reads "__" as one underscore. The rows change one call at a time on the main
    // thread, the like row's state after the label: wait for the last of them.
    ASSERT_TRUE(iterate_until(
        [&] { return row_at(kNowPlayingAt).label == "Hello__World" && row_at(kLikeAt).enabled; }));
    reporter.join();
    EXPECT_FALSE(row_at(kNowPlayingAt).enabled);

    std::thread stopped([&] {
        zuno::audio::EngineState report;  // stopped, no track
        tray_->report_state(report);
    });
    ASSERT_TRUE(iterate_until([&] {
        return row_at(kNowPlayingAt).label == "Nothing playing" && !row_at(kLikeAt).enabled;
    }));
    stopped.join();
}

TEST_F(TrayOnBus, WithoutAPanelThereIsNoTrayAndOneWarning) {
    zuno::testing::ScopedRecordingSink sink;
    EXPECT_FALSE(make_tray());
    EXPECT_FALSE(state_->tray->get());
    EXPECT_FALSE(app().states().find<TrayState>());
    std::vector<std::string> warnings;
    for (const auto& record : sink->records()) {
        if (record.level == domain::log::Level::Warn) {
            warnings.push_back(record.message);
            ASSERT_EQ(record.fields.size(), 1u);
            EXPECT_EQ(record.fields[0].name, "error");
        }
    }
    EXPECT_EQ(warnings,
              std::vector<std::string>{"No system tray; close to tray and start hidden are off"});
}

TEST_F(TrayOnBus, ThePanelQuittingShowsAWindowHiddenToTheTray) {
    start_watcher();
    tray_ = make_tray();
    ASSERT_TRUE(tray_);
    ASSERT_TRUE(find_item());
    window_->visible = true;
    window_->focused = true;
    tray_->handle_tray_menu_event(TrayRow::ShowHide);
    ASSERT_FALSE(window_->visible);
    ASSERT_TRUE(tray_->hidden_to_tray.load());
    stop_watcher();
    ASSERT_TRUE(iterate_until([&] { return window_->visible; }));
    EXPECT_FALSE(tray_->hidden_to_tray.load());
    EXPECT_FALSE(tray_->host_present());
}

}  // namespace
}  // namespace zuno::core::integration::tray::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "the tray tests need a display (DISPLAY)\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
