/*
 * Hosts the app's page in one GTK window with a WebKit view and carries traffic both ways. create
 * builds the State that the signal handlers receive as a raw pointer; load and show then bring the
 * page up. Calls from the page enter through on_message, are checked against the current secret
 * and go to the transport, whose answer finds its waiting reply by number. Events and channel
 * frames go out as scripts through evaluate. GTK and WebKit calls belong on the main thread, so
 * work from other threads is queued there.
 */
#include "app/web_shell.hpp"

#include <webkit2/webkit2.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include "app/held_on_main.hpp"
#include "app/init_scripts.hpp"
#include "app/invoke_message.hpp"
#include "app/page_secret.hpp"
#include "assets/app_protocol.hpp"
#include "platform/gtk/automation.hpp"
#include "platform/gtk/glib_main_thread.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/scheme_response.hpp"
#include "zuno/core/app/web_compositing.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/version.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

using platform::gtk::adopt;
using platform::gtk::GCharPtr;
using platform::gtk::GObjectPtr;
using platform::gtk::retain;

namespace {

constexpr std::string_view log_target = "zuno_lib::app::window";

// How often the web process measures its memory to decide whether to free some. WebKit measures it
// on the page's main thread by reading the whole of /proc/self/smaps, about 50 ms once the page's
// heap spans a few thousand mappings: at its default of every 30 s, a frame of 50-90 ms in any
// scroll or animation longer than that. Every 5 minutes leaves the relief (and the limit) in place
// for a page that keeps growing, reached up to that much later than at the default.
constexpr double memory_poll_seconds = 300.0;

struct MemoryPressureSettingsFree {
    void operator()(WebKitMemoryPressureSettings* settings) const {
        webkit_memory_pressure_settings_free(settings);
    }
};

// A web context whose web processes measure their memory every `memory_poll_seconds`.
GObjectPtr<WebKitWebContext> make_web_context() {
    std::unique_ptr<WebKitMemoryPressureSettings, MemoryPressureSettingsFree> memory(
        webkit_memory_pressure_settings_new());
    webkit_memory_pressure_settings_set_poll_interval(memory.get(), memory_poll_seconds);
    // The settings are a construct-only property, hence g_object_new. GObject copies the boxed
    // value, so the unique_ptr may free its own on return.
    return adopt(WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory.get(), nullptr)));
}

using platform::gtk::GUriPtr;

// Whether `address` is a page of the app's own origin.
bool is_app_page(const char* address) {
    // A view that has loaded nothing reports null. An address that does not parse, or has no host,
    // as with about:blank, is not an app page either.
    if (address == nullptr)
        return false;
    GUriPtr uri(g_uri_parse(address, G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return false;
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    return scheme != nullptr && host != nullptr && std::string_view(scheme) == assets::app_scheme &&
           std::string_view(host) == "localhost";
}

// The `zuno` scheme's requests still running on a pool. The pool's threads outlive the shell,
// so the shell waits for its own requests at teardown, as a pool it joined would.
struct RequestsInFlight {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t count = 0;

    void wait_until_none() {
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return count == 0; });
    }
};

// Held by one request's work while it exists, run or dropped.
class InFlightToken {
  public:
    // Counting starts on construction, before the work is handed to a pool, so a request that is
    // queued but not yet running already holds back the teardown.
    explicit InFlightToken(std::shared_ptr<RequestsInFlight> requests)
        : requests_(std::move(requests)) {
        std::lock_guard lock(requests_->mutex);
        ++requests_->count;
    }
    ~InFlightToken() {
        std::lock_guard lock(requests_->mutex);
        if (--requests_->count == 0)
            requests_->ended.notify_all();
    }
    InFlightToken(const InFlightToken&) = delete;
    InFlightToken& operator=(const InFlightToken&) = delete;

  private:
    std::shared_ptr<RequestsInFlight> requests_;
};

// Frames queued for one channel, flushed to the page in one evaluation.
struct PendingFrames {
    std::vector<std::vector<std::uint8_t>> frames;
};

