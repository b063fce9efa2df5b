// contact_draft and contact_open_mail through the headless host on a real library.db: the
// request's forms and errors, the kept codes, the crash facts, the long-link fallback, the
// repeat guard and a failing opener.
#include <gtest/gtest.h>

#include <mutex>

#include "helpers/library_sql.hpp"
#include "helpers/temp_folder.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/commands/diagnostics/contact_commands.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/version.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::ipc {
namespace {

using nlohmann::json;

// Calls the contact commands by name with JSON requests through a headless host, and checks the
// drafts, the mailto links and the log records. start() opens the store and registers the commands
// with an opener and a clock that are lambdas over this fixture, so it must run before the first
// invoke. Links land in opened_links instead of a mail program, and now moves only through
// advance(), which lets the tests for the repeat guard run without waiting. Tests steer the result
// through the language, the crash report in state and opener_fails.
class ContactCommands : public ::testing::Test {
  protected:
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only start(); the test
    // body that called it still goes on.
    void start(std::string language = "en") {
        auto opened = store::open_store(folder / "library.db");
        ASSERT_TRUE(opened.has_value());
        store = std::make_shared<const store::Store>(opened->store);
        domain::Settings settings;
        settings.general.language = std::move(language);
        state->store = store;
        state->settings = std::make_shared<SettingsService>(*store, settings);
        // Needs the tables that open_store set up above. The root lies under the same home folder
        // that the context below reports.
        sql.exec(
            "INSERT INTO library_roots (id, path, added_at) VALUES (1, '/home/owner/Music', 0)");
        ContactCommandServices services;
        // The first callback answers /home/owner, which the crash test expects to see written as ~
        // in the draft. The install kind comes back in the details as "Installed from: Nix".
        services.context = {"contact@zuno.example",
                            update::InstallKind::Nix,
                            {[] { return std::optional<std::string>("/home/owner"); },
                             [](std::string_view) { return std::optional<std::string>(); }}};
        // The link is recorded before the failure is returned, so links() also counts attempts
        // that failed. opener_fails is read at call time, so a test can switch it after start().
        services.open_link = [this](const std::string& uri) -> std::expected<void, std::string> {
            std::lock_guard lock(mutex);
            opened_links.push_back(uri);
            if (opener_fails) {
                return std::unexpected(std::string("no application for mailto"));
            }
            return {};
        };
        // Reads the member on each call rather than a copy, so a later advance() reaches the
        // command already registered.
        services.now = [this] {
            std::lock_guard lock(mutex);
            return now;
        };
        register_contact_commands(host.router(), std::move(services));
        register_app_commands(host.router(), AppCommandServices{"2.40.5", {}});
        host.app().states().manage(state);
    }
    // start() may have failed before it set store, hence the check. The pools are closed while the
    // members still exist, so before TempFolder is destroyed.
    ~ContactCommands() override {
        if (store) {
            store::close_store_pools(*store);
        }
    }

    InvokeOutcome draft(const json& request) {
        return host.invoke("contact_draft", json{{"request", request}});
    }
    // EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. An
    // unresolved call fails the test here, with the answer's text, and yields a null json.
    json draft_value(const json& request) {
        const auto outcome = draft(request);
        EXPECT_TRUE(outcome.resolved()) << outcome.json;
        return outcome.resolved() ? outcome.value() : json();
    }
    InvokeOutcome open_mail(const json& request) {
        return host.invoke("contact_open_mail", json{{"request", request}});
    }
    // Returns a copy made under the lock, so callers can index and compare it without holding the
    // mutex. It must not be called with the mutex held, as std::mutex is not recursive.
    std::vector<std::string> links() {
        std::lock_guard lock(mutex);
        return opened_links;
    }
    // Accepts negative steps too; one test uses that to turn the clock back.
    void advance(std::chrono::milliseconds by) {
        std::lock_guard lock(mutex);
        now += by;
    }

