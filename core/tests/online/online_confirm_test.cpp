// The two confirmations end to end through the headless host: what a yes writes, the texts the
// dialog shows, one dialog at a time, a page that loads again while the dialog is open, the
// quiet minute after a no, online access switched off meanwhile, and a failed write.
#include <thread>

#include "online_commands_rig.hpp"
#include "zuno/core/online/online_context.hpp"
#include "zuno/core/online/online_switch_edits.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::online_testing {
namespace {

using dialogs::DialogStep;
using dialogs::MessageAnswer;

// Fixture that starts with the master switch off and most of the group on, so a yes has visible
// values to reset. The tests share the rig's scripted dialogs, settable clock and settings, and
// reach the commands through the host's router.
class OnlineConfirm : public OnlineCommandsRig {
  protected:
    // The values go in by position, in the order of the JSON keys the first test expects. The
    // first is the master switch and the last two are the update switches, so inserting a field in
    // the middle of the struct would shift their meaning here without an error.
    OnlineConfirm()
        : OnlineCommandsRig(settings_with([](domain::Settings& s) {
            // Every switch the yes must reset is on; the update switches must stay as they are.
            s.online = {false, true, true, true, true, true, false, false, true, true};
        })) {}
};

// Checks the same yes in four places: the settings in memory, the stored row, the change message
// and the gate. Any one of them could be right while another lags behind.
TEST_F(OnlineConfirm, AYesWritesTheExactGroupAndOneSettingsChange) {
    auto answered = call("online_enable", DialogStep::ok());
    ASSERT_TRUE(answered.resolved()) << answered.json;
    EXPECT_EQ(answered.value(), true);
    // Compared with the fixture, the master switch goes from off to on, the five feature switches
    // go from on to off, and the idle-only switch goes from off to on. The last two stay on.
    const domain::OnlineSettings expected{true,  false, false, false, false,
                                          false, false, true,  true,  true};
    EXPECT_EQ(online(), expected);
    // The row is compared as raw text, so the key names and their order are pinned as well as the
    // values.
    EXPECT_EQ(sql_->rows(R"(SELECT json FROM settings WHERE "group" = 'online')"),
              (std::vector<std::string>{
                  R"({"enabled":true,"lyrics":false,"covers":false,"artistInfo":false,)"
                  R"("tagMatching":false,"autoAcceptMatches":false,"background":false,)"
                  R"("backgroundIdleOnly":true,"checkUpdates":true,"updatesPrompted":true})"}));
    EXPECT_EQ(settings_changes(), (std::vector<std::string>{R"({"group":"online"})"}));
    EXPECT_TRUE(state_->online->online_gate->load()) << "the gate follows the new master switch";
    // Already on: true at once, no dialog.
    EXPECT_EQ(call("online_enable", std::nullopt).value(), true);
    // Still the one request of the first call, so the second answer came from the settings alone.
    EXPECT_EQ(dialogs_->message_requests().size(), 1u);
}

// Each text is looked up on its own: first in the chosen language, then in English, then the key
// itself. With "pt-BR" the title is Portuguese while the body is the English "Body".
TEST_F(OnlineConfirm, TheDialogIsInTheChosenLanguageWithEnglishAndTheKeyBehind) {
    const struct {
        const char* language;
        const char* title;
        const char* ok;
        const char* body;
        const char* why;
    } rows[] = {
        {"pt-BR", "Permitir?", "Permitir", "Body", "Portuguese, English where it has no text"},
        {"PT-br", "Allow?", "Allow", "Body", "the same letters in another case are English"},
    };
    for (const auto& row : rows) {
        // The snapshot is copied, edited and put back whole, which keeps the other groups as they
        // were.
        auto settings = *state_->settings->snapshot();
        settings.general.language = row.language;
        state_->settings->replace(settings);
        call("online_enable", DialogStep::cancel());
        // The cancel starts the quiet minute. Without moving the clock past it the second row
        // would show no dialog, and back() would return the request of the first row.
        clock_->advance(std::chrono::seconds(61));
        const auto request = dialogs_->message_requests().back();
        EXPECT_EQ(request.title, row.title) << row.why;
        EXPECT_EQ(request.body, row.body) << row.why;
        EXPECT_EQ(request.buttons, dialogs::MessageButtons::OkCancel);
        EXPECT_EQ(request.captions, (std::vector<std::string>{row.ok, "Not now"})) << row.why;
    }
}

TEST_F(OnlineConfirm, AKeyMissingFromBothTablesShowsTheKey) {
    auto settings = *state_->settings->snapshot();
    // Background lookups are offered only while online access is on; with it off the command
    // answers false and shows nothing to inspect.
    settings.online.enabled = true;
    state_->settings->replace(settings);
    call("online_enable_background", DialogStep::cancel());
    const auto request = dialogs_->message_requests().back();
    EXPECT_EQ(request.title, "Background?");
    EXPECT_EQ(request.body, "dialogs.online_background_body");
    EXPECT_EQ(request.captions,
              (std::vector<std::string>{"Allow", "dialogs.online_background_cancel"}));
}

// The first call keeps its dialog open, so the second arrives while the turn is taken. It gets no
// scripted answer because it must not ask.
TEST_F(OnlineConfirm, TwoEnablesAtOnceShowOneDialog) {
    auto first = call_held("online_enable");
    auto second = call("online_enable", std::nullopt);
    EXPECT_EQ(second.value(), false) << "the turn is taken: false at once";
    EXPECT_EQ(dialogs_->message_requests().size(), 1u);
    // The refused second call leaves the first untouched: its yes still goes through. answer()
    // gives the reply as JSON text, hence the string.
    EXPECT_EQ(answer(first, MessageAnswer::Ok), "true");
}

TEST_F(OnlineConfirm, AReloadFreesTheTurnAndALaterYesChangesNothing) {
    auto first = call_held("online_enable");
    // Stands for the page loading again: the one waiting reply is dropped while its dialog stays
    // on the screen.
    EXPECT_EQ(host_.router().abandon_deferred_replies(), 1u);
    // The turn is free at once: a second enable shows its own dialog.
    auto second = call_held("online_enable", 1);
    EXPECT_EQ(dialogs_->message_requests().size(), 2u);
    // The first dialog's yes reaches nobody, writes nothing and starts no quiet period.
    EXPECT_TRUE(dialogs_->answer_held_message(MessageAnswer::Ok));
    // The late answer is handled on the main thread. Without running the pending work, the checks
    // below would pass merely because nothing had happened yet.
    host_.main_thread().run_pending();
    EXPECT_FALSE(first.done->load());
    EXPECT_FALSE(online().enabled);
    EXPECT_FALSE(host_.app().states().find<online::ConfirmGate>()->confirm_cooldown_remaining());
    // The first dialog was answered above, so this cancel belongs to the second, whose caller is
    // still there to get it.
    EXPECT_EQ(answer(second, MessageAnswer::Cancel), "false");
    EXPECT_FALSE(first.done->load());
}

TEST_F(OnlineConfirm, ANoStartsAQuietMinuteOnTheClock) {
    EXPECT_EQ(call("online_enable", DialogStep::no()).value(), false);
    const struct {
        std::chrono::milliseconds after;
        bool dialog;
        const char* why;
    } rows[] = {
        {std::chrono::milliseconds(0), false, "right after the no"},
        {std::chrono::milliseconds(59'999), false, "a millisecond before the minute ends"},
        {std::chrono::milliseconds(60'000), true, "60 s after the no the dialog shows again"},
    };
    // The clock stands still between the no and this line, so base is the moment of the no.
    auto base = clock_->now();
    for (const auto& row : rows) {
        // Each row sets the time from base instead of adding to the row before, so the offsets are
        // exact: 59,999 ms is still quiet and 60,000 ms is not.
        clock_->set(std::chrono::duration_cast<std::chrono::milliseconds>(
            (base + row.after).time_since_epoch()));
        const auto before = dialogs_->message_requests().size();
        // The scripted answer is a yes, so the result is true exactly when the dialog was shown,
        // and one column serves both checks.
        EXPECT_EQ(call("online_enable", DialogStep::ok()).value(), row.dialog) << row.why;
        EXPECT_EQ(dialogs_->message_requests().size(), before + (row.dialog ? 1 : 0)) << row.why;
    }
}

TEST_F(OnlineConfirm, ADialogThatNeverAnswersCountsAsANo) {
    const struct {
        DialogStep step;
        const char* why;
    } rows[] = {
        {DialogStep::drop(), "the answer never comes (the dialog could not be shown)"},
        {DialogStep::cancel(), "cancel"},
        {DialogStep::no_local_path(), "closed without a button"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(call("online_enable", row.step).value(), false) << row.why;
        // The quiet period shows that the answer was treated as a no, which the false result alone
        // would not tell.
        EXPECT_TRUE(host_.app().states().find<online::ConfirmGate>()->confirm_cooldown_remaining())
            << row.why;
        EXPECT_FALSE(online().enabled) << row.why;
        // Ends the quiet period, so that the next row's false comes from its own dialog and not
        // from the wait.
        clock_->advance(std::chrono::seconds(60));
    }
}

TEST_F(OnlineConfirm, BackgroundNeedsOnlineAccessAndAFailedWriteFreesTheTurn) {
    EXPECT_EQ(call("online_enable_background", std::nullopt).value(), false);
    EXPECT_TRUE(dialogs_->message_requests().empty()) << "no dialog, no quiet period";
    EXPECT_EQ(call("online_enable", DialogStep::ok()).value(), true);

    // Set only after the first yes, which has to be stored for the background question to be asked
    // at all.
    zuno::testing::fail_writes(*sql_, "settings", "UPDATE");
    auto failed = call("online_enable_background", DialogStep::ok());
    ASSERT_FALSE(failed.resolved());
    EXPECT_EQ(failed.value()["code"], "DB_SET_SETTING_FAILED");
    // The settings in memory change only with a successful write.
    EXPECT_FALSE(online().background);
    zuno::testing::stop_failing_writes(*sql_, "settings", "UPDATE");
    // The clock has not moved since the failure, so this also shows that a yes whose write failed
    // starts no quiet period.
    EXPECT_EQ(call("online_enable_background", DialogStep::ok()).value(), true)
        << "the turn was given back";
    EXPECT_TRUE(online().background);
}

// The yes is checked again against the settings of the moment it arrives. The result is a plain
// false, and since the user did say yes, no quiet period follows.
TEST_F(OnlineConfirm, MasterSwitchedOffDuringTheDialogGivesFalse) {
    EXPECT_EQ(call("online_enable", DialogStep::ok()).value(), true);
    auto pending = call_held("online_enable_background");
    auto settings = *state_->settings->snapshot();
    settings.online.enabled = false;
    state_->settings->replace(settings);
    EXPECT_EQ(answer(pending, MessageAnswer::Ok), "false");
    EXPECT_FALSE(online().background);
    EXPECT_FALSE(host_.app().states().find<online::ConfirmGate>()->confirm_cooldown_remaining());
}

// The group is built under the write lock: what a concurrent write saved before is kept, and
// online access found off there is the meanwhile error.
TEST_F(OnlineConfirm, TheEditSeesTheSettingsCurrentUnderTheLock) {
    const struct {
        bool enabled_meanwhile;
        SettingsGroupEdit edit;
        const char* why;
    } rows[] = {
        {false, online::enable_online_edit(), "update checks turned off meanwhile stay off"},
        {false, online::enable_background_edit(), "online access off meanwhile: the error"},
    };
    for (const auto& row : rows) {
        // Taken before the thread starts, so the edit cannot run on the settings from before the
        // change below.
        std::unique_lock lock(state_->settings->write_lock());
        // A placeholder that the thread overwrites; it is read only after join().
        std::expected<SavedSettings, domain::AppError> saved = std::unexpected(
            domain::AppError("DB_SET_SETTING_FAILED", domain::Severity::Low, "not run"));
        std::thread writer([&] { saved = save_settings_change(*state_->settings, row.edit); });
        // A write that lands first, as update_settings would make it under the lock.
        auto settings = *state_->settings->snapshot();
        settings.online.enabled = row.enabled_meanwhile;
        // It was on in the fixture, so finding it off in the saved group proves the edit worked on
        // this newer snapshot.
        settings.online.check_updates = false;
        state_->settings->replace(settings);
        // Must come before join(): the writer waits for this lock, and joining first would hang
        // the test.
        lock.unlock();
        writer.join();
        if (saved) {
            EXPECT_FALSE(saved->settings->online.check_updates) << row.why;
            EXPECT_TRUE(saved->settings->online.enabled) << row.why;
        } else {
            EXPECT_EQ(saved.error().code(), "ONLINE_DISABLED") << row.why;
            EXPECT_EQ(saved.error().message(), "Online access was switched off meanwhile");
            EXPECT_EQ(saved.error().severity(), domain::Severity::Warning);
        }
    }
}

}  // namespace
}  // namespace zuno::core::online_testing