// A call of the page waiting for its answer: the script context of its message and its reply,
// used and released on the main thread only.
struct WaitingReply {
    GObjectPtr<JSCContext> context;
    std::shared_ptr<WebKitScriptMessageReply> reply;
};

void send_answer(const WaitingReply& waiting, const InvokeOutcome& outcome) {
    auto text = reply_text(outcome);
    auto result = adopt(jsc_value_new_string(waiting.context.get(), text.c_str()));
    webkit_script_message_reply_return_value(waiting.reply.get(), result.get());
}

}  // namespace

// What the shell owns, kept in a shared_ptr so that queued tasks can hold weak pointers to it.
// Apart from the frame queue and the request count, which have their own mutexes, its changing
// members are used on the main thread.
struct WebShell::State : std::enable_shared_from_this<WebShell::State> {
    platform::gtk::GlibMainThread* main = nullptr;
    ShellOptions options;
    const assets::AssetTable* assets = nullptr;
    const WindowDescription* description = nullptr;
    std::unique_ptr<runtime::BlockingPool> own_pool;  // when no pool is given
    std::shared_ptr<RequestsInFlight> requests = std::make_shared<RequestsInFlight>();
    std::shared_ptr<assets::ZunoSchemeState> zuno_scheme;
    std::shared_ptr<HeldOnMain<WaitingReply>> waiting =
        std::make_shared<HeldOnMain<WaitingReply>>();

    GObjectPtr<WebKitWebContext> context;
    GObjectPtr<WebKitUserContentManager> content;
    GtkWidget* window = nullptr;  // owned: destroyed with the shell
    WebKitWebView* view = nullptr;

    std::string secret;  // of the page loaded now

    // Guards frames and flush_scheduled, which send_frames may change from any thread. The flag is
    // true from the moment a flush is due until flush_frames takes the batch.
    std::mutex frames_mutex;
    std::map<std::uint32_t, PendingFrames> frames;
    bool flush_scheduled = false;

    // Must run on the main thread. The null checks cover a State that create gave up on
    // half-built. Handlers are disconnected first because they hold a raw pointer to this object
    // and destroying the window can still raise signals. The view is the window's child and goes
    // with it.
    ~State() {
        if (content)
            g_signal_handlers_disconnect_by_data(content.get(), this);
        if (view != nullptr)
            g_signal_handlers_disconnect_by_data(view, this);
        // Calls still waiting for an answer are released with the view still there.
        waiting.reset();
        if (window != nullptr)
            gtk_widget_destroy(window);
        // Scheme requests still running use the main-thread queue: they end first.
        requests->wait_until_none();
    }

    // Called by create and again at each load start. The old scripts have to go, since they would
    // hand the new document the previous secret, which on_message no longer accepts.
    void install_scripts() {
        secret = make_page_secret();
        webkit_user_content_manager_remove_all_scripts(content.get());
        const gchar* allow[] = {"zuno-app://localhost/*", nullptr};
        for (const auto& source : init_scripts(secret, options.bootstrap_script)) {
            // The scripts run before the page's own, in the top frame and at the app's address
            // only, which keeps the secret out of embedded frames and foreign documents.
            WebKitUserScript* script =
                webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
            webkit_user_content_manager_add_script(content.get(), script);
            webkit_user_script_unref(script);
        }
    }

