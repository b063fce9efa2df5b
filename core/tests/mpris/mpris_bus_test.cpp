// The player object on a private session bus (the test runs under dbus-run-session), driven by
// real clients: playerctl and dbus-send as subprocesses, and a second connection of our own
// that watches the signals.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "integration/mpris/mpris_controls.hpp"
#include "integration/mpris/mpris_metadata.hpp"
#include "integration/mpris/mpris_names.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::integration::mpris {
namespace {

using media_controls::MediaRequest;
using media_controls::MediaRequestKind;
using media_controls::PlaybackDisplay;
using media_controls::TrackDescription;
using platform::gtk::GObjectPtr;

// The default value, not ok and with empty output, is also the result when a client cannot be
// started.
struct ClientRun {
    bool ok = false;
    std::string out;
};

// Runs a client to its end while this thread's main context answers the bus.
ClientRun run_client(const std::vector<std::string>& args) {
    // The pointers borrow from args, which must stay unchanged until the process has been started.
    // The list has to end with a null pointer, because the spawn call gets no length.
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    argv.push_back(nullptr);
    GError* error = nullptr;
    // Only the standard output is captured. The client's error text is dropped, since some cases
    // here expect the client to fail.
    GObjectPtr<GSubprocess> process(
        g_subprocess_newv(argv.data(),
                          static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                        G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                          &error));
    if (!process) {
        ADD_FAILURE() << args[0] << ": " << error->message;
        g_error_free(error);
        return {};
    }
    // The callback writes here through a raw pointer to this stack variable, so the function must
    // not return before done is set.
    struct Outcome {
        bool done = false;
        bool ok = false;
        std::string out;
    } outcome;
    // The wait has to be asynchronous. The player under test answers bus calls on this same
    // thread, so a blocking wait would leave the client waiting for the player and the player
    // waiting for the client.
    g_subprocess_communicate_utf8_async(
        process.get(), nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto& o = *static_cast<Outcome*>(data);
            gchar* out = nullptr;
            if (g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &out, nullptr,
                                                     nullptr)) {
                // A successful finish only means that the output was read; whether the client
                // itself succeeded is a separate question, answered by its exit status.
                o.ok = g_subprocess_get_successful(G_SUBPROCESS(source));
                o.out = out != nullptr ? out : "";
            }
            g_free(out);
            o.done = true;
        },
        &outcome);
    // TRUE makes each turn sleep until there is something to handle, a bus call to the player or
    // the end of the client, so the loop does not spin.
    while (!outcome.done) {
        g_main_context_iteration(nullptr, TRUE);
    }
    // Only newlines at the end are removed, so expected texts can be written without them while
    // other white space still counts.
    while (!outcome.out.empty() && outcome.out.back() == '\n') {
        outcome.out.pop_back();
    }
    return {outcome.ok, outcome.out};
}

// Takes the arguments by value because the program name and the player filter are inserted in
// front of them. The filter keeps other players on the bus out of the result.
ClientRun playerctl(std::vector<std::string> args) {
    args.insert(args.begin(), {"playerctl", "--player=zuno"});
    return run_client(args);
}

// The values use dbus-send's type:content form, such as "int64:5000000". With --print-reply the
// client waits for the answer and fails on an error reply, which is what makes ok meaningful here.
ClientRun dbus_send(const std::string& interface_method, std::vector<std::string> values) {
    std::vector<std::string> args{"dbus-send",      "--session",
                                  "--print-reply",  "--dest=" + std::string(kMprisBusName),
                                  kMprisObjectPath, interface_method};
    args.insert(args.end(), values.begin(), values.end());
    return run_client(args);
}

