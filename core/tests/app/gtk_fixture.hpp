#pragma once
// What the tests of the window and web view share: GTK on the test's X display (skipped
// without one), the main-thread queue, temporary folders and images made at test time.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/gtk/glib_main_thread.hpp"

namespace zuno::testing {

class GtkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr || !gtk_init_check(nullptr, nullptr)) {
            GTEST_SKIP() << "no X display (scripts/test starts Xvfb)";
        }
        main_ = std::make_unique<core::platform::gtk::GlibMainThread>();
        std::random_device random;
        root_ = std::filesystem::temp_directory_path() /
                ("zuno-shell-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(root_ / "config" / "backgrounds");
        std::filesystem::create_directories(root_ / "cache" / "covers");
    }
    void TearDown() override {
        if (main_) {
            // Let WebKit finish what it queued before the folders and the queue go.
            main_->iterate_until([] { return false; }, std::chrono::milliseconds(50));
            main_.reset();
        }
        if (!root_.empty())
            std::filesystem::remove_all(root_);
    }

    // An image of `width` × `height` pixels encoded as "png" or "jpeg".
    static std::string image_bytes(const char* type, int width, int height) {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
        gdk_pixbuf_fill(pixbuf, 0x8e1b23ff);
        gchar* buffer = nullptr;
        gsize size = 0;
        gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr);
        std::string bytes(buffer, size);
        g_free(buffer);
        g_object_unref(pixbuf);
        return bytes;
    }
    static void write_file(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    bool wait_for(const std::function<bool()>& done, int seconds) {
        return main_->iterate_until(done, std::chrono::seconds(seconds));
    }

    std::unique_ptr<core::platform::gtk::GlibMainThread> main_;
    std::filesystem::path root_;
};

}  // namespace zuno::testing
