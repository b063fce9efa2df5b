// The testing switch in the shell: only with it does the context take WebDriver sessions and the
// web view count as driven by one; the page loads either way.
#include <webkit2/webkit2.h>

#include "app/gtk_fixture.hpp"
#include "app/web_shell.hpp"

const zuno::core::assets::AssetTable& zuno_test_page_assets();

namespace {

class WebShellAutomationTest : public zuno::testing::GtkTest {};

TEST_F(WebShellAutomationTest, OnlyTheSwitchLetsTheViewBeDriven) {
    // Without the switch first: only one context per process may allow automation.
    for (const bool automation : {false, true}) {
        SCOPED_TRACE(automation ? "with --automation" : "without --automation");
        zuno::core::app::ShellOptions options;
        options.assets = &zuno_test_page_assets();
        options.automation = automation;
        options.zuno_scheme.folders = {root_ / "config", root_ / "cache", root_ / "local"};
        auto shell = zuno::core::app::WebShell::create(*main_, std::move(options));
        ASSERT_TRUE(shell.has_value());
        WebKitWebView* view = (*shell)->web_view();
        EXPECT_EQ(webkit_web_view_is_controlled_by_automation(view) == TRUE, automation);
        EXPECT_EQ(
            webkit_web_context_is_automation_allowed(webkit_web_view_get_context(view)) == TRUE,
            automation);

        (*shell)->load("/shell_test.html");
        ASSERT_TRUE(wait_for(
            [&] {
                return webkit_web_view_get_estimated_load_progress(view) >= 1.0 &&
                       !webkit_web_view_is_loading(view);
            },
            30))
            << "the page did not load";
        EXPECT_EQ((*shell)->uri(), "zuno-app://localhost/shell_test.html");
    }
}

}  // namespace