    // Declared first because the initializer of sql uses it. Members are destroyed in reverse
    // order, so the folder also outlives the host, the store and the sql helper.
    zuno::testing::TempFolder folder;
    HeadlessHost host;
    std::shared_ptr<const store::Store> store;
    // Exists before start(), so a test can place a crash report in it before the host is given the
    // state.
    std::shared_ptr<AppState> state = std::make_shared<AppState>();
    zuno::testing::LibrarySql sql{folder / "library.db"};
    std::mutex mutex;
    std::vector<std::string> opened_links;
    bool opener_fails = false;
    // Starts well above zero, so turning the clock back 5 seconds still gives a positive time.
    std::chrono::steady_clock::time_point now{std::chrono::hours(100)};
};

const std::string kVersionText(core::kVersion);

TEST_F(ContactCommands, ErrorCodesOutsideTheTableAreDroppedWithoutNamingThem) {
    start();
    struct Row {
        const char* reason;
        // A json rather than a string, so that the last row can send a real JSON null.
        json code;
        std::string subject;
    };
    const std::vector<Row> rows{
        {"one of the program's codes", "TRACK_NOT_FOUND", "Problem with Zuno: TRACK_NOT_FOUND"},
        {"a code in another case", "track_not_found", "Problem with Zuno " + kVersionText},
        {"a code not in the table", "NOT_A_CODE_secret", "Problem with Zuno " + kVersionText},
        {"null counts as none", nullptr, "Problem with Zuno " + kVersionText},
    };
    for (const auto& row : rows) {
        // A new sink for each row, so a message logged for one row cannot satisfy or spoil the
        // check of the next.
        zuno::testing::ScopedRecordingSink sink;
        const auto got =
            draft_value({{"kind", "problem"}, {"errorCode", row.code}, {"includeDetails", true}});
        EXPECT_EQ(got["subject"], row.subject) << row.reason;
        // Whether the code should survive is read from the expected subject: only the first row
        // names TRACK_NOT_FOUND there, so only its body may have an "Error code:" line.
        const bool kept = row.subject.find("TRACK_NOT_FOUND") != std::string::npos;
        EXPECT_EQ(got["body"].get<std::string>().find("Error code:") != std::string::npos, kept)
            << row.reason;
        // Only a text that was refused counts as dropped. "track_not_found" is a string and not
        // kept, so the message is expected; null is not kept either, but it is no string, so
        // nothing may be logged.
        const bool dropped = row.code.is_string() && !kept;
        EXPECT_EQ(
            sink->has_message("The contact form named an unknown error code; it was left out"),
            dropped)
            << row.reason;
        // Other parts may log as well, so only the contact form's records are checked. Empty
        // fields, with the fixed message, mean that the refused text does not reach the log.
        for (const auto& record : sink->records()) {
            if (record.message.starts_with("The contact form")) {
                EXPECT_EQ(record.level, domain::log::Level::Debug);
                EXPECT_EQ(record.target, "zuno_lib::ipc::contact");
                EXPECT_TRUE(record.fields.empty()) << "the code is not logged";
            }
        }
    }
}

TEST_F(ContactCommands, TheDraftIsAnObjectInItsOrderAndTheArrayFormIsRead) {
    start();
    const auto outcome =
        draft(json{{"kind", "feedback"}, {"includeDetails", false}, {"ignored", 1}});
    ASSERT_TRUE(outcome.resolved()) << outcome.json;
    // Compared as raw text on purpose: a parsed nlohmann object sorts its keys, which would put
    // body before subject and hide the order sent.
    EXPECT_EQ(outcome.json, R"({"address":"contact@zuno.example","subject":"Feedback on Zuno )" +
                                kVersionText +
                                R"(","body":"Write your idea, request or comment here:"})")
        << "address, subject, body; an absent errorCode is none";
    // The array form goes by position: kind, errorCode, includeDetails.
    const auto from_array = draft_value(json::array({"problem", "TRACK_NOT_FOUND", true}));
    EXPECT_EQ(from_array["subject"], "Problem with Zuno: TRACK_NOT_FOUND");
    EXPECT_NE(from_array["body"].get<std::string>().find("Installed from: Nix"), std::string::npos);
}

