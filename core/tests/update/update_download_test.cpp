// The download through the commands against the loopback update host: the refusals, the
// failures that leave no file, one transfer at a time, the gate during a download, and the
// progress events on the service's clock.
#include <gtest/gtest.h>

#include "update_commands_rig.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::update::test_rig {
namespace {

// Drives `update_download` from the rig: the state is set by hand or through `offer`, the command
// is invoked, and the outcome is read back from the status, the files on disk, the log records and
// the request counts. The command answers before the transfer is over, so a test that starts one
// waits with `settled()` before it judges the result. The last test calls the progress reporter
// directly, without a transfer. The body is 21 bytes of text plus 200 of padding, 221 in all, and
// its size is what received counts and manifest entries are compared with.
const std::string kBody = "the package's bytes: " + std::string(200, 'z');

class UpdateDownload : public UpdateCommandsRig {};

// The phase is forced straight into the state, so the refusal is shown to depend on the phase
// alone. A phase added to the enum has to be added to this list by hand, as nothing here notices a
// missing one.
TEST_F(UpdateDownload, EveryPhaseButAvailableHasNothingToDownload) {
    build_for_commands();
    const UpdatePhase phases[] = {UpdatePhase::Idle,     UpdatePhase::Checking,
                                  UpdatePhase::UpToDate, UpdatePhase::Downloading,
                                  UpdatePhase::Ready,    UpdatePhase::Installing,
                                  UpdatePhase::Failed};
    for (const auto phase : phases) {
        service->with_state([&](UpdateState& state) { state.phase = phase; });
        const auto answer = host_.invoke("update_download");
        ASSERT_FALSE(answer.resolved()) << static_cast<int>(phase);
        EXPECT_EQ(answer.value()["code"], "UPDATE_NOT_READY");
        EXPECT_EQ(answer.value()["message"], "There is no update to download");
        EXPECT_EQ(answer.value()["severity"], "warning");
    }
    // Counted once after the loop, so a request started by one of the phases would show up here.
    EXPECT_EQ(download_hits(), 0u);
}

TEST_F(UpdateDownload, AnInstallThatCannotUpdateItselfIsRefusedWhateverTheManifestLists) {
    // The two rows reach the same refusal from opposite sides: in the first the install kind rules
    // it out although the files are listed, in the second the kind is fine but the manifest has no
    // file for it. An unset `zuno_install` means the probe finds no such variable.
    const struct {
        const char* why;
        std::optional<std::string> zuno_install;
        bool with_deb;
    } rows[] = {
        {"a Nix install, with both files listed", "nix", true},
        {"a .deb install whose manifest has no .deb", std::nullopt, false},
    };
    for (const auto& row : rows) {
        auto p = parts();
        // The closure owns a copy of the value, because the probe is moved on into the service and
        // must not depend on the loop's `row`.
        p.install_probe.env = [value = row.zuno_install](std::string_view name) {
            return name == "ZUNO_INSTALL" ? value : std::nullopt;
        };
        build_for_commands(std::move(p));
        offer(kBody, body_reply(kBody), row.with_deb);
        const auto answer = host_.invoke("update_download");
        ASSERT_FALSE(answer.resolved()) << row.why;
        EXPECT_EQ(answer.value()["code"], "UPDATE_NOT_SUPPORTED") << row.why;
        EXPECT_EQ(answer.value()["message"], "This copy of Zuno cannot update itself") << row.why;
        // A refusal leaves the phase at Available; it is not recorded as a failed download.
        EXPECT_EQ(update_status_snapshot(*service).phase, UpdatePhase::Available) << row.why;
    }
    EXPECT_EQ(download_hits(), 0u);
}

TEST_F(UpdateDownload, AVerifiedDownloadIsSavedAndReady) {
    build_for_commands();
    offer(kBody);
    // The sink has to be in place before the command runs, or the record looked for at the end
    // could be missed.
    testing::ScopedRecordingSink sink;
    const auto answer = host_.invoke("update_download");
    ASSERT_TRUE(answer.resolved()) << answer.json;
    // The null answer says just that the download was accepted. Success or failure arrives later
    // through the status.
    EXPECT_EQ(answer.json, "null");
    const auto status = settled();
    EXPECT_EQ(status.phase, UpdatePhase::Ready);
    EXPECT_EQ(status.error, std::nullopt);
    EXPECT_EQ(status.received, kBody.size()) << "the ready event carries the final count";
    // Comparing the whole listing, not just looking for the name, also proves that no partial or
    // temporary file stays beside the package.
    EXPECT_EQ(updates_files(), (std::vector<std::string>{std::string(kDebName)}));
    std::ifstream in(updates_folder() / kDebName, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kBody);
    const auto downloaded = service->with_state([](const UpdateState& s) { return s.downloaded; });
    EXPECT_EQ(downloaded, updates_folder() / kDebName);
    // The page learns the result from events, so the last event must equal the final status, with
    // no later silent change.
    EXPECT_EQ(notified().back(), status);
    EXPECT_EQ(service->busy().load(), 0u);
    EXPECT_FALSE(service->gate()->load()) << "checks are off: the gate closes afterwards";
    const auto records = sink->records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) {
        return r.message == "The update is downloaded and verified";
    }));
}

