#pragma once
// The window and its web view: the asset scheme serving the embedded page, the `zuno` scheme,
// the init scripts, the navigation and new-window guard, `invoke` from the app's own page,
// events and channel frames to it.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/navigation_guard.hpp"
#include "app/window_description.hpp"
#include "assets/asset_table.hpp"
#include "assets/content_security_policy.hpp"
#include "assets/zuno_scheme/zuno_scheme_handler.hpp"
#include "zuno/core/app/page_link.hpp"
#include "zuno/domain/theme/theme_colors.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace zuno::core::platform::gtk {
class GlibMainThread;
}

namespace zuno::core::app {

struct ShellOptions {
    const assets::AssetTable* assets = nullptr;  // the embedded front end when null
    assets::ContentSecurityPolicy policy = assets::app_content_security_policy();
    // Asked before every navigation; false cancels it.
    std::function<bool(std::string_view)> navigation_guard = &app::navigation_guard;
    InvokeTransport transport;
    // Called when a new load of the top document starts (the first load included): calls of
    // the page that went are abandoned.
    std::function<void()> on_top_load;
    std::string bootstrap_script;  // the bootstrap object's script, when there is one
    assets::ZunoSchemeState zuno_scheme;
    // Where `zuno` scheme requests run; a pool of the shell's own when empty.
    std::function<void(std::function<void()>)> spawn_blocking;
    bool native_title_bar = true;
    // The testing switch `--automation`: the context allows a WebDriver session, which gets
    // this window's web view as its one browsing context.
    bool automation = false;
};

enum class ShellError { NoMainDescription, WebViewFailed };

class WebShell final : public PageSink {
  public:
    // Builds the window, hidden, with its web view; registers both schemes first.
    static std::expected<std::unique_ptr<WebShell>, ShellError> create(
        platform::gtk::GlibMainThread& main, ShellOptions options);
    ~WebShell() override;

    // Loads `path` of the app's own origin (the description's page by default).
    void load(std::string_view path = {});
    void show();
    // The window's background, then the web view's; the first that fails gives its error and
    // the web view's is then not set.
    std::expected<void, std::string> set_background(domain::Rgba colour);
    std::string uri() const;

    void emit(std::string_view event, std::string payload_json) override;
    void send_frame(std::uint32_t channel_id, std::vector<std::uint8_t> frame) override;
    void send_frames(std::uint32_t channel_id,
                     std::vector<std::vector<std::uint8_t>> frames) override;

    GtkWidget* window() const;
    WebKitWebView* web_view() const;

    struct State;

  private:
    explicit WebShell(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace zuno::core::app