    // Runs a script for its effect alone: with no callback, neither result nor error comes back.
    // While the view shows anything but an app page, the script is silently dropped.
    void evaluate(const std::string& script) {
        if (view == nullptr || !is_app_page(webkit_web_view_get_uri(view)))
            return;
        webkit_web_view_evaluate_javascript(view, script.c_str(),
                                            static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    }

    void flush_frames() {
        std::map<std::uint32_t, PendingFrames> batch;
        {
            // The queue is taken and the flag cleared under one lock. A frame added before the
            // swap is in this batch; one added after it finds the flag false and queues another
            // flush, so none is stranded.
            std::lock_guard lock(frames_mutex);
            batch.swap(frames);
            flush_scheduled = false;
        }
        // Encoding and evaluating happen outside the lock, so senders are not held up. Each
        // channel gets one script with its frames in the order they were queued; channels go out
        // by ascending id, not by who sent first.
        for (auto& [id, pending] : batch) {
            std::vector<std::string> encoded;
            encoded.reserve(pending.frames.size());
            for (const auto& frame : pending.frames) {
                GCharPtr text(g_base64_encode(frame.data(), frame.size()));
                encoded.emplace_back(text.get());
            }
            evaluate(frames_dispatch_script(id, encoded));
        }
    }

    // --- signal handlers (main thread) ---

    static void on_app_scheme(WebKitURISchemeRequest* request, gpointer data) {
        auto* self = static_cast<State*>(data);
        platform::gtk::SchemeReply reply;
        GUriPtr uri(
            g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr));
        // With another host, or an address that does not parse, no asset is looked up and the
        // reply is the same 404 as for an asset that is not found.
        const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
        std::optional<assets::AppAssetResponse> asset;
        if (host != nullptr && std::string_view(host) == "localhost") {
            asset = assets::serve_app_asset(*self->assets, self->options.policy,
                                            webkit_uri_scheme_request_get_path(request));
        }
        if (!asset) {
            reply.status = 404;
            platform::gtk::finish_scheme_request(request, std::move(reply));
            return;
        }
        reply.content_type = asset->content_type;
        reply.headers.emplace_back("Content-Type", asset->content_type);
        reply.headers.emplace_back("Access-Control-Allow-Origin", std::string(assets::app_origin));
        if (asset->content_security_policy) {
            reply.headers.emplace_back("Content-Security-Policy", *asset->content_security_policy);
        }
        reply.body = std::move(asset->body);
        platform::gtk::finish_scheme_request(request, std::move(reply));
    }

    static void on_zuno_scheme(WebKitURISchemeRequest* request, gpointer data) {
        auto* self = static_cast<State*>(data);
        assets::SchemeRequest parsed;
        const char* method = webkit_uri_scheme_request_get_http_method(request);
        parsed.method = method != nullptr ? method : "GET";
        GUriPtr uri(
            g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr));
        const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
        if (host == nullptr || std::string_view(host) != "localhost") {
            platform::gtk::finish_scheme_request(request, {404, {}, {}, std::nullopt});
            return;
        }
        // GUri's path is never null, though it may be empty, while the query is null when the
        // address has none. Both arrive percent-decoded: /a%20b is seen as /a b.
        parsed.path = g_uri_get_path(uri.get());
        if (const char* query = g_uri_get_query(uri.get()))
            parsed.query = query;