// Each leaves no file, `received` at 0 and `downloaded` as it was.
TEST_F(UpdateDownload, ADownloadThatIsNotTheManifestsFileLeavesNoFile) {
    std::string changed = kBody;
    // Index 10 is the 'e' of "package's"; flipping its lowest bit gives 'd'. The length stays 221,
    // so a size check alone would let this body through.
    changed[10] ^= 0x01;
    // The first four rows deliver wrong content and end in the signature code. The last one breaks
    // the connection after 50 of 221 bytes, which is a network failure and keeps its own code. The
    // short body drops the first byte, so it is 220 bytes long and shifted as well.
    const struct {
        const char* why;
        json replies;
        const char* code;
    } rows[] = {
        {"a body one byte short", body_reply(kBody.substr(1)), "UPDATE_SIGNATURE_INVALID"},
        {"a body one byte long", body_reply(kBody + "!"), "UPDATE_SIGNATURE_INVALID"},
        {"a byte changed", body_reply(changed), "UPDATE_SIGNATURE_INVALID"},
        {"more bytes than the size, without a stated length",
         json::array({{{"status", 200}, {"chunks", {kBody.size(), 100}}}}),
         "UPDATE_SIGNATURE_INVALID"},
        {"a close mid-body", json::array({{{"status", 200}, {"body", kBody}, {"close_after", 50}}}),
         "ONLINE_REQUEST_FAILED"},
    };
    build_for_commands();
    // Just a marker path; no such file is created, which is why the folder can still be expected
    // empty. It shows that a failed download does not overwrite the path of an earlier one.
    const auto earlier = updates_folder() / "earlier.deb";
    for (const auto& row : rows) {
        service->with_state([&](UpdateState& state) { state.downloaded = earlier; });
        offer(kBody, row.replies);
        testing::ScopedRecordingSink sink;
        ASSERT_TRUE(host_.invoke("update_download").resolved()) << row.why;
        const auto status = settled();
        EXPECT_EQ(status.phase, UpdatePhase::Failed) << row.why;
        EXPECT_EQ(status.error, row.code) << row.why;
        EXPECT_EQ(status.received, 0u) << row.why;
        EXPECT_TRUE(updates_files().empty()) << row.why;
        EXPECT_EQ(service->with_state([](const UpdateState& s) { return s.downloaded; }), earlier)
            << row.why;
        const auto records = sink->records();
        const auto line = std::find_if(records.begin(), records.end(), [](const auto& r) {
            return r.message == "The update download failed";
        });
        // Has to be fatal: the next line dereferences the iterator, which must not be the end.
        ASSERT_NE(line, records.end()) << row.why;
        EXPECT_EQ(std::get<std::string>(line->fields.at(0).value), row.code) << row.why;
        service_->clear();
    }
}

// The state is filled by hand here instead of through `offer`. The download then ends with the
// same code as a bad signature, but without the log record those failures write, and before the
// host is asked for anything.
TEST_F(UpdateDownload, WithoutABuildKeyTheDownloadFailsUnlogged) {
    auto p = parts();
    p.public_key.clear();
    build_for_commands(std::move(p));
    service->with_state([&](UpdateState& state) {
        state.phase = UpdatePhase::Available;
        state.offer = zuno::online::UpdateOffer{};
        state.offer->files["linux-x86_64-deb"] = {std::string(kDebName), kBody.size(), {}};
    });
    testing::ScopedRecordingSink sink;
    ASSERT_TRUE(host_.invoke("update_download").resolved());
    const auto status = settled();
    EXPECT_EQ(status.phase, UpdatePhase::Failed);
    EXPECT_EQ(status.error, "UPDATE_SIGNATURE_INVALID");
    for (const auto& record : sink->records()) {
        EXPECT_NE(record.message, "The update download failed");
    }
    EXPECT_EQ(download_hits(), 0u);
}

