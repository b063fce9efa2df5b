// Switching update checks on through the native confirmation, the quiet minute and the one
// dialog shared with the online confirmations, what both answers write into a real library.db,
// a settings change that lands during the write, and the status and download-page commands.
#include <gtest/gtest.h>

#include <thread>

#include "update_commands_rig.hpp"
#include "zuno/core/settings/save_settings_change.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::update::test_rig {
namespace {

using dialogs::DialogStep;
using dialogs::MessageAnswer;

// Runs `update_enable` with scripted dialog answers, a settable confirmation clock and a real
// settings database, then compares the reply with the settings in memory and in the table. The
// constructor builds the service, so each test starts from a ready host. `enable` serves the cases
// that finish in one call; `call_held` and `wait_for` split a call in two, so that a test can act
// while the dialog is open. The quiet minute and the one-dialog rule are shared with
// `online_enable`, so a test that asks again after a no must first advance the clock.
class UpdateEnable : public UpdateCommandsRig {
  protected:
    UpdateEnable() { build_for_commands(); }

    // The reply callback keeps its own copy of this struct, and the shared pointers make both
    // copies refer to the same flag and text. The callback may therefore run late, even after the
    // caller's copy is gone.
    struct Pending {
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<std::string> json = std::make_shared<std::string>();
    };
    // Calls `command` with its dialog held open; returns once the dialog is showing.
    Pending call_held(const std::string& command) {
        // Counted first because another dialog may already be held, as in the reload test, where
        // the second call waits for one more than the first left open.
        const auto before = dialogs_->held();
        dialogs_->push(DialogStep::hold());
        Pending pending;
        // The text is stored before the flag is set, so whoever sees `done` as true can read the
        // complete reply.
        host_.router().invoke(
            {command, json::object(), {}, [pending](ipc::ReplyKind, std::string text) {
                 *pending.json = std::move(text);
                 *pending.done = true;
             }});
        EXPECT_TRUE(testing::eventually([&] {
            // The host's main-thread work is run from the test, so each poll has to pump it or a
            // dialog waiting on that work would not appear.
            host_.main_thread().run_pending();
            return dialogs_->held() == before + 1;
        }));
        return pending;
    }
    std::string wait_for(const Pending& pending) {
        // A fatal assertion cannot be used in a function that returns a value. After a timeout the
        // text comes back empty, and a caller that parses it as JSON then throws.
        EXPECT_TRUE(host_.main_thread().run_until([&] { return pending.done->load(); },
                                                  std::chrono::seconds(30)));
        return *pending.json;
    }
    // Pass nullopt where no dialog may open: nothing is scripted then, and the reply has to come
    // from the earlier checks. Errors are returned as plain values too, so a test that must tell a
    // rejection apart invokes the command itself.
    json enable(std::optional<DialogStep> step) {
        if (step) {
            dialogs_->push(*step);
        }
        const auto answer = host_.invoke("update_enable");
        EXPECT_TRUE(answer.answered);
        return answer.value();
    }
    domain::OnlineSettings online() const { return settings_->snapshot()->online; }
    // Copies the snapshot, edits the copy and puts the whole settings back. A change made by
    // someone else between the two steps would be lost.
    void set_online(const std::function<void(domain::OnlineSettings&)>& edit) {
        auto settings = *settings_->snapshot();
        edit(settings.online);
        settings_->replace(settings);
    }
    // Reads the row itself, so a change made just in memory does not pass. A missing row gives an
    // empty string, in which the callers' searches find nothing. The column name is quoted because
    // `group` is an SQL keyword.
    std::string stored_online() {
        const auto rows = sql_->rows(R"(SELECT json FROM settings WHERE "group" = 'online')");
        return rows.empty() ? std::string() : rows.front();
    }
    const json kOn = {{"kind", "on"}};
    const json kDeclined = {{"kind", "declined"}};
    const json kBusy = {{"kind", "busy"}};
};

TEST_F(UpdateEnable, BothAnswersRecordTheQuestionAndOnlyAYesSwitchesChecksOn) {
    EXPECT_EQ(enable(DialogStep::cancel()), kDeclined);
    EXPECT_TRUE(online().updates_prompted);
    EXPECT_FALSE(online().check_updates);
    // The search relies on the two keys being next to each other, in this order and without
    // spaces, as the group is serialized.
    EXPECT_NE(stored_online().find(R"("checkUpdates":false,"updatesPrompted":true)"),
              std::string::npos)
        << stored_online();
    // The cancel above began a quiet minute. At exactly 60 seconds it is over, so the next call
    // asks again instead of answering "wait".
    confirm_clock_->advance(std::chrono::seconds(60));
    EXPECT_EQ(enable(DialogStep::ok()), kOn);
    EXPECT_TRUE(online().updates_prompted);
    EXPECT_TRUE(online().check_updates);
    EXPECT_NE(stored_online().find(R"("checkUpdates":true,"updatesPrompted":true)"),
              std::string::npos)
        << stored_online();
    EXPECT_TRUE(service->gate()->load()) << "the service took the new setting up";
    EXPECT_EQ(dialogs_->message_requests().size(), 2u);
}

TEST_F(UpdateEnable, AlreadyOnAnswersOnAtOnceEvenInTheQuietMinute) {
    // With a decline on record a new question would be answered "wait". Getting "on" proves that
    // the setting is looked at before the quiet minute.
    host_.app().states().find<online::ConfirmGate>()->record_decline();
    set_online([](domain::OnlineSettings& o) { o.check_updates = true; });
    EXPECT_EQ(enable(std::nullopt), kOn);
    EXPECT_TRUE(dialogs_->message_requests().empty());
}

TEST_F(UpdateEnable, AfterANoItWaitsWithTheWholeSecondsLeftPlusOne) {
    EXPECT_EQ(enable(DialogStep::no()), kDeclined);
    // The expected number is the whole seconds left plus one, capped at 60. At 10.5 s, 49.5 s are
    // left, so 49 + 1 = 50; at 59.999 s, 0 + 1 = 1. Right after the no it would be 60 + 1 = 61,
    // which the cap brings to 60.
    const struct {
        std::chrono::milliseconds after;
        json answer;
        const char* why;
    } rows[] = {
        {std::chrono::milliseconds(0),
         {{"kind", "wait"}, {"seconds", 60}},
         "right after the no: 60, never more than the minute"},
        {std::chrono::milliseconds(1), {{"kind", "wait"}, {"seconds", 60}}, "59.999 s left: 60"},
        {std::chrono::milliseconds(500), {{"kind", "wait"}, {"seconds", 60}}, "59.5 s left: 60"},
        {std::chrono::milliseconds(10'500), {{"kind", "wait"}, {"seconds", 50}}, "49.5 s left"},
        {std::chrono::milliseconds(59'999), {{"kind", "wait"}, {"seconds", 1}}, "never 0"},
        {std::chrono::milliseconds(60'000), {{"kind", "declined"}}, "the minute is over"},
    };
    // Each row's time is set from this base and not added to the row before, so the offsets are
    // read as time since the no.
    const auto base = confirm_clock_->now();
    for (const auto& row : rows) {
        confirm_clock_->set(std::chrono::duration_cast<std::chrono::milliseconds>(
            (base + row.after).time_since_epoch()));
        const auto before = dialogs_->message_requests().size();
        // A cancel is scripted even for rows that show no dialog. Those steps stay unused, which
        // does no harm because the last row, the one that asks, wants a cancel as well.
        EXPECT_EQ(enable(DialogStep::cancel()), row.answer) << row.why;
        // A "wait" must not open a dialog, and the row past the minute must open exactly one.
        EXPECT_EQ(dialogs_->message_requests().size(),
                  before + (row.answer["kind"] == "wait" ? 0 : 1))
            << row.why;
    }
}

TEST_F(UpdateEnable, SharesTheQuietMinuteAndTheDialogWithTheOnlineConfirmation) {
    dialogs_->push(DialogStep::no());
    ASSERT_EQ(host_.invoke("online_enable").value(), false);
    // The clock has not moved since the other command's no, hence the full 60 seconds.
    EXPECT_EQ(enable(std::nullopt), (json{{"kind", "wait"}, {"seconds", 60}}))
        << "a no to online access also quiets this one";
    confirm_clock_->advance(std::chrono::seconds(60));

    auto online_dialog = call_held("online_enable");
    EXPECT_EQ(enable(std::nullopt), kBusy) << "the online confirmation's dialog is open";
    EXPECT_TRUE(dialogs_->answer_held_message(MessageAnswer::Cancel));
    EXPECT_EQ(wait_for(online_dialog), "false");
    EXPECT_FALSE(online().updates_prompted) << "a busy answer writes nothing";
}

TEST_F(UpdateEnable, TheDialogSpeaksTheInterfaceLanguage) {
    // The "pt" row shows that the match is on the full tag: the base language alone does not
    // select the Brazilian text.
    const struct {
        const char* language;
        const char* title;
        const char* ok;
        const char* cancel;
        const char* why;
    } rows[] = {
        {"pt-BR", "Procurar atualizações automaticamente?", "Procurar atualizações", "Agora não",
         "Brazilian Portuguese"},
        {"en", "Check for updates automatically?", "Check for updates", "Not now", "English"},
        {"pt", "Check for updates automatically?", "Check for updates", "Not now",
         "any other language is English"},
    };
    for (const auto& row : rows) {
        auto settings = *settings_->snapshot();
        settings.general.language = row.language;
        settings_->replace(settings);
        EXPECT_EQ(enable(DialogStep::cancel()), kDeclined) << row.why;
        // Each cancel starts a quiet minute. Without this step the next row would get "wait", and
        // the last request would still be the previous language's.
        confirm_clock_->advance(std::chrono::seconds(61));
        const auto request = dialogs_->message_requests().back();
        EXPECT_EQ(request.title, row.title) << row.why;
        EXPECT_EQ(request.buttons, dialogs::MessageButtons::OkCancel) << row.why;
        EXPECT_EQ(request.captions, (std::vector<std::string>{row.ok, row.cancel})) << row.why;
        EXPECT_NE(request.body.find("pelmark.app"), std::string::npos) << row.why;
    }
}

// The group is built under the settings write lock: a change saved while the answer waits for
// the lock is kept.
TEST_F(UpdateEnable, ASettingsChangeThatLandsFirstIsKept) {
    auto pending = call_held("update_enable");
    // Taken before the dialog is answered, so that the command's write has to queue behind the
    // change below. Had it copied the online group before getting the lock, its write would put
    // `enabled` and `lyrics` back to their old values.
    std::unique_lock lock(settings_->write_lock());
    EXPECT_TRUE(dialogs_->answer_held_message(MessageAnswer::Ok));
    set_online([](domain::OnlineSettings& o) {
        o.enabled = true;
        o.lyrics = true;
    });
    // Must come before the wait, or the command could not finish its write and the wait would time
    // out.
    lock.unlock();
    EXPECT_EQ(json::parse(wait_for(pending)), kOn);
    EXPECT_TRUE(online().enabled);
    EXPECT_TRUE(online().lyrics) << "update_settings' change survives the confirmation's write";
    EXPECT_TRUE(online().check_updates);
}

TEST_F(UpdateEnable, AFailedWriteAnswersItsErrorWithTheDialogFree) {
    zuno::testing::fail_writes(*sql_, "settings", "UPDATE");
    dialogs_->push(DialogStep::ok());
    const auto failed = host_.invoke("update_enable");
    ASSERT_FALSE(failed.resolved());
    EXPECT_EQ(failed.value()["code"], "DB_SET_SETTING_FAILED");
    EXPECT_FALSE(online().check_updates);
    EXPECT_FALSE(online().updates_prompted);
    zuno::testing::stop_failing_writes(*sql_, "settings", "UPDATE");
    // The clock was not advanced, so this also shows that a yes whose write failed does not start
    // a quiet minute.
    EXPECT_EQ(enable(DialogStep::ok()), kOn) << "the one-dialog flag was given back";
}

TEST_F(UpdateEnable, AReloadFreesTheDialogAndTheLateAnswerChangesNothing) {
    auto first = call_held("update_enable");
    // One reply was outstanding, and it is dropped here while its dialog stays open. The next call
    // would be answered "busy" if the flag were still held by the abandoned one.
    EXPECT_EQ(host_.router().abandon_deferred_replies(), 1u);
    auto second = call_held("update_enable");
    // The first dialog's answer reaches nobody: no write, no quiet period.
    EXPECT_TRUE(dialogs_->answer_held_message(MessageAnswer::Cancel));
    // Lets the late answer be processed before the checks; otherwise they could pass simply
    // because it had not arrived yet.
    host_.main_thread().run_pending();
    EXPECT_FALSE(first.done->load());
    EXPECT_FALSE(online().updates_prompted);
    EXPECT_FALSE(host_.app().states().find<online::ConfirmGate>()->confirm_cooldown_remaining());
    EXPECT_TRUE(dialogs_->answer_held_message(MessageAnswer::Ok));
    EXPECT_EQ(json::parse(wait_for(second)), kOn);
}

TEST_F(UpdateEnable, StatusAndTheDownloadPage) {
    const auto status = host_.invoke("update_status");
    ASSERT_TRUE(status.resolved());
    EXPECT_EQ(status.value()["phase"], "idle");
    EXPECT_EQ(status.value()["currentVersion"], "1.4.0");
    EXPECT_EQ(status.value()["install"], "deb");

    ASSERT_TRUE(host_.invoke("update_open_page").resolved());
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://pelmark.app/apps/zuno"}));
    open_failure_ = "no handler for https";
    const auto failed = host_.invoke("update_open_page");
    ASSERT_FALSE(failed.resolved());
    // The whole object is compared, so the opener's own reason must not leak into the reply.
    EXPECT_EQ(failed.value(), (json{{"code", "UPDATE_PAGE_OPEN_FAILED"},
                                    {"message", "Could not open the download page"},
                                    {"severity", "warning"}}));
}

}  // namespace
}  // namespace zuno::core::update::test_rig