        // Answered from a worker; WebKit's objects are touched again on the main thread only.
        auto held = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(retain(request));
        // The worker carries the weak pointer but does not lock it. A lock held there could become
        // the last owner and run ~State, with its GTK calls, off the main thread.
        std::weak_ptr<State> weak = self->weak_from_this();
        auto scheme = self->zuno_scheme;
        auto* main = self->main;
        auto token = std::make_shared<InFlightToken>(self->requests);
        auto work = [held, weak, scheme, main, token, parsed = std::move(parsed)]() mutable {
            auto response = assets::handle_asset_request(*scheme, parsed);
            // The request's reference goes with the task, so that no copy of this work can
            // release it here; a task the ended main loop refuses leaves it unreleased.
            WebKitURISchemeRequest* request = held->release();
            main->run_on_main([request, weak, response = std::move(response)]() mutable {
                // Adopting first means the reference is released even when the shell is gone by
                // the time this runs; the request then gets no reply.
                auto owned = adopt(request);
                if (weak.expired())
                    return;
                platform::gtk::finish_scheme_request(owned.get(),
                                                     {response.status, std::move(response.headers),
                                                      std::move(response.body), std::nullopt});
            });
            // Given up only after the reply is queued: ~State waits for this, so the work no
            // longer uses main once the shell has gone. The wait does not need the queued task to
            // run, which matters because it blocks the main thread itself.
            token.reset();
        };
        if (self->options.spawn_blocking) {
            self->options.spawn_blocking(std::move(work));
        } else {
            self->own_pool->post(std::move(work));
        }
    }

    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
        auto* self = static_cast<State*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return FALSE;
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* target = webkit_uri_request_get_uri(request);
        std::string_view address = target != nullptr ? target : "";
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // The program has one window: nothing opens another, whatever its address.
            domain::log::warn("zuno_lib::app::bootstrap", "Blocked a new window",
                              {{"scheme", std::string(address.substr(0, address.find(':')))}});
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // The guard decides from the address alone, and a null address reaches it as an empty one.
        // It must not be an empty function, as calling one throws; ShellOptions supplies a
        // default.
        if (!self->options.navigation_guard(address)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        webkit_policy_decision_use(decision);
        return TRUE;
    }

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        // Every load of the top document gets a secret of its own.
        if (event == WEBKIT_LOAD_STARTED) {
            // The new document is not committed yet, so it starts with the new scripts. A late
            // call from the outgoing page carries an outdated secret and is refused. on_top_load
            // comes after the switch.
            auto* self = static_cast<State*>(data);
            self->install_scripts();
            if (self->options.on_top_load) {
                self->options.on_top_load();
            }
        }
    }

    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
        return nullptr;
    }

    static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer data) {
        auto* self = static_cast<State*>(data);
        // Both objects are lent for the duration of the signal, so references are taken before any
        // check: the refusals below need them as much as an answer that comes later.
        WaitingReply waiting{
            retain(jsc_value_get_context(value)),
            std::shared_ptr<WebKitScriptMessageReply>(webkit_script_message_reply_ref(reply),
                                                      webkit_script_message_reply_unref)};

        std::optional<InvokeMessage> message;
        if (jsc_value_is_string(value)) {
            GCharPtr text(jsc_value_to_string(value));
            message = parse_invoke_message(text.get());
        }
        const bool from_app = is_app_page(webkit_web_view_get_uri(self->view));
        // A value that is not a string has left message empty and is refused here too. Testing
        // message first guards the access to its secret. The page gets the same answer whichever
        // condition failed.
        if (!message || !from_app || !secrets_match(self->secret, message->secret)) {
            domain::log::warn(log_target, "Refused a call from outside the app's page");
            send_answer(waiting, InvokeOutcome{false, R"("Call refused")"});
            return TRUE;
        }
        // Without a transport, any command is answered as not found. dump does the quoting, so a
        // command named a"b gives "Command a\"b not found", still valid JSON.
        if (!self->options.transport) {
            send_answer(
                waiting,
                InvokeOutcome{false,
                              nlohmann::json("Command " + message->command + " not found").dump()});
            return TRUE;
        }
        // The answer may come from another thread: the script objects wait here, on the main
        // thread, and the callback carries their number only.
        const auto id = self->waiting->hold(std::move(waiting));
        // Weak, because the transport may keep the callback longer than the shell lives; once
        // ~State has reset waiting, a late answer is dropped. main is used before that is known,
        // so the GlibMainThread must outlive the callback and its copies.
        std::weak_ptr<HeldOnMain<WaitingReply>> held = self->waiting;
        auto* main = self->main;
        // The callback's body does not use the ticket but owns it: the ticket lives until the last
        // copy of the callback is gone, so it has to stay in the capture list.
        auto ticket = forget_when_dropped(*main, held, id);
        auto callback = [held, main, id, ticket](InvokeOutcome outcome) {
            auto deliver = [held, id, outcome = std::move(outcome)]() {
                if (auto kept = held.lock()) {
                    if (auto waiting = kept->take(id))
                        send_answer(*waiting, outcome);
                }
            };
            // On the main thread the answer goes out now: queueing it again would put it
            // behind events sent after it. From elsewhere it takes the one queue.
            if (main->is_main_thread()) {
                deliver();
            } else {
                main->run_on_main(std::move(deliver));
            }
        };
        // command and args are moved out, so message must not be read after this. The transport
        // may answer before it returns, since the reply is already held under its number.
        self->options.transport(std::move(message->command), std::move(message->args),
                                self->description->label, std::move(callback));
        return TRUE;
    }
};

