// The shell under a real web view: a test page served through the asset scheme talks to a
// small test core through `invoke`, events, a channel and the `zuno` scheme.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <webkit2/webkit2.h>

#include "app/gtk_fixture.hpp"
#include "app/web_shell.hpp"
#include "assets/zuno_scheme/stored_cover_thumbnails.hpp"
#include "helpers/temp_folder.hpp"
#include "zuno/core/covers/covers.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/recording_sink.hpp"

// Loads a test page in a real web view and plays the core's side of the conversation. A test
// registers handlers on TestCore, builds a shell around its transport and loads the page; the page
// asks for its scenario, acts it out and sends back a report, which the test waits for and
// compares. Handlers may answer from threads of their own, so calls and reports sit behind a
// mutex. Handlers have to be registered before the load, and threads that use the shell have to be
// joined before it is destroyed.
const zuno::core::assets::AssetTable& zuno_test_page_assets();

namespace {

using nlohmann::json;
namespace app = zuno::core::app;
namespace core = zuno::core;

constexpr const char* background_id = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
constexpr const char* cover_hash = "0123456789abcdef0123456789abcdef";

// The schemes of the navigations and new windows the shell has refused so far, in order.
std::vector<std::string> refused_navigations(const zuno::testing::RecordingSink& sink) {
    // Both kinds of refusal go into one list, so their order relative to each other can be
    // checked.
    std::vector<std::string> refused;
    for (const auto& record : sink.records()) {
        if (record.message == "Blocked a navigation away from the app" ||
            record.message == "Blocked a new window") {
            // The scheme is the first field of both messages; at and std::get throw if a record
            // has another shape.
            refused.push_back(std::get<std::string>(record.fields.at(0).value));
        }
    }
    return refused;
}

// The core side of the test page: a handler per command, reports kept for the test to read.
class TestCore {
  public:
    using Handler = std::function<void(const json& args, app::InvokeReply reply)>;

    void on(const std::string& command, Handler handler) {
        // A second handler for a command replaces the first. The map is not under the mutex, so it
        // is filled before the page can call.
        handlers_[command] = std::move(handler);
    }

    app::InvokeTransport transport() {
        // Holds a bare pointer to this object, which must outlive the shell. It does in the
        // fixture: the core is a member and the shells are locals of the tests.
        return [this](std::string command, json args, std::string label, app::InvokeReply reply) {
            {
                // The lock ends with this block, before the handler runs. The report handler locks
                // the same mutex, which is not recursive, so holding it longer would deadlock.
                std::lock_guard lock(mutex_);
                calls_.push_back(command);
                labels_.push_back(label);
            }
            auto found = handlers_.find(command);
            if (found == handlers_.end()) {
                // dump puts the text in quotes and escapes it, so the error payload is valid JSON
                // like any other.
                reply({false, json("Command " + command + " not found").dump()});
                return;
            }
            found->second(args, std::move(reply));
        };
    }
    void report(const std::string& key, const json& value) {
        std::lock_guard lock(mutex_);
        reports_[key] = value;
    }
    bool has(const std::string& key) const {
        std::lock_guard lock(mutex_);
        return reports_.contains(key);
    }
    json get(const std::string& key) const {
        // Throws for a key not yet reported, so tests wait on has first.
        std::lock_guard lock(mutex_);
        return reports_.at(key);
    }
    std::vector<std::string> calls() const {
        // Returns a copy, which the caller can walk without the lock while more calls arrive.
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::string> labels() const {
        std::lock_guard lock(mutex_);
        return labels_;
    }

  private:
    std::map<std::string, Handler> handlers_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::string> labels_;
    std::map<std::string, json> reports_;
};

// Fixture that ties a shell to a TestCore. Members are destroyed in reverse order, so threads_ is
// joined while core_ still exists. A shell is a local of its test and goes earlier than both,
// which is why tests clear threads_ themselves.
class WebShellTest : public zuno::testing::GtkTest {
  protected:
    std::unique_ptr<core::app::WebShell> make_shell(core::app::ShellOptions options) {
        // Assets, transport and folders are overwritten whatever the caller passed; the policy,
        // the navigation guard and the cover service stay as given.
        options.assets = &zuno_test_page_assets();
        options.transport = core_.transport();
        options.zuno_scheme.folders = {root_ / "config", root_ / "cache", root_ / "local"};
        auto shell = core::app::WebShell::create(*main_, std::move(options));
        EXPECT_TRUE(shell.has_value());
        // A failed creation is recorded above and gives null, so callers assert on the pointer
        // before using it.
        return shell ? std::move(*shell) : nullptr;
    }
    void scenario(json value) {
        // The value is captured by copy, because the page asks for it long after this function has
        // returned.
        core_.on("scenario", [value](const json&, app::InvokeReply reply) {
            reply({true, value.dump()});
        });
        // The page's results are stored under the key "report", which the tests wait for.
        core_.on("report", [this](const json& args, app::InvokeReply reply) {
            core_.report("report", args);
            reply({true, "null"});
        });
    }

