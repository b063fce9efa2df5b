/*
 * Runs the online commands against a real database, with dialogs that a test answers from a script
 * or holds open. The constructor saves the starting settings, builds one shared state around the
 * store, hands it to the host with the dialog service and the confirm gate, and then registers the
 * commands. A test uses `call` for a command that runs straight through, or `call_held` and then
 * `answer` to look at things while the dialog is showing. The effects are read back from the
 * settings snapshot, the recorded events or the database itself.
 */
#pragma once
// The online commands through the headless host on a real library.db: the settings service
// with the page's events, the online context as the services stage builds it, a scripted
// dialog service, the quiet period on a manual clock, and the dialogs' own text tables.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "helpers/manual_clock.hpp"
#include "zuno/core/commands/online/online_commands.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/online/build_online_context.hpp"
#include "zuno/core/online/confirm_gate.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/eventually.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::online_testing {

using nlohmann::json;

// Starts from the default settings and applies `edit`, so a test names only what differs. An empty
// `edit` throws when called.
inline domain::Settings settings_with(const std::function<void(domain::Settings&)>& edit) {
    domain::Settings settings;
    edit(settings);
    return settings;
}

class OnlineCommandsRig : public ::testing::Test {
  protected:
    // Failure to open is thrown because gtest's fatal assertions cannot be used in a constructor.
    explicit OnlineCommandsRig(domain::Settings initial = {}) {
        auto opened = store::open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        // Saves every group, so the database and the settings service below start from the same
        // values.
        for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
            EXPECT_TRUE(
                persist_settings_group(store_, initial, static_cast<domain::SettingsGroup>(i)));
        }
        english_.insert("dialogs.online_enable_title", "Allow?");
        english_.insert("dialogs.online_enable_body", "Body");
        english_.insert("dialogs.online_enable_ok", "Allow");
        english_.insert("dialogs.online_enable_cancel", "Not now");
        english_.insert("dialogs.online_background_title", "Background?");
        english_.insert("dialogs.online_background_ok", "Allow");
        // The two languages use different words, so a dialog's text shows which table it came
        // from. This table has no body or cancel text.
        portuguese_.insert("dialogs.online_enable_title", "Permitir?");
        portuguese_.insert("dialogs.online_enable_ok", "Permitir");

        state_ = std::make_shared<ipc::AppState>();
        state_->store = std::make_shared<const store::Store>(store_);
        // Changes are sent as events through the host's app, which is where `settings_changes`
        // finds them.
        state_->settings = std::make_shared<SettingsService>(
            store_, initial, ipc::events::make_app_event_sink(host_.app()));
        // Comes after the settings service is set, because the context is built from it.
        state_->online = online::build_online_context(store_, state_->settings, state_->safe_mode);
        host_.app().states().manage(state_);
        // Converted to the interface's pointer type first, so the host manages it as a
        // `DialogService` and not as the scripted class.
        host_.app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs_));
        host_.app().states().manage(std::make_shared<online::ConfirmGate>(clock_));
        ipc::register_online_commands(host_.router(), host_.runtime().blocking(),
                                      ipc::OnlineCommandOptions{&english_, &portuguese_});
    }
    // The runtime stops first, with up to five seconds to finish, so that command work is not
    // still using the store when its pools close or the text tables when the members are
    // destroyed.
    ~OnlineCommandsRig() override {
        host_.runtime().shutdown(std::chrono::seconds(5));
        sql_.reset();
        store::close_store_pools(store_);
    }

    // The reply callback keeps its own copy, so both fields are shared pointers: what it writes is
    // seen through the caller's copy.
    struct Pending {
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::string> json = std::make_shared<std::string>();
    };
    // Calls `command` with its dialog held open; returns once the dialog is showing.
    Pending call_held(const std::string& command, std::size_t held_before = 0) {
        dialogs_->push(dialogs::DialogStep::hold());
        Pending pending;
        // The text is stored before `done` is set, so whoever sees `done` as true can read the
        // whole reply.
        host_.router().invoke(
            {command, json::object(), {}, [pending](ipc::ReplyKind, std::string text) {
                 *pending.json = std::move(text);
                 *pending.done = true;
             }});
        EXPECT_TRUE(zuno::testing::eventually(
            [&] {
                // Work queued for the main thread runs only when this thread pumps it, so each
                // poll does that before counting. With one dialog already held, `held_before` is 1
                // and the wait is for 2.
                host_.main_thread().run_pending();
                return dialogs_->held() == held_before + 1;
            },
            std::chrono::seconds(30)));
        return pending;
    }
    // Releases the dialog, then pumps the main thread until the reply arrives. After 30 seconds
    // without one the expectation fails and the returned text may be empty.
    std::string answer(const Pending& pending, dialogs::MessageAnswer answer) {
        EXPECT_TRUE(dialogs_->answer_held_message(answer));
        EXPECT_TRUE(host_.main_thread().run_until([&] { return pending.done->load(); },
                                                  std::chrono::seconds(30)));
        return *pending.json;
    }
    // Pass no step for a command that should show no dialog. A given step is queued before the
    // command starts, so it is ready when the dialog opens.
    ipc::InvokeOutcome call(const std::string& command, std::optional<dialogs::DialogStep> step) {
        if (step) {
            dialogs_->push(*step);
        }
        return host_.invoke(command);
    }
    // Returns a copy of the current values; call it again after a command to see changes.
    domain::OnlineSettings online() const { return state_->settings->snapshot()->online; }
    std::vector<std::string> settings_changes() {
        std::vector<std::string> changes;
        for (const auto& event : host_.events()) {
            if (event.name == "settings:changed") {
                changes.push_back(event.json);
            }
        }
        return changes;
    }

    // Declared first so that it is destroyed last, after the members that use the database inside
    // it.
    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    ipc::HeadlessHost host_;
    std::shared_ptr<ipc::AppState> state_;
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<dialogs::ScriptedDialogService>();
    // Only the confirm gate is given this clock, so its quiet period passes when a test moves the
    // clock and not with real time.
    std::shared_ptr<zuno::testing::ManualClock> clock_ =
        std::make_shared<zuno::testing::ManualClock>();
    locale::LocaleTable english_;
    locale::LocaleTable portuguese_;
};

}  // namespace zuno::core::online_testing