TEST_F(UpdateDownload, AnUnwritableUpdatesFolderIsASaveFailure) {
    build_for_commands();
    offer(kBody);
    std::filesystem::create_directories(folders_->local);
    // The stream is a temporary, closed at the end of this statement, so the file is on disk
    // before the download starts. Its parent folder must exist first, or the open would fail
    // silently and nothing would block the save.
    std::ofstream(updates_folder()) << "a file where the folder goes";
    testing::ScopedRecordingSink sink;
    ASSERT_TRUE(host_.invoke("update_download").resolved());
    const auto status = settled();
    EXPECT_EQ(status.phase, UpdatePhase::Failed);
    EXPECT_EQ(status.error, "UPDATE_INSTALL_FAILED");
    EXPECT_EQ(status.received, 0u);
    // The failed save must not remove or replace whatever stands in the folder's place.
    EXPECT_TRUE(std::filesystem::is_regular_file(updates_folder()));
    const auto records = sink->records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& r) {
        return r.message == "The update could not be saved";
    }));
}

TEST_F(UpdateDownload, OneTransferAtATimeAndAChecksAnswerDuringIt) {
    build_for_commands();
    offer(kBody, json::array({{{"status", 200}, {"body", kBody}, {"hold", "download"}}}));
    ASSERT_TRUE(host_.invoke("update_download").resolved());
    // The first task holds the check lock from its start; a second call either finds the phase
    // moved on or starts a task that gives way at once.
    const auto second = host_.invoke("update_download");
    // Both outcomes are allowed because they depend on timing. What is fixed is the code of a
    // refusal, and the count of one transfer checked at the end.
    if (!second.resolved()) {
        EXPECT_EQ(second.value()["code"], "UPDATE_NOT_READY");
    }
    // The transfer runs alongside the test, so the gate and the check are looked at once the phase
    // shows that it is under way. The held body keeps it there until the release.
    ASSERT_TRUE(testing::eventually(
        [&] { return update_status_snapshot(*service).phase == UpdatePhase::Downloading; }));
    EXPECT_TRUE(service->gate()->load()) << "the download opens the gate though checks are off";
    const auto check = host_.invoke("update_check");
    ASSERT_TRUE(check.resolved());
    EXPECT_EQ(check.value()["phase"], "downloading");
    service_->release("download");
    EXPECT_EQ(settled().phase, UpdatePhase::Ready);
    EXPECT_EQ(download_hits(), 1u) << "two quick downloads start one transfer";
    EXPECT_EQ(signature_hits(), 1u) << "the check during the download fetched nothing";
    EXPECT_FALSE(service->gate()->load());
}

TEST_F(UpdateDownload, ProgressIsReportedAtMostEveryQuarterSecond) {
    build_for_commands();
    // The rows run in order on one service, each judged against the last event, not the last
    // report. After the event at 1000 ms, 1249 is 249 ms on and stays quiet, while 1250 is 250 ms
    // on and reports. At 900 the difference is -350 ms, which must not wrap round to a huge wait
    // and count as due.
    const struct {
        std::chrono::milliseconds at;
        std::uint64_t received;
        bool event;
        const char* why;
    } rows[] = {
        {std::chrono::milliseconds(1'000), 10, true, "the first report of a run"},
        {std::chrono::milliseconds(1'010), 20, false, "10 ms later"},
        {std::chrono::milliseconds(1'249), 30, false, "1 ms short of 250 ms"},
        {std::chrono::milliseconds(1'250), 40, true, "250 ms after the last event"},
        {std::chrono::milliseconds(900), 50, false, "a clock that went backwards"},
    };
    for (const auto& row : rows) {
        clock_->set(row.at);
        const auto before = notified().size();
        report_download_progress(*service, row.received);
        // The count in the state moves with each report, even when no event is sent, so a status
        // request between two events still gets the latest number.
        EXPECT_EQ(update_status_snapshot(*service).received, row.received) << row.why;
        ASSERT_EQ(notified().size(), before + (row.event ? 1 : 0)) << row.why;
        if (row.event) {
            EXPECT_EQ(notified().back().received, row.received) << row.why;
        }
    }
}

}  // namespace
}  // namespace zuno::core::update::test_rig