    TestCore core_;
    std::vector<std::jthread> threads_;
};

TEST_F(WebShellTest, PageInvokesGetsEventsLoadsImagesAndCannotLeave) {
    zuno::testing::ScopedRecordingSink sink;
    // The two images have different widths, 7 and 9, so the width the page reports also tells
    // which file it was given.
    write_file(root_ / "config" / "backgrounds" / (std::string(background_id) + ".png"),
               image_bytes("png", 7, 5));
    write_file(root_ / "cache" / "covers" / (std::string(cover_hash) + ".jpg"),
               image_bytes("jpeg", 9, 9));
    scenario({{"name", "basics"},
              {"background", std::string("zuno://localhost/background/") + background_id + ".png"},
              {"cover", std::string("zuno://localhost/cover/") + cover_hash + ".jpg?s=256"},
              {"missingCover", "zuno://localhost/cover/ffffffffffffffffffffffffffffffff.jpg"}});
    core_.on("echo", [this](const json& args, app::InvokeReply reply) {
        // Answered from another thread, as asynchronous commands are.
        threads_.emplace_back([args, reply] {
            reply({true, json({{"doubled", args.at("value").get<int>() * 2}}).dump()});
        });
    });
    core_.on("fail", [](const json&, app::InvokeReply reply) {
        reply(
            {false, R"({"code":"TRACK_NOT_FOUND","message":"Track not found","severity":"high"})"});
    });
    // Null until the shell is made. The handler captures the variable by reference and so sees the
    // later assignment; it can run only once the page is loaded.
    core::app::WebShell* shell_ptr = nullptr;
    core_.on("emit_events", [&](const json& args, app::InvokeReply reply) {
        reply({true, "null"});
        for (int i = 0; i < args.at("count").get<int>(); ++i)
            shell_ptr->emit("test:event", json({{"n", i}}).dump());
    });
    core_.on("navigations_refused", [this, &sink](const json& args, app::InvokeReply reply) {
        const auto count = args.at("count").get<std::size_t>();
        // The wait has its own thread, so the handler returns at once and the shell can go on
        // refusing navigations. The page gets its answer only when enough refusals are logged, or
        // when the wait gives up.
        threads_.emplace_back([&sink, count, reply] {
            EXPECT_TRUE(zuno::testing::eventually(
                [&] { return refused_navigations(*sink).size() >= count; }));
            reply({true, "null"});
        });
    });
    core_.on("report_after_navigation", [this](const json& args, app::InvokeReply reply) {
        core_.report("after", args);
        reply({true, "null"});
    });

    auto shell = make_shell({});
    ASSERT_TRUE(shell);
    shell_ptr = shell.get();
    shell->load("/shell_test.html");
    // Waits for "after", which the page sends once its navigation attempts are over; "report"
    // alone would be too early for the checks on refusals.
    ASSERT_TRUE(wait_for([&] { return core_.has("after"); }, 30)) << "page did not finish";

    auto report = core_.get("report");
    EXPECT_EQ(report["echo"], json({{"doubled", 82}}));
    EXPECT_EQ(report["failRejected"]["code"], "TRACK_NOT_FOUND");
    EXPECT_EQ(report["events"], json::parse(R"([{"n":0},{"n":1},{"n":2}])"));
    EXPECT_EQ(report["background"], json({{"ok", true}, {"width", 7}}));
    EXPECT_EQ(report["cover"], json({{"ok", true}, {"width", 9}})) << "fall-back cover file";
    EXPECT_EQ(report["missingCover"], json({{"ok", false}}));
    EXPECT_EQ(report["prototypeFrozen"], true);
    EXPECT_EQ(report["bridgeWritable"], false);
    EXPECT_EQ(report["inlineBlocked"], true);

    EXPECT_EQ(core_.get("after")["href"], "zuno-app://localhost/shell_test.html");
    EXPECT_EQ(shell->uri(), "zuno-app://localhost/shell_test.html");
    // Exactly two refusals, in this order. The zuno scheme serves the page its images, yet the
    // page may not navigate to it.
    EXPECT_EQ(refused_navigations(*sink), (std::vector<std::string>{"https", "zuno"}));
    EXPECT_EQ(core_.get("after")["opened"], false) << "window.open gives no window";
    for (const auto& label : core_.labels())
        EXPECT_EQ(label, "main");
    // Joins the threads here, while the sink they refer to still exists.
    threads_.clear();
}

TEST_F(WebShellTest, StoredCoversAreServedAsThumbnailsOfTheRequestedSize) {
    // A 300 × 200 cover stored in the scheme's cache folder by the cover store.
    auto folders = std::make_shared<core::ipc::AppFolders>();
    // The same folder that make_shell gives the scheme as its cache, so the store writes where the
    // scheme looks.
    folders->local = root_ / "cache";
    folders->covers = folders->local / "covers";
    const std::string png = (root_ / "cover.png").string();
    // Needs ffmpeg on the path. It draws one frame of a test pattern, and any exit status but 0
    // stops the test.
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=300x200 "
                           "-frames:v 1 '" +
                           png + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    auto covers = std::make_shared<core::covers::Covers>(folders);
    auto stored =
        covers->store_cover_art(zuno::testing::read_file(png), core::covers::CoverSource::Embedded);
    ASSERT_TRUE(stored) << stored.error().message();

    scenario({{"name", "covers"}, {"cover", "zuno://localhost/cover/" + stored->hash + "?s=64"}});
    core::app::ShellOptions options;
    // With a cover service the size in the address is honoured. The first test sets none, and its
    // request for s=256 gets the stored file, 9 pixels wide.
    options.zuno_scheme.covers = std::make_shared<core::assets::StoredCoverThumbnails>(covers);
    auto shell = make_shell(std::move(options));
    ASSERT_TRUE(shell);
    shell->load("/shell_test.html");
    ASSERT_TRUE(wait_for([&] { return core_.has("report"); }, 30)) << "page did not finish";
    auto report = core_.get("report");
    // The 300-pixel cover comes back 64 wide on both requests.
    EXPECT_EQ(report["first"], json({{"ok", true}, {"width", 64}}));
    EXPECT_EQ(report["second"], json({{"ok", true}, {"width", 64}}));
    // The thumbnail's folder is named by the first 32 characters of the hash, and the file by the
    // size asked for.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(folders->covers / stored->hash.substr(0, 32) / "64.jpg"))
        << "the thumbnail is cached for the next request";
}

// Five seconds at sixty frames a second: the frame numbers pass 255, so both of their bytes are
// checked, and the sizes alternate.
TEST_F(WebShellTest, ChannelDeliversSixtyFramesASecondForFiveSecondsInOrder) {
    scenario({{"name", "channel"}});
    core::app::WebShell* shell_ptr = nullptr;
    core_.on("stream", [&](const json& args, app::InvokeReply reply) {
        auto reference = args.at("channel").get<std::string>();
        // ASSERT returns from the handler without a reply, so a malformed reference also shows up
        // as a page that never reports.
        ASSERT_TRUE(reference.starts_with("__CHANNEL__:")) << reference;
        // The prefix is 12 characters long, so "__CHANNEL__:7" gives channel 7.
        auto id = static_cast<std::uint32_t>(std::stoul(reference.substr(12)));
        constexpr int count = 300;
        // The count goes out before the first frame, so the page can learn how many to expect.
        reply({true, json({{"count", count}}).dump()});
        threads_.emplace_back([shell_ptr, id] {
            // Each deadline is the previous one plus a frame's time, not the current time plus it,
            // so a late wake-up does not add up: 300 steps of 16,667 µs come to about 5 seconds.
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) {
                std::vector<std::uint8_t> frame(i % 2 ? 569 : 57, 0xab);
                // The frame number is stored low byte first: frame 299 starts with 43 and 1, as 1
                // × 256 + 43 = 299.
                frame[0] = static_cast<std::uint8_t>(i & 255);
                frame[1] = static_cast<std::uint8_t>((i >> 8) & 255);
                frame[2] = 0;
                shell_ptr->send_frame(id, std::move(frame));
                next += std::chrono::microseconds(16'667);
                std::this_thread::sleep_until(next);
            }
        });
    });
    auto shell = make_shell({});
    ASSERT_TRUE(shell);
    shell_ptr = shell.get();
    shell->load("/shell_test.html");
    ASSERT_TRUE(wait_for([&] { return core_.has("report"); }, 30));
    EXPECT_EQ(core_.get("report"), json({{"received", 300}, {"inOrder", true}}));
    // The sender uses a raw pointer to the shell, so it is joined before the shell goes out of
    // scope.
    threads_.clear();
}

// Messages of four frames every four frames' time: each message reaches the page in one call
// (two may share one when the main loop is late), never split across calls.
TEST_F(WebShellTest, AMessageOfFramesReachesThePageInOneCall) {
    scenario({{"name", "channel_messages"}});
    core::app::WebShell* shell_ptr = nullptr;
    static constexpr int messages = 40;
    static constexpr int per_message = 4;
    core_.on("stream", [&](const json& args, app::InvokeReply reply) {
        auto reference = args.at("channel").get<std::string>();
        auto id = static_cast<std::uint32_t>(std::stoul(reference.substr(12)));
        reply({true, json({{"count", messages * per_message}}).dump()});
        threads_.emplace_back([shell_ptr, id] {
            auto next = std::chrono::steady_clock::now();
            for (int m = 0; m < messages; ++m) {
                std::vector<std::vector<std::uint8_t>> message;
                for (int k = 0; k < per_message; ++k) {
                    // Numbering runs on across messages: message 2 holds frames 8 to 11, and the
                    // last frame is 39 × 4 + 3 = 159.
                    const int i = m * per_message + k;
                    std::vector<std::uint8_t> frame(61, 0xab);
                    frame[0] = static_cast<std::uint8_t>(i & 255);
                    frame[1] = static_cast<std::uint8_t>((i >> 8) & 255);
                    message.push_back(std::move(frame));
                }
                // The four frames are handed over in a single call; that is the unit the page must
                // not see divided.
                shell_ptr->send_frames(id, std::move(message));
                next += std::chrono::microseconds(4 * 16'667);
                std::this_thread::sleep_until(next);
            }
        });
    });
    auto shell = make_shell({});
    ASSERT_TRUE(shell);
    shell_ptr = shell.get();
    shell->load("/shell_test.html");
    ASSERT_TRUE(wait_for([&] { return core_.has("report"); }, 30));
    const auto report = core_.get("report");
    EXPECT_EQ(report["received"], messages * per_message);
    EXPECT_EQ(report["inOrder"], true);
    int calls = 0;
    // Each group is the number of frames that arrived in one call. 4 or 8 passes; 3 would mean
    // that a message was split.
    for (const auto& group : report["groups"]) {
        EXPECT_EQ(group.get<int>() % per_message, 0) << report["groups"].dump();
        ++calls;
    }
    // Merged messages make fewer calls than the 40 sent, never more.
    EXPECT_LE(calls, messages);
    threads_.clear();
}

TEST_F(WebShellTest, BurstOfTenThousandEventsKeepsItsOrderWithTheReply) {
    constexpr int count = 10'000;
    constexpr int reply_after = 5'000;
    scenario({{"name", "burst"}, {"count", count}});
    core::app::WebShell* shell_ptr = nullptr;
    core_.on("burst", [&](const json&, app::InvokeReply reply) {
        // One thread sends both the events and the reply, so their sending order is fixed and the
        // page can be held to it.
        threads_.emplace_back([shell_ptr, reply] {
            for (int i = 0; i < count; ++i) {
                // The reply goes out just before event 5,000, when events 0 to 4,999 have been
                // sent: 5,000 events in all. Its payload is that same number.
                if (i == reply_after)
                    reply({true, std::to_string(i)});
                shell_ptr->emit("burst:event", std::to_string(i));
            }
        });
    });
    auto shell = make_shell({});
    ASSERT_TRUE(shell);
    shell_ptr = shell.get();
    shell->load("/shell_test.html");
    ASSERT_TRUE(wait_for([&] { return core_.has("report"); }, 60));
    auto report = core_.get("report");
    EXPECT_EQ(report["received"], count);
    EXPECT_EQ(report["inOrder"], true);
    EXPECT_EQ(report["replyIndex"], reply_after);
    // Every event sent before the reply reached the page before it. WebKit settles the reply's
    // promise a task later, so an event sent just after it may already be there too.
    EXPECT_GE(report["atReply"].get<int>(), reply_after);
    EXPECT_LT(report["atReply"].get<int>(), count)
        << "the reply was not held back behind later events";
    threads_.clear();
}

// Adds a way to run script in the loaded page, so a test can inspect any page and not only one
// that reports through the core.
class PageShellTest : public WebShellTest {
  protected:
    std::string in_page(core::app::WebShell& shell, const std::string& body) {
        // The callback writes into this local through a pointer, so the function waits for done
        // before it reads the text.
        struct Result {
            bool done = false;
            std::string text;
        } result;
        // The body runs as an async function, so it may use return and await. The null world name
        // selects the page's own script world, where the page's globals are visible.
        webkit_web_view_call_async_javascript_function(
            shell.web_view(), body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr,
            nullptr, nullptr,
            [](GObject* view, GAsyncResult* async, gpointer data) {
                // A C callback cannot capture, so the result comes in through the user data
                // pointer.
                auto* r = static_cast<Result*>(data);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                    WEBKIT_WEB_VIEW(view), async, &error);
                if (error != nullptr) {
                    // A script error becomes the returned text, so it appears in the failed
                    // comparison of the calling test.
                    r->text = std::string("error: ") + error->message;
                    g_error_free(error);
                } else {
                    // The JSON text and the value both belong to the caller and are released here;
                    // null text stands for a value with no JSON form.
                    char* json_text = jsc_value_to_json(value, 0);
                    r->text = json_text != nullptr ? json_text : "undefined";
                    g_free(json_text);
                    g_object_unref(value);
                }
                // Set last, when the text is complete.
                r->done = true;
            },
            &result);
        EXPECT_TRUE(wait_for([&] { return result.done; }, 30));
        return result.text;
    }
    bool wait_loaded(core::app::WebShell& shell) {
        // Generous: a loaded machine running the whole suite can take that long.
        return wait_for([&] { return !webkit_web_view_is_loading(shell.web_view()); }, 30);
    }
};

TEST_F(PageShellTest, EmbeddedShellRunsItsInlineScriptAndEachLoadHasItsOwnSecret) {
    core_.on("noop", [](const json&, app::InvokeReply reply) { reply({true, R"("pong")"}); });
    core::app::ShellOptions options;
    // Created without make_shell, which would put the test page's assets in place of the embedded
    // ones.
    auto shell = core::app::WebShell::create(*main_, [&] {
        options.transport = core_.transport();
        return std::move(options);
    }());
    ASSERT_TRUE(shell);
    auto& page = **shell;
    page.load();  // the description's page: the embedded shell
    ASSERT_TRUE(wait_loaded(page));
    EXPECT_EQ(page.uri(), "zuno-app://localhost/index.html");
    EXPECT_EQ(in_page(page,
                      "return [typeof window.__zunoSplashStart, typeof window.__ZUNO_IPC__, "
                      "Object.isFrozen(Object.prototype), document.title, "
                      "!!document.getElementById('root')];"),
              R"(["number","object",true,"zuno",true])")
        << "the hashed inline script ran; the bridge and the freeze came first (the splash "
           "itself may already be dismissed)";
    // The reply's payload is a JSON string and in_page serialises the result again, so the quotes
    // are part of the expected text.
    EXPECT_EQ(in_page(page, "return await window.__ZUNO_IPC__.invoke('noop', {});"), R"("pong")");

    // A page keeps the bridge of its own load: after a reload the new one works.
    webkit_web_view_reload(page.web_view());
    // The call below runs in the new document, so it succeeds only if the reload installed a
    // bridge that the shell accepts.
    ASSERT_TRUE(wait_loaded(page));
    EXPECT_EQ(in_page(page, "return await window.__ZUNO_IPC__.invoke('noop', {});"), R"("pong")");
}

// A page of another origin, served on loopback, that tries the message handler itself.
class LoopbackPage {
  public:
    LoopbackPage() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back
        // which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 8);
        // Started last, when the socket is listening and the port is known.
        thread_ = std::jthread([this] { serve(); });
    }
    // Shutting the socket down wakes the blocked accept, which then fails and ends the loop. The
    // thread is joined after this body, when the member is destroyed.
    ~LoopbackPage() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }
    int port() const { return port_; }

