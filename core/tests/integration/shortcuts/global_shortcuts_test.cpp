// The system-wide shortcuts over a fake facility: what each configured entry becomes, the
// handler a binding gets, the actions it runs, and the status the editor reads.
#include <gtest/gtest.h>

#include "integration/shortcuts/fake_shortcut_facility.hpp"
#include "startup/fake_window.hpp"
#include "zuno/core/commands/settings/program_settings_appliers.hpp"
#include "zuno/core/commands/shortcuts/shortcut_commands.hpp"
#include "zuno/core/integration/shortcuts/global_shortcuts.hpp"
#include "zuno/core/integration/shortcuts/shortcut_status_list.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::integration::shortcuts {
namespace {

using Map = std::map<std::string, std::string>;
using Entries = std::vector<GlobalShortcutStatus>;
// A live entry has no failure at all (std::nullopt), so these values mark the entries that were
// configured but are not bound.
constexpr auto kInvalid = GlobalShortcutFailure::Invalid;
constexpr auto kUnavailable = GlobalShortcutFailure::Unavailable;
constexpr auto kUnsupported = GlobalShortcutFailure::Unsupported;

// An environment of exactly these variables.
theme::SessionEnvironment environment(std::map<std::string, std::string> variables) {
    // The map is captured by value, so the returned function stays valid after the caller's
    // argument is gone. A name that is not in the map answers nullopt, as an unset variable would,
    // and not an empty text.
    return [variables](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(std::string(name));
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

// The host shares ownership of the state and the services, while the test keeps its own handles to
// the same objects. A test can therefore change the facility's taken list or the session's
// variables after construction, and the next registration sees the change.
class GlobalShortcuts : public ::testing::Test {
  protected:
    GlobalShortcuts() {
        state_->settings = std::make_shared<SettingsService>(store::Store{}, domain::Settings{});
        host_.app().states().manage(state_);
        host_.app().states().find_or_create<ipc::MainWindowSlot>()->set(window_);
        services_->facility = facility_;
        // An X11 session is the starting point because registration then asks the facility. The
        // Wayland test replaces this function before it registers.
        services_->env = environment({{"XDG_SESSION_TYPE", "x11"}});
        // The press's work runs at once, so a test sees it when the press returns.
        services_->spawn_detached = [](std::function<void()> task) { task(); };
        host_.app().states().manage(services_);
        ipc::register_shortcut_commands(host_.router());
    }

    // The list is kept out of the constructor so that one test can ask for the status while no
    // list is managed. Tests that check registered entries must call this before register_map.
    void with_list() { host_.app().states().manage(std::make_shared<ShortcutStatusList>()); }

    // Hands the map straight to the registration without storing it in the settings service, so a
    // test can register a text or an action id of its choice.
    void register_map(const Map& map) {
        domain::GeneralSettings general;
        general.global_shortcuts = map;
        register_global_shortcuts(host_.app(), general);
    }

    // Reads the status through the command and its JSON, so the tests see what a caller of the
    // command receives. EXPECT does not end the function, which is why a failed read falls back to
    // a default DTO.
    domain::GlobalShortcutsDto status() {
        auto answer = host_.invoke("global_shortcuts_status");
        EXPECT_TRUE(answer.resolved()) << answer.json;
        auto read = domain::wire::read_json<domain::GlobalShortcutsDto>(answer.value());
        EXPECT_TRUE(read.has_value()) << answer.json;
        return read.value_or(domain::GlobalShortcutsDto{});
    }

    // The lines of the shortcuts' target, as "message action".
    static std::vector<std::string> lines(const zuno::testing::RecordingSink& sink) {
        std::vector<std::string> out;
        for (const auto& record : sink.records()) {
            // Records of other targets are skipped, so what the rest of the program logs during a
            // registration does not disturb the expected lines.
            if (record.target != kShortcutsTarget) {
                continue;
            }
            std::string line = record.message;
            for (const auto& field : record.fields) {
                // A refused "playback.next" becomes "System-wide shortcut refused playback.next".
                // A record without an action field stays as its bare message, as the failed
                // cleanup does. The action must be a string field, or std::get throws.
                if (field.name == "action") {
                    line += " " + std::get<std::string>(field.value);
                }
            }
            out.push_back(line);
        }
        return out;
    }

    // The in-class initialisers run before the constructor's body, so the objects it hands to the
    // host already exist there.
    ipc::HeadlessHost host_;
    std::shared_ptr<ipc::AppState> state_ = std::make_shared<ipc::AppState>();
    std::shared_ptr<app::FakeWindow> window_ = std::make_shared<app::FakeWindow>();
    std::shared_ptr<FakeShortcutFacility> facility_ = std::make_shared<FakeShortcutFacility>();
    std::shared_ptr<ShortcutServices> services_ = std::make_shared<ShortcutServices>();
};

// taken lists the accelerators the fake refuses to bind, entries the expected status in its exact
// order, and log the expected lines in the form that lines() gives.
struct RegistrationCase {
    const char* why;
    Map map;
    std::set<std::string> taken;
    Entries entries;
    std::vector<std::string> log;
};

// The rows run one after another on the same fixture, so they also check that a registration
// replaces the one before it. "Ctrl+Alt+P" is live after the second row and must be gone in the
// third, where nothing may stay bound.
TEST_F(GlobalShortcuts, EachConfiguredActionBecomesLiveInvalidOrUnavailableInByteOrder) {
    with_list();
    const RegistrationCase cases[] = {
        {"an empty map clears everything and leaves an empty list", {}, {}, {}, {}},
        {"one live entry",
         {{"window.toggle", "Ctrl+Alt+P"}},
         {},
         {{"window.toggle", "Ctrl+Alt+P", std::nullopt}},
         {}},
        {"a media name the settings let through but no key has: invalid, no line",
         {{"playback.toggle", "MediaFoo"}},
         {},
         {{"playback.toggle", "MediaFoo", kInvalid}},
         {}},
        {"a combination held elsewhere: unavailable, one line naming the action",
         {{"playback.next", "Ctrl+Alt+N"}},
         {"Ctrl+Alt+N"},
         {{"playback.next", "Ctrl+Alt+N", kUnavailable}},
         {"System-wide shortcut refused playback.next"}},
        {"an action outside the table has no entry", {{"app.quit", "Ctrl+Q"}}, {}, {}, {}},
        {"the five ids in byte order, texts kept as configured",
         {{"window.toggle", "Super+W"},
          {"playback.toggle", "MediaPlayPause"},
          {"playback.previous", "Ctrl+Alt+Left"},
          {"playback.next", "F9"},
          {"library.like_current", "Ctrl+Shift+L"}},
         {},
         {{"library.like_current", "Ctrl+Shift+L", std::nullopt},
          {"playback.next", "F9", std::nullopt},
          {"playback.previous", "Ctrl+Alt+Left", std::nullopt},
          {"playback.toggle", "MediaPlayPause", std::nullopt},
          {"window.toggle", "Super+W", std::nullopt}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        facility_->taken = c.taken;
        // Without this, the first call checked below would be that of an earlier row.
        facility_->calls.clear();
        zuno::testing::ScopedRecordingSink sink;
        register_map(c.map);
        // Clearing has to come before binding, or the new bindings would be wiped with the old. It
        // is also required for the empty map: an empty call list yields "" here and fails the
        // comparison.
        EXPECT_EQ(facility_->calls.empty() ? "" : facility_->calls.front(), "unbind all");
        const auto answer = status();
        EXPECT_TRUE(answer.supported);
        EXPECT_EQ(answer.entries, c.entries);
        EXPECT_EQ(lines(*sink), c.log);
        // Counts the expected entries without a failure: 5 for the row with the five ids, 0 for
        // the row whose combination is taken. An action outside the table has no entry and so adds
        // nothing.
        std::size_t live = 0;
        for (const auto& entry : c.entries) {
            live += entry.failure ? 0 : 1;
        }
        EXPECT_EQ(facility_->bound.size(), live) << "only live entries stay bound";
    }
}

TEST_F(GlobalShortcuts, APressTogglesTheWindowAndAReleaseDoesNothing) {
    with_list();
    register_map({{"window.toggle", "Ctrl+Alt+P"}});
    ASSERT_TRUE(facility_->bound.contains("Ctrl+Alt+P"));
    // A window that is both visible and focused is the state in which the toggle must hide it.
    window_->visible = true;
    window_->focused = true;
    // The reference points into the fake's map and would dangle after a new registration, since
    // unbind_all clears that map. Nothing registers again in this test.
    auto& handler = facility_->bound.at("Ctrl+Alt+P");
    handler(ShortcutEdge::Pressed);
    EXPECT_EQ(window_->calls, std::vector<std::string>{"hide"});
    handler(ShortcutEdge::Released);
    EXPECT_EQ(window_->calls, std::vector<std::string>{"hide"}) << "a release runs nothing";
}

TEST_F(GlobalShortcuts, ACleanupThatFailsIsLoggedAndTheRegistrationGoesOn) {
    with_list();
    // The fake clears its bindings before it reports this error, so the bind that follows starts
    // from an empty map, and the entry can still become live.
    facility_->fail_unbind = true;
    zuno::testing::ScopedRecordingSink sink;
    register_map({{"playback.toggle", "Ctrl+Alt+P"}});
    EXPECT_EQ(lines(*sink), std::vector<std::string>{"Could not clear the system-wide shortcuts"});
    EXPECT_EQ(status().entries, (Entries{{"playback.toggle", "Ctrl+Alt+P", std::nullopt}}));
}

TEST_F(GlobalShortcuts, OnWaylandTheFacilityIsNotAskedAndEveryEntryIsUnsupported) {
    with_list();
    // Either variable alone must be enough to recognise Wayland; the second environment has no
    // XDG_SESSION_TYPE at all.
    const std::map<std::string, std::string> sessions[] = {
        {{"XDG_SESSION_TYPE", "wayland"}},
        {{"WAYLAND_DISPLAY", "wayland-0"}},
    };
    for (const auto& variables : sessions) {
        services_->env = environment(variables);
        facility_->calls.clear();
        // The second text ends in a plus and names no key, yet Unsupported is expected and not
        // Invalid: the session decides before the text does. The fake records only bind and
        // unbind_all in its calls, so this entry is what shows that parsing plays no part.
        register_map({{"playback.toggle", "Ctrl+Alt+P"}, {"window.toggle", "NotAKey+"}});
        EXPECT_TRUE(facility_->calls.empty());
        const auto answer = status();
        EXPECT_FALSE(answer.supported);
        EXPECT_EQ(answer.entries, (Entries{{"playback.toggle", "Ctrl+Alt+P", kUnsupported},
                                           {"window.toggle", "NotAKey+", kUnsupported}}));
    }
}

TEST_F(GlobalShortcuts, ASettingsChangeRegistersAgainSoAFreedCombinationBecomesLive) {
    with_list();
    facility_->taken = {"Ctrl+Alt+P"};
    register_map({{"playback.toggle", "Ctrl+Alt+P"}});
    EXPECT_EQ(status().entries, (Entries{{"playback.toggle", "Ctrl+Alt+P", kUnavailable}}));
    facility_->taken.clear();  // the other program let it go
    domain::Settings settings;
    settings.general.global_shortcuts = {{"playback.toggle", "Ctrl+Alt+P"}};
    settings.playback.private_session = true;  // a change of another group
    // Runs every applier with the new settings, as opposed to calling the registration directly.
    // The entry can only become live if one of these steps registers the shortcuts again.
    for (const auto& step : program_settings_appliers(*state_, window_apply_parts(host_.app()))) {
        step.apply(settings);
    }
    EXPECT_EQ(status().entries, (Entries{{"playback.toggle", "Ctrl+Alt+P", std::nullopt}}));
}

// Asks twice, first with no list managed and then with a list that no registration has filled.
// Both must answer with empty entries, so the command may not rely on the list being there.
TEST_F(GlobalShortcuts, TheStatusBeforeAnyRegistrationIsSupportedAndEmpty) {
    const auto before_list = status();
    EXPECT_TRUE(before_list.supported);
    EXPECT_TRUE(before_list.entries.empty());
    with_list();
    EXPECT_TRUE(status().entries.empty());
}

TEST_F(GlobalShortcuts, TheStatusWritesNullForALiveEntry) {
    with_list();
    facility_->taken = {"Ctrl+Alt+W"};
    register_map({{"playback.toggle", "Ctrl+Alt+P"}, {"window.toggle", "Ctrl+Alt+W"}});
    // Compares the raw JSON and not the DTO, which pins the field names, their order, the
    // lower-case failure name and the explicit null for a live entry.
    EXPECT_EQ(
        host_.invoke("global_shortcuts_status").json,
        R"({"supported":true,"entries":[)"
        R"({"actionId":"playback.toggle","accelerator":"Ctrl+Alt+P","failure":null},)"
        R"({"actionId":"window.toggle","accelerator":"Ctrl+Alt+W","failure":"unavailable"}]})");
}

}  // namespace
}  // namespace zuno::core::integration::shortcuts