std::expected<std::unique_ptr<WebShell>, ShellError> WebShell::create(
    platform::gtk::GlibMainThread& main, ShellOptions options) {
    const WindowDescription* description = find_window_description("main");
    if (description == nullptr)
        return std::unexpected(ShellError::NoMainDescription);

    auto state = std::make_shared<State>();
    state->main = &main;
    state->description = description;
    // Neither the description nor a table passed in options is copied. Both must stay valid for
    // the shell's life: load and on_message read the one, on_app_scheme the other.
    state->assets = options.assets != nullptr ? options.assets : &assets::embedded_web_assets();
    state->zuno_scheme = std::make_shared<assets::ZunoSchemeState>(options.zuno_scheme);
    if (!options.spawn_blocking)
        state->own_pool = std::make_unique<runtime::BlockingPool>();
    // Moved last, because the lines above still read options.
    state->options = std::move(options);

    // Both schemes are known, and secure, before the web view exists; so is automation.
    state->context = make_web_context();
    if (state->options.automation)
        platform::gtk::allow_automation(state->context.get());
    // Secure keeps WebKit from treating these schemes as insecure content; CORS-enabled lets a
    // page of one scheme make cross-origin requests to the other.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(state->context.get());
    const std::string app_scheme(assets::app_scheme);
    const std::string zuno_scheme(assets::zuno_scheme);
    for (const auto& scheme : {app_scheme, zuno_scheme}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    }
    webkit_web_context_register_uri_scheme(state->context.get(), app_scheme.c_str(),
                                           &State::on_app_scheme, state.get(), nullptr);
    webkit_web_context_register_uri_scheme(state->context.get(), zuno_scheme.c_str(),
                                           &State::on_zuno_scheme, state.get(), nullptr);

    state->content = adopt(webkit_user_content_manager_new());
    // The name registered here and the detail after :: in the signal below must match, or
    // on_message is not reached.
    webkit_user_content_manager_register_script_message_handler_with_reply(
        state->content.get(), std::string(message_handler_name).c_str(), nullptr);
    g_signal_connect(
        state->content.get(),
        ("script-message-with-reply-received::" + std::string(message_handler_name)).c_str(),
        G_CALLBACK(&State::on_message), state.get());

    auto settings = adopt(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings.get(), FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings.get(), FALSE);
    if (!gpu_render_node_present()) {
        webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        domain::log::info(log_target,
                          "No GPU render node: the web view draws without GL compositing");
    }

    // Context, content manager and the automation flag are construct-only properties, so they have
    // to be given here and cannot be set on a finished view.
    GtkWidget* view_widget = GTK_WIDGET(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", state->context.get(), "user-content-manager",
        state->content.get(), "settings", settings.get(), "is-controlled-by-automation",
        state->options.automation ? TRUE : FALSE, nullptr));
    if (view_widget == nullptr)
        return std::unexpected(ShellError::WebViewFailed);
    state->view = WEBKIT_WEB_VIEW(view_widget);
    if (state->options.automation) {
        platform::gtk::answer_automation_sessions(state->context.get(), state->view, "zuno",
                                                  kVersion);
    }
    g_signal_connect(state->view, "decide-policy", G_CALLBACK(&State::on_decide_policy),
                     state.get());
    g_signal_connect(state->view, "load-changed", G_CALLBACK(&State::on_load_changed), state.get());
    g_signal_connect(state->view, "create", G_CALLBACK(&State::on_create), state.get());

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    state->window = window;
    gtk_window_set_title(GTK_WINDOW(window), description->title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), static_cast<gint>(description->width),
                                static_cast<gint>(description->height));
    if (description->centred)
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_decorated(GTK_WINDOW(window),
                             description->decorations && state->options.native_title_bar);
    gtk_window_set_resizable(GTK_WINDOW(window), description->resizable);
    gtk_window_set_deletable(GTK_WINDOW(window), description->closable);
    gtk_window_set_focus_on_map(GTK_WINDOW(window), description->focused);
    // The container takes over the new view's floating reference, which makes the window its
    // owner; state->view only borrows it.
    gtk_container_add(GTK_CONTAINER(window), view_widget);
    gtk_widget_show(view_widget);  // the window itself stays hidden until shown
    gtk_widget_realize(window);

    state->install_scripts();
    return std::unique_ptr<WebShell>(new WebShell(std::move(state)));
}

