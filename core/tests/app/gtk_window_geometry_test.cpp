// The geometry steps over a real (hidden) GtkWindow, through the main window's interface.
#include "app/gtk_fixture.hpp"
#include "app/window/gtk_main_window.hpp"
#include "zuno/core/app/window_geometry.hpp"

namespace {

namespace app = zuno::core::app;
using zuno::core::platform::gtk::GtkMainWindow;

class GtkWindowGeometryTest : public zuno::testing::GtkTest {
  protected:
    // TearDown also runs after a skipped SetUp, when no window exists. The window goes first
    // because the base class then takes down the main-thread queue.
    void TearDown() override {
        if (window_ != nullptr)
            gtk_widget_destroy(window_);
        GtkTest::TearDown();
    }
    GtkWidget* hidden_window(int width, int height) {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
        // Realizing creates the underlying GDK window without showing it on the screen.
        gtk_widget_realize(window_);
        return window_;
    }
    static std::pair<int, int> size_of(GtkWidget* window) {
        int width = 0;
        int height = 0;
        gtk_window_get_size(GTK_WINDOW(window), &width, &height);
        return {width, height};
    }
    GtkWidget* window_ = nullptr;
};

TEST_F(GtkWindowGeometryTest, ASmallWindowGetsTheSavedSizeOrTheResetSize) {
    GtkMainWindow restored(hidden_window(400, 300));
    auto size = restored.inner_size();
    ASSERT_TRUE(size);
    // inner_size counts physical pixels while GTK was given logical ones, so 400 becomes 800 at a
    // scale of 2.
    EXPECT_EQ(size->width, 400u * static_cast<unsigned>(*restored.scale_factor()));
    app::restore_full_layout_geometry(restored, app::FullGeometry{{10, 20, 1280, 800}, false});
    app::enforce_full_layout_minimum(restored);
    EXPECT_EQ(size_of(window_), (std::pair{1280, 800}));
    EXPECT_EQ(restored.is_maximized(), false);
    EXPECT_EQ(restored.is_fullscreen(), false);
    // Clearing the pointer keeps TearDown from destroying this window a second time.
    gtk_widget_destroy(std::exchange(window_, nullptr));

    // At 639 by 900 with nothing saved, the whole size is reset to 1024 by 680; the tall height is
    // not kept.
    GtkMainWindow reset(hidden_window(639, 900));
    app::restore_full_layout_geometry(reset, std::nullopt);
    app::enforce_full_layout_minimum(reset);
    EXPECT_EQ(size_of(window_), (std::pair{1024, 680}));
}

}  // namespace