// Sets up one player per test and gives access to both directions. Client calls travel over the
// bus to the controls, which put requests into a queue that queued() empties; describe() and
// show() push state into the controls, which clients then read. Everything runs on the test's
// thread, so the player answers only while the main context is being turned.
class MprisBus : public ::testing::Test {
  protected:
    void SetUp() override {
        GError* error = nullptr;
        // This returns the process-wide shared connection, not a private one. A test that needs a
        // second party on the bus has to open a connection of its own.
        bus_ = GObjectPtr<GDBusConnection>(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
        ASSERT_TRUE(bus_) << (error != nullptr ? error->message : "no session bus");
        auto queue = media_controls::make_media_request_queue();
        // The two ends of the queue part here: the test keeps the receiver, and the controls take
        // over the sender below.
        receiver_.emplace(std::move(queue.receiver));
        MprisOptions options;
        options.bus_name = std::string(kMprisBusName);
        options.read_volume = [] { return 0.75; };
        // The clock is a plain member that tests move by hand, so the position of a playing track
        // can be checked without waiting. The lambda holds this, so the controls must not outlive
        // the fixture.
        options.now_ms = [this] { return now_ms_; };
        auto opened = open_mpris_controls(bus_.get(), std::move(queue.sender), std::move(options));
        ASSERT_TRUE(opened) << opened.error().message;
        controls_ = std::move(*opened);
    }
    void TearDown() override {
        // The controls go first, so that the loop below can carry out what their destruction has
        // set in motion. This runs after a failed SetUp too, when the pointer is still null.
        controls_.reset();
        // Let the release of the name and any late reply go out before the next test.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

    // Empties the queue without waiting and returns the requests in order of arrival. Since
    // nothing is left behind, each check starts from an empty queue.
    std::vector<MediaRequest> queued() {
        std::vector<MediaRequest> out;
        while (auto request = receiver_->try_take()) {
            out.push_back(*request);
        }
        return out;
    }

    // Publishes a fixed track of 180 seconds; only the id and the cover vary. A failed ASSERT in
    // this helper leaves the helper, not the test that called it.
    void describe(std::int64_t id, std::optional<std::filesystem::path> cover = std::nullopt) {
        TrackDescription d;
        d.track_id = id;
        d.title = "Rain Song";
        d.artist = "The Quiet Ones";
        d.album = "Weather";
        d.duration_ms = 180'000;
        d.cover = std::move(cover);
        ASSERT_TRUE(controls_->set_description(d));
    }
    // Stamps the position with the current test clock. For a playing track, a client later sees
    // the position plus the time passed since this stamp. status_changed is set on every call,
    // even if the status is the same as before.
    void show(domain::PlaybackStatus status, std::uint64_t position_ms, bool moved = false) {
        PlaybackDisplay p;
        p.status = status;
        p.position_ms = position_ms;
        p.at_ms = now_ms_;
        p.status_changed = true;
        p.moved = moved;
        ASSERT_TRUE(controls_->set_playback(p));
    }

    GObjectPtr<GDBusConnection> bus_;
    std::optional<media_controls::MediaRequestReceiver> receiver_;
    // Declared after the connection and the receiver, so it is destroyed before them even if
    // TearDown has not reset it.
    std::unique_ptr<MprisControls> controls_;
    std::uint64_t now_ms_ = 1'000'000;
};

struct CommandCase {
    const char* why;
    std::vector<std::string> args;
    // Dereferenced without a check in the loop below, so every case must fill it.
    std::optional<MediaRequest> expected;
};

TEST_F(MprisBus, ClientCommandsBecomeRequests) {
    // The absolute position case needs a current track: SetPosition names the track it is meant
    // for.
    describe(42);
    show(domain::PlaybackStatus::Playing, 60'000);
    // playerctl works in seconds and requests are in milliseconds, so "30" becomes 30'000. "10-"
    // is relative, 10 seconds back, and becomes a seek of -10'000.
    const CommandCase cases[] = {
        {"play-pause is a toggle", {"play-pause"}, MediaRequest(MediaRequestKind::Toggle)},
        {"next", {"next"}, MediaRequest(MediaRequestKind::Next)},
        {"previous", {"previous"}, MediaRequest(MediaRequestKind::Previous)},
        {"play", {"play"}, MediaRequest(MediaRequestKind::Play)},
        {"pause", {"pause"}, MediaRequest(MediaRequestKind::Pause)},
        {"stop", {"stop"}, MediaRequest(MediaRequestKind::Stop)},
        {"an absolute position for the current track",
         {"position", "30"},
         MediaRequest::set_position(30'000)},
        {"a relative seek backwards", {"position", "10-"}, MediaRequest::seek_by(-10'000)},
        {"a written volume", {"volume", "0.5"}, MediaRequest::set_volume(0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto run = playerctl(c.args);
        EXPECT_TRUE(run.ok);
        // A written property may reach the player just after the client has ended.
        std::vector<MediaRequest> got;
        // Waits about two seconds at most, in steps of 1 ms. The turns of the main context must
        // not block here: if no request came, a blocking turn could hang the test instead of
        // letting it fail.
        for (int i = 0; i < 2000 && got.empty(); ++i) {
            got = queued();
            if (got.empty()) {
                g_main_context_iteration(nullptr, FALSE);
                g_usleep(1000);
            }
        }
        // Exactly one request per command: a duplicate would fail here, and an empty list stops
        // the test before got[0] is read.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], *c.expected);
    }
}

// An ignored call and a refused one look different to the client. A wrong track, a negative
// position or a volume that is no number still gets a normal reply, while OpenUri gets an error.
// In none of these cases may a request be queued.
TEST_F(MprisBus, OutsideValuesThatMakeNoSenseQueueNothing) {
    // Makes 42 the current track, so the path ending in 41 names another one.
    describe(42);
    const struct {
        const char* why;
        std::string method;
        std::vector<std::string> values;
        bool answered;
    } cases[] = {
        {"a position for another track",
         "org.mpris.MediaPlayer2.Player.SetPosition",
         {"objpath:/app/zuno/track/41", "int64:5000000"},
         true},
        {"a negative position",
         "org.mpris.MediaPlayer2.Player.SetPosition",
         {"objpath:/app/zuno/track/42", "int64:-5000000"},
         true},
        {"a volume that is not a number",
         "org.freedesktop.DBus.Properties.Set",
         {"string:org.mpris.MediaPlayer2.Player", "string:Volume", "variant:double:nan"},
         true},
        {"an address to open is refused",
         "org.mpris.MediaPlayer2.Player.OpenUri",
         {"string:file:///etc/passwd"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto run = dbus_send(c.method, c.values);
        EXPECT_EQ(run.ok, c.answered);
        EXPECT_TRUE(queued().empty());
    }
    // The same position for the current track does queue.
    EXPECT_TRUE(dbus_send("org.mpris.MediaPlayer2.Player.SetPosition",
                          {"objpath:/app/zuno/track/42", "int64:5000000"})
                    .ok);
    // The counterpart to the cases above: it shows that the call form works, so the empty queues
    // were due to the values. The bus counts in microseconds, so 5000000 becomes 5'000 ms.
    const auto got = queued();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], MediaRequest::set_position(5'000));
}

// These two methods belong to org.mpris.MediaPlayer2 itself, not to its Player interface. The
// queue is read once after both calls, so the order is checked too.
TEST_F(MprisBus, RaiseAndQuitComeThroughTheRootInterface) {
    EXPECT_TRUE(dbus_send("org.mpris.MediaPlayer2.Raise", {}).ok);
    EXPECT_TRUE(dbus_send("org.mpris.MediaPlayer2.Quit", {}).ok);
    EXPECT_EQ(queued(), (std::vector{MediaRequest(MediaRequestKind::Raise),
                                     MediaRequest(MediaRequestKind::Quit)}));
}

TEST_F(MprisBus, ClientsReadStatusMetadataPositionAndVolume) {
    // Nothing has been published yet: a fresh player is stopped and reports the special path for
    // no track.
    EXPECT_EQ(playerctl({"status"}).out, "Stopped");
    // playerctl prints an object path in GVariant's text form, quoted.
    EXPECT_EQ(playerctl({"metadata", "mpris:trackid"}).out, "'" + std::string(kNoTrackPath) + "'");
    describe(42);
    show(domain::PlaybackStatus::Paused, 61'500);
    EXPECT_EQ(playerctl({"status"}).out, "Paused");
    // The length is published in microseconds: 180'000 ms becomes 180000000.
    EXPECT_EQ(playerctl({"metadata", "--format",
                         "{{title}}|{{artist}}|{{album}}|{{mpris:length}}|{{mpris:trackid}}"})
                  .out,
              "Rain Song|The Quiet Ones|Weather|180000000|'/app/zuno/track/42'");
    EXPECT_EQ(playerctl({"position"}).out, "61.500000") << "paused: the published position";
    show(domain::PlaybackStatus::Playing, 61'500);
    // Only the clock moves, nothing new is published. The position is worked out when it is read:
    // 61.5 s + 2 s = 63.5 s.
    now_ms_ += 2'000;
    // playerctl adds its own few microseconds between reading the position and printing it.
    EXPECT_NEAR(std::stod(playerctl({"position"}).out), 63.5, 0.25)
        << "playing: the time since added";
    // Nearly three hours past a track of three minutes: without a limit at the duration, a player
    // that stops publishing would report a position beyond the end.
    now_ms_ += 10'000'000;
    EXPECT_NEAR(std::stod(playerctl({"position"}).out), 180.0, 0.25) << "never past the end";
    // The volume comes from the read_volume callback given in SetUp, which returns 0.75.
    EXPECT_EQ(playerctl({"volume"}).out, "0.750000");
    EXPECT_EQ(playerctl({"metadata", "mpris:artUrl"}).out, "") << "no cover, no address";
}

TEST_F(MprisBus, TheCoverAddressSurvivesSpacesHashesPercentsAndAccents) {
    // Each odd character would do its own harm in an address: a raw space is not allowed, "#"
    // would start a fragment, and "%" would be taken for an escape. The test never creates this
    // file.
    const auto thumbnail = std::filesystem::path("/tmp") / "Cover Art #1 100%" / "Capas é" /
                           "zuno" / "covers" / "0123456789abcdef0123456789abcdef" / "512.jpg";
    describe(7, thumbnail);
    const auto uri = playerctl({"metadata", "mpris:artUrl"}).out;
    // Three slashes: the scheme, an empty host, then an absolute path.
    ASSERT_EQ(uri.rfind("file:///", 0), 0u) << uri;
    // The search goes byte by byte, so either byte of the accented letter would be found. The
    // percent sign is left out because the escapes themselves contain it; the round trip below
    // covers that one.
    EXPECT_EQ(uri.find_first_of(" #é"), std::string::npos) << uri;
    // GLib decodes the address independently of the player, so the test checks that it leads back
    // to the same path, not one exact spelling. The returned string belongs to the caller and is
    // freed below.
    gchar* back = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    ASSERT_NE(back, nullptr) << uri;
    EXPECT_EQ(std::filesystem::path(back), thumbnail);
    g_free(back);
}

TEST_F(MprisBus, NegativeIdsGiveValidObjectPaths) {
    // An object path allows letters, digits and underscores between its slashes, so a minus sign
    // cannot appear; -5 is written as "n5". The smallest 64-bit value is included because it has
    // no positive counterpart of the same type, so simply negating it would overflow.
    for (std::int64_t id :
         {std::int64_t{-5}, std::int64_t{0}, std::int64_t{12},
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(g_variant_is_object_path(track_object_path(id).c_str()));
    }
    describe(-5);
    EXPECT_EQ(playerctl({"metadata", "mpris:trackid"}).out, "'/app/zuno/track/n5'");
}

// What a second connection hears from the player, in order.
class SignalWatch {
  public:
    // Opens a private connection, so signals really cross the bus. The message bus flag makes it
    // register with the bus and get a name; without that it could not take part in the traffic.
    // The callback keeps the address of heard_, so the object must stay where it is.
    explicit SignalWatch(GDBusConnection* bus) {
        GError* error = nullptr;
        const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
        connection_ = GObjectPtr<GDBusConnection>(g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        EXPECT_TRUE(connection_) << (error != nullptr ? error->message : "");
        sender_ = g_dbus_connection_get_unique_name(bus);
        // Null for interface and member means any signal this sender emits on the player object is
        // recorded, so an unexpected extra one makes a comparison fail.
        subscription_ = g_dbus_connection_signal_subscribe(
            connection_.get(), sender_.c_str(), nullptr, nullptr, kMprisObjectPath, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
               const gchar* member, GVariant* parameters, gpointer data) {
                auto& heard = *static_cast<std::vector<std::string>*>(data);
                std::string line = std::string(interface) + "." + member;
                if (std::string(member) == "PropertiesChanged") {
                    // Child 1 of PropertiesChanged is the dictionary of changed properties. Their
                    // names are added to the line, as in "... PropertiesChanged Volume", so two
                    // properties in one signal would be noticed.
                    GVariant* changed = g_variant_get_child_value(parameters, 1);
                    GVariantIter iter;
                    g_variant_iter_init(&iter, changed);
                    const gchar* key = nullptr;
                    GVariant* value = nullptr;
                    // With "{&sv}" the key is borrowed from the message and must not be freed,
                    // while the value is a new reference that has to be released on every turn.
                    while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
                        line += " " + std::string(key);
                        g_variant_unref(value);
                    }
                    g_variant_unref(changed);
                }
                heard.push_back(line);
            },
            &heard_, nullptr);
        // The subscription request goes out before this ping on the same connection, so once the
        // answer is back the bus knows about it and no later signal is missed.
        settle();
    }
    // Stops the callback from being handed the address of a list that is about to go. The check
    // covers a constructor that failed to connect.
    ~SignalWatch() {
        if (connection_) {
            g_dbus_connection_signal_unsubscribe(connection_.get(), subscription_);
        }
    }

    // Everything the player sent before now has been heard: a ping to it comes back after its
    // earlier signals.
    std::vector<std::string> heard() {
        settle();
        auto out = std::move(heard_);
        // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared before
        // it collects the next signals.
        heard_.clear();
        return out;
    }

  private:
    void settle() {
        // This blocks the thread the player runs on, yet does not lock up, because GDBus itself
        // answers Ping without needing the main context.
        GVariant* pong = g_dbus_connection_call_sync(
            connection_.get(), sender_.c_str(), "/", "org.freedesktop.DBus.Peer", "Ping", nullptr,
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (pong != nullptr) {
            g_variant_unref(pong);
        }
        // Signals that arrived before the answer are still waiting in the main context; this
        // delivers them to the callback.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

    GObjectPtr<GDBusConnection> connection_;
    std::string sender_;
    guint subscription_ = 0;
    std::vector<std::string> heard_;
};

// Each step changes one thing, and heard() both returns and clears the list, so every comparison
// covers exactly the signals of that step.
TEST_F(MprisBus, EachChangeIsOneSignal) {
    SignalWatch watch(bus_.get());
    const std::string changed = "org.freedesktop.DBus.Properties.PropertiesChanged";
    show(domain::PlaybackStatus::Playing, 0);
    EXPECT_EQ(watch.heard(), std::vector<std::string>{changed + " PlaybackStatus"});
    describe(3);
    EXPECT_EQ(watch.heard(), std::vector<std::string>{changed + " Metadata"});
    // Built by hand because show() sets status_changed. A pure seek only has moved set, and is
    // announced by Seeked instead of a property change.
    PlaybackDisplay seek;
    seek.status = domain::PlaybackStatus::Playing;
    seek.position_ms = 10'000;
    seek.moved = true;
    ASSERT_TRUE(controls_->set_playback(seek));
    EXPECT_EQ(watch.heard(), std::vector<std::string>{"org.mpris.MediaPlayer2.Player.Seeked"})
        << "a seek while playing changes no property";
    ASSERT_TRUE(controls_->set_volume(0.4));
    EXPECT_EQ(watch.heard(), std::vector<std::string>{changed + " Volume"});
    ASSERT_TRUE(controls_->clear_description());
    EXPECT_EQ(watch.heard(), std::vector<std::string>{changed + " Metadata"});
}

TEST_F(MprisBus, ANameHeldByAnotherProgramIsAFailure) {
    GError* error = nullptr;
    // The fixture already holds the name on the shared connection. A rival needs a connection of
    // its own, since the bus treats one connection as one owner.
    GObjectPtr<GDBusConnection> other(g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error));
    ASSERT_TRUE(other);
    auto queue = media_controls::make_media_request_queue();
    MprisOptions options;
    options.bus_name = std::string(kMprisBusName);
    auto second = open_mpris_controls(other.get(), std::move(queue.sender), std::move(options));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().stage, MprisOpenError::Stage::Name);
    // The sender was moved into the failed call and is gone with it, so the receiver reports the
    // end. Code that reads the queue can stop instead of waiting for requests that cannot come.
    EXPECT_TRUE(queue.receiver.finished()) << "its queue is closed";
}

}  // namespace
}  // namespace zuno::core::integration::mpris