// Must run on the main thread: dropping state_ leads to ~State, which calls GTK and blocks until
// the scheme requests still in flight have ended.
WebShell::~WebShell() = default;

void WebShell::load(std::string_view path) {
    // The path is joined to the origin as it stands, with no separator added and nothing escaped.
    std::string page(path.empty() ? std::string_view(state_->description->page) : path);
    std::string address = std::string(assets::app_origin) + page;
    webkit_web_view_load_uri(state_->view, address.c_str());
}

void WebShell::show() {
    gtk_widget_show(state_->window);
}

std::expected<void, std::string> WebShell::set_background(domain::Rgba colour) {
    auto css = adopt(gtk_css_provider_new());
    // CSS takes the colour parts as 0 to 255 but alpha as a fraction, while GdkRGBA takes all four
    // as fractions. Red 51 with alpha 51 is thus written as 51 and 0.200000 here, and becomes 0.2
    // and 0.2 below.
    const std::string rule = "window { background-color: rgba(" + std::to_string(colour.red) + "," +
                             std::to_string(colour.green) + "," + std::to_string(colour.blue) +
                             "," + std::to_string(colour.alpha / 255.0) + "); }";
    GError* raw_error = nullptr;
    if (!gtk_css_provider_load_from_data(css.get(), rule.c_str(), -1, &raw_error)) {
        platform::gtk::GErrorPtr error(raw_error);
        return std::unexpected(std::string(error ? error->message : "the colour was refused"));
    }
    gtk_style_context_add_provider(gtk_widget_get_style_context(state_->window),
                                   GTK_STYLE_PROVIDER(css.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    const GdkRGBA rgba{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                       colour.alpha / 255.0};
    webkit_web_view_set_background_color(state_->view, &rgba);
    return {};
}

std::string WebShell::uri() const {
    const char* address = webkit_web_view_get_uri(state_->view);
    return address != nullptr ? address : "";
}

void WebShell::emit(std::string_view event, std::string payload_json) {
    auto script = event_dispatch_script(event, payload_json);
    // An event of a main-thread command goes out now, before the command's answer (which the
    // main thread sends at once); from elsewhere it takes the one queue.
    if (state_->main->is_main_thread()) {
        state_->evaluate(script);
        return;
    }
    // If the shell goes before the task runs, the event is dropped. Whether the view shows an app
    // page is tested when the task runs, not when emit was called.
    std::weak_ptr<State> weak = state_;
    state_->main->run_on_main([weak, script = std::move(script)] {
        if (auto state = weak.lock())
            state->evaluate(script);
    });
}

void WebShell::send_frame(std::uint32_t channel_id, std::vector<std::uint8_t> frame) {
    std::vector<std::vector<std::uint8_t>> one;
    one.push_back(std::move(frame));
    send_frames(channel_id, std::move(one));
}

void WebShell::send_frames(std::uint32_t channel_id,
                           std::vector<std::vector<std::uint8_t>> frames) {
    bool schedule = false;
    {
        std::lock_guard lock(state_->frames_mutex);
        auto& pending = state_->frames[channel_id].frames;
        for (auto& frame : frames) {
            pending.push_back(std::move(frame));
        }
        // exchange returns the old flag, so only a call that finds it false queues a flush. Three
        // calls before the main loop gets to it give one task, which takes all their frames in one
        // batch.
        schedule = !std::exchange(state_->flush_scheduled, true);
    }
    if (!schedule)
        return;
    std::weak_ptr<State> weak = state_;
    // Queued even when called on the main thread, unlike emit, so an event emitted there right
    // after a frame reaches the page before that frame.
    state_->main->run_on_main([weak] {
        if (auto state = weak.lock())
            state->flush_frames();
    });
}

GtkWidget* WebShell::window() const {
    return state_->window;
}
WebKitWebView* WebShell::web_view() const {
    return state_->view;
}

}  // namespace zuno::core::app