TEST_F(ContactCommands, MalformedRequestsAreArgumentErrors) {
    start();
    const std::vector<std::pair<const char*, json>> rows{
        {"no kind", json{{"includeDetails", true}}},
        {"no includeDetails", json{{"kind", "feedback"}}},
        {"a kind outside the four", json{{"kind", "praise"}, {"includeDetails", true}}},
        {"a kind in another case", json{{"kind", "Feedback"}, {"includeDetails", true}}},
        {"a wrong type", json{{"kind", "feedback"}, {"includeDetails", "yes"}}},
        {"a two-element array", json::array({"feedback", nullptr})},
        {"a four-element array", json::array({"feedback", nullptr, true, 1})},
    };
    // Both commands get every row, so drafting and opening must refuse the same requests.
    for (const auto& [reason, request] : rows) {
        EXPECT_FALSE(draft(request).resolved()) << reason;
        EXPECT_FALSE(open_mail(request).resolved()) << reason;
    }
    // Here the request argument itself is absent, unlike the rows, where it is present but
    // malformed.
    EXPECT_FALSE(host.invoke("contact_draft", json::object()).resolved()) << "no request";
    EXPECT_TRUE(links().empty()) << "nothing opened";
}

TEST_F(ContactCommands, ACrashDraftKeepsItsFactsAfterThePromptWasDismissed) {
    state->crash_notice->report =
        crash::CrashReport{"0.1.5",
                           "2026-12-16T09:00:00Z",
                           "boom at /home/owner/Music/a.flac",
                           "/home/owner/src/zuno/core/src/engine.cpp:42:7",
                           "zuno-decode",
                           ""};
    state->crash_notice->offered.store(true);
    start();
    // Dismissing closes the prompt only; the report has to stay readable for the draft that
    // follows.
    ASSERT_TRUE(host.invoke("crash_report_dismiss").resolved());
    const auto got = draft_value({{"kind", "crash"}, {"includeDetails", true}});
    EXPECT_EQ(got["subject"], "Zuno 0.1.5 closed unexpectedly");
    const auto body = got["body"].get<std::string>();
    // The location was given as /home/owner/src/..., so finding ~/src/... shows that the home
    // folder was shortened.
    EXPECT_NE(body.find("\nCrash: Zuno 0.1.5 at 2026-12-16T09:00:00Z, thread zuno-decode, in "
                        "~/src/zuno/core/src/engine.cpp:42:7"),
              std::string::npos)
        << body;
    // The crash message also names a path under the home folder, so this covers the whole body and
    // not just the location.
    EXPECT_EQ(body.find("/home/owner"), std::string::npos) << body;
}

TEST_F(ContactCommands, ACrashWithoutAReportIsAProblem) {
    start();
    // With no report in state the crash kind falls back to problem, and the error code sent along
    // is then used in the subject.
    const auto got = draft_value(
        {{"kind", "crash"}, {"errorCode", "TRACK_NOT_FOUND"}, {"includeDetails", true}});
    EXPECT_EQ(got["subject"], "Problem with Zuno: TRACK_NOT_FOUND");
    EXPECT_TRUE(got["body"].get<std::string>().starts_with("What went wrong?"));
}

TEST_F(ContactCommands, PortugueseExactlyForPtBr) {
    // The language must be passed to start(), which builds the settings service from it.
    start("pt-BR");
    const auto got = draft_value({{"kind", "security"}, {"includeDetails", true}});
    EXPECT_EQ(got["subject"], "Problema de segurança no Zuno");
    EXPECT_NE(got["body"].get<std::string>().find("Idioma: pt-BR"), std::string::npos);
}

TEST_F(ContactCommands, OpenMailHandsOverTheFullLinkOnce) {
    start();
    const json request{
        {"kind", "problem"}, {"errorCode", "TRACK_NOT_FOUND"}, {"includeDetails", true}};
    ASSERT_TRUE(open_mail(request).resolved());
    advance(std::chrono::milliseconds(1000));
    // The held-back call still resolves with null, so the page sees no error when the user clicks
    // twice.
    const auto second = open_mail(request);
    ASSERT_TRUE(second.resolved());
    EXPECT_EQ(second.json, "null");
    ASSERT_EQ(links().size(), 1u) << "two opens 1 second apart open one draft";
    // auto makes a copy; a reference would point into the temporary vector that links() returns.
    const auto link = links()[0];
    // Spaces, the colon and the question mark are percent-encoded, and a line break in the body
    // travels as %0D%0A.
    EXPECT_TRUE(
        link.starts_with("mailto:contact@zuno.example?subject=Problem%20with%20Zuno%3A%20"
                         "TRACK_NOT_FOUND&body=What%20went%20wrong%3F%0D%0A"))
        << link;
    EXPECT_NE(link.find("Error%20code%3A%20TRACK_NOT_FOUND"), std::string::npos) << link;

    // The clock is now 1000 + 500 = 1500 ms past the first call but only 500 ms past the held-back
    // one. A second link therefore shows that a held-back call does not restart the wait.
    advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(open_mail(request).resolved());
    EXPECT_EQ(links().size(), 2u) << "1.5 seconds after the last accepted call";
}