  private:
    void serve() {
        // Each attempt posts its outcome to the parent window under its own key. A missing handler
        // or a rejected promise gives a plain word, which cannot be mistaken for the shell's JSON
        // refusal.
        const std::string page = R"(<!doctype html><script>
const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zuno;
const attempt = (secret) => handler
  ? handler.postMessage(JSON.stringify({ secret, command: "probe", args: {} })).then((r) => r, (e) => "rejected")
  : Promise.resolve("no handler");
attempt("").then((r) => parent.postMessage({ without: r }, "*"));
attempt("0".repeat(64)).then((r) => parent.postMessage({ guessed: r }, "*"));
</script>)";
        for (;;) {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0)
                return;
            char buffer[4096];
            // The request is read and ignored: every path gets the same page.
            static_cast<void>(::read(client, buffer, sizeof buffer));
            std::string response =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
            static_cast<void>(::write(client, response.data(), response.size()));
            ::close(client);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::jthread thread_;
};

TEST_F(WebShellTest, FrameOfAnotherOriginIsRefusedWithoutAndWithAGuessedSecret) {
    zuno::testing::ScopedRecordingSink sink;
    // Declared before the shell, so it goes on serving until the shell is gone.
    LoopbackPage loopback;
    const std::string origin = "http://127.0.0.1:" + std::to_string(loopback.port());
    scenario({{"name", "iframe"}, {"frame", origin + "/frame.html"}});
    // Registered so that a call that got through would answer with success and not merely "not
    // found".
    core_.on("probe", [](const json&, app::InvokeReply reply) {
        reply({true, R"("reached the core")"});
    });

    // Only here: the policy and the guard admit the loopback frame, so that it can try.
    core::app::ShellOptions options;
    options.policy.set("frame-src", origin);
    options.navigation_guard = [origin](std::string_view address) {
        // The slash closes the port number: without it, an origin ending in :80 would also match
        // :8080. Other addresses still go to the app's own guard.
        return address.starts_with(origin + "/") || core::app::navigation_guard(address);
    };
    auto shell = make_shell(std::move(options));
    ASSERT_TRUE(shell);
    shell->load("/shell_test.html");
    ASSERT_TRUE(wait_for([&] { return core_.has("report"); }, 30));

    const json refused = json::parse(R"({"ok":false,"error":"Call refused"})");
    // The messages are objects with one key each; merging them makes the order in which they
    // arrive irrelevant.
    json replies = json::object();
    const json report = core_.get("report");
    for (const auto& message : report["frame"])
        replies.update(message);
    ASSERT_TRUE(replies.contains("without")) << report.dump();
    ASSERT_TRUE(replies.contains("guessed")) << replies.dump();
    // Each reply is JSON text inside a string, so it is parsed once more before it is compared.
    EXPECT_EQ(json::parse(replies["without"].get<std::string>()), refused);
    EXPECT_EQ(json::parse(replies["guessed"].get<std::string>()), refused);
    auto calls = core_.calls();
    // The transport notes a command before it looks for a handler, so a count of 0 means the call
    // was stopped before the transport.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "probe"), 0);
    EXPECT_TRUE(sink->has_message("Refused a call from outside the app's page"));
}

}  // namespace
