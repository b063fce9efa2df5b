// The track notification through libnotify to a recording notification server on the test's
// own session bus: the summary and body, markup escaped only for a server that reads it, the
// cover as an image-path file URI, the transient hint, and a server that answers an error.
#include <gtest/gtest.h>

#include "desktop/recording_notification_server.hpp"
#include "helpers/temp_folder.hpp"
#include "integration/notifications/libnotify/libnotify_notifications.hpp"

namespace zuno::core::integration::notifications {
namespace {

// One server serves the whole suite, since a bus name has one owner at a time. SetUp puts back its
// capabilities, its refusal and its recorded calls, so that no test sees what an earlier one left.
// The facility is new for each test, because gtest builds a fresh fixture object each time.
class LibnotifyNotifications : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<zuno::testing::RecordingNotificationServer>();
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(server_->ready()) << "the test bus has no room for the notification server";
        server_->set_capabilities({"body"});
        server_->refuse_with(std::nullopt);
        server_->take();
    }

    static std::unique_ptr<zuno::testing::RecordingNotificationServer> server_;
    std::shared_ptr<NotificationFacility> facility_ = make_libnotify_notifications();
};

std::unique_ptr<zuno::testing::RecordingNotificationServer> LibnotifyNotifications::server_;

TEST_F(LibnotifyNotifications, TheBodyIsEscapedOnlyForAServerThatReadsMarkup) {
    struct Case {
        const char* why;
        std::vector<std::string> caps;
        const char* body;
    };
    const Case cases[] = {
        {"a server that reads markup gets the text escaped",
         {"body", "body-markup"},
         "Nina \u2014 Live &lt;at&gt; Rock &amp; Roll"},
        {"a plain server gets it unchanged", {"body"}, "Nina \u2014 Live <at> Rock & Roll"},
    };
    // Both rounds use the same facility_, so the capabilities have to be read again at each show:
    // with a list remembered from the first round, the plain server would get "&lt;at&gt;" too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        server_->set_capabilities(c.caps);
        ASSERT_TRUE(
            facility_->show({"Blue <b>", "Nina \u2014 Live <at> Rock & Roll", std::nullopt}));
        const auto received = server_->take();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].app_name, "Zuno");
        EXPECT_EQ(received[0].summary, "Blue <b>") << "the summary is never markup";
        EXPECT_EQ(received[0].body, c.body);
        // A boolean prints as true without quotes and a string as 'true' with them, so this checks
        // the type of the hint as well.
        EXPECT_EQ(received[0].hints.at("transient"), "true");
        EXPECT_FALSE(received[0].hints.contains("image-path"));
    }
}

TEST_F(LibnotifyNotifications, TheCoverGoesAsAFileUriThatDecodesToTheThumbnail) {
    zuno::testing::TempFolder folder{"zuno-notify-icon"};
    // The space and the percent sign have to travel as %20 and %25. A bare "%c/" is no valid
    // escape, and g_filename_from_uri answers null for it.
    const auto icon = folder.path() / "a b%c" / "512.jpg";
    std::filesystem::create_directories(icon.parent_path());
    zuno::testing::write_file(icon, "jpeg");
    ASSERT_TRUE(facility_->show({"Song", "Nina", icon}));
    const auto received = server_->take();
    ASSERT_EQ(received.size(), 1u);
    std::string printed = received[0].hints.at("image-path");
    // With fewer than two characters there are no quotes to take off, and size() - 2 would wrap
    // around.
    ASSERT_GE(printed.size(), 2u);
    const std::string uri = printed.substr(1, printed.size() - 2);  // GVariant text quotes it
    EXPECT_TRUE(uri.starts_with("file://")) << uri;
    gchar* decoded = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    ASSERT_NE(decoded, nullptr) << uri;
    EXPECT_EQ(std::filesystem::path(decoded), icon);
    g_free(decoded);
}

TEST_F(LibnotifyNotifications, AServerThatAnswersAnErrorIsAnErrorOfTheFacility) {
    server_->refuse_with("no notifications today");
    const auto shown = facility_->show({"Song", "Nina", std::nullopt});
    ASSERT_FALSE(shown.has_value());
    // Searched for instead of compared, because GDBus puts the name of a remote error in front of
    // its text.
    EXPECT_NE(shown.error().find("no notifications today"), std::string::npos) << shown.error();
}

}  // namespace
}  // namespace zuno::core::integration::notifications