TEST_F(ContactCommands, AClockThatReadsEarlierAlsoHoldsBack) {
    start();
    const json request{{"kind", "feedback"}, {"includeDetails", false}};
    ASSERT_TRUE(open_mail(request).resolved());
    // The time since the first call becomes -5000 ms, which must count as too soon rather than as
    // long ago.
    advance(-std::chrono::milliseconds(5000));
    ASSERT_TRUE(open_mail(request).resolved());
    EXPECT_EQ(links().size(), 1u);
}

TEST_F(ContactCommands, ALinkOver2000BytesIsReplacedByThePlainDraft) {
    // A crash location of 100 characters, each three bytes, that the link encodes as nine.
    state->crash_notice->report =
        crash::CrashReport{"0.1.5-" + zuno::testing::repeated_text("a", 95),
                           "2026-12-16T09:00:00Z",
                           "boom",
                           zuno::testing::repeated_text("€", 300),
                           zuno::testing::repeated_text("ü", 300),
                           ""};
    start();
    const json request{{"kind", "crash"}, {"includeDetails", true}};
    // The limit applies to the link alone: the same request still drafts the full details, so the
    // page can show what the mail leaves out.
    const auto full = draft_value(request)["body"].get<std::string>();
    EXPECT_NE(full.find("Crash: Zuno"), std::string::npos) << "the draft keeps its details";
    ASSERT_TRUE(open_mail(request).resolved());
    ASSERT_EQ(links().size(), 1u);
    const auto link = links()[0];
    EXPECT_EQ(link.find("Added%20by%20Zuno"), std::string::npos) << "no details in the link";
    // The shorter body ends by asking the user to paste the details, here in its percent-encoded
    // form.
    EXPECT_TRUE(link.ends_with("paste%20it%20here%3A")) << link;
}

TEST_F(ContactCommands, AFailingOpenerIsAWarningWithItsCause) {
    start();
    opener_fails = true;
    zuno::testing::ScopedRecordingSink sink;
    const auto outcome = open_mail({{"kind", "feedback"}, {"includeDetails", true}});
    // Checked on its own first, so that a call that got no answer at all is not taken for a
    // refusal.
    ASSERT_TRUE(outcome.answered);
    ASSERT_FALSE(outcome.resolved());
    const auto error = outcome.value();
    EXPECT_EQ(error["code"], "CONTACT_MAIL_OPEN_FAILED");
    EXPECT_EQ(error["message"], "Could not open the mail draft");
    EXPECT_EQ(error["severity"], "warning");
    bool logged_cause = false;
    // The cause may stand in a text field or in the message itself; either is accepted, so the
    // test does not depend on how the record is laid out.
    for (const auto& record : sink->records()) {
        for (const auto& field : record.fields) {
            if (const auto* text = std::get_if<std::string>(&field.value);
                text && text->find("no application for mailto") != std::string::npos) {
                logged_cause = true;
            }
        }
        logged_cause =
            logged_cause || record.message.find("no application for mailto") != std::string::npos;
    }
    EXPECT_TRUE(logged_cause) << "the opener's error is the logged cause";

    opener_fails = false;
    // The clock has not moved since the failure, so this call is held back and resolves without
    // reaching the opener. The one link counted is that of the failed attempt.
    ASSERT_TRUE(open_mail({{"kind", "feedback"}, {"includeDetails", true}}).resolved());
    EXPECT_EQ(links().size(), 1u) << "a failed call holds back the next for 1.5 seconds too";
}

}  // namespace
}  // namespace zuno::core::ipc
