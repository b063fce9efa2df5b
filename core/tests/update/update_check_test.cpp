// One check against the loopback update host: what it records, reports and logs.
#include <gtest/gtest.h>

#include <future>

#include "update_rig.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::update::test_rig {
namespace {

// Adds nothing to the rig; it only gives these tests their own suite name.
class UpdateCheck : public UpdateRig {};

// A check that ran and failed still returns a value, with the failure in its phase and error. Only
// a refused check comes back as an error, which is recorded here as a test failure; the empty
// status returned then lets the test go on to its other expectations.
UpdateStatusDto checked(UpdateService& service, bool manual = true) {
    auto status = check_for_update(service, manual);
    EXPECT_TRUE(status.has_value());
    return status.value_or(UpdateStatusDto{});
}

// Follows one good check to its end: one request each for signature and manifest, two
// notifications (Checking, then the result), and a snapshot equal to the status returned. The size
// is the .deb's, picked from the manifest by the install kind.
TEST_F(UpdateCheck, ANewerSignedVersionIsOfferedAndReported) {
    serve_signed("1.5.0");
    testing::ScopedRecordingSink sink;
    build();
    const auto status = checked(*service);
    EXPECT_EQ(status.phase, UpdatePhase::Available);
    ASSERT_TRUE(status.available.has_value());
    EXPECT_EQ(*status.available, (AvailableUpdateDto{"1.5.0", "2026-12-01", "Fixes.", 3'000'000}))
        << "the .deb's size for a deb install";
    EXPECT_EQ(status.error, std::nullopt);
    EXPECT_GT(status.checked_at.value_or(0), 0);
    EXPECT_EQ(signature_hits(), 1u);
    EXPECT_EQ(manifest_hits(), 1u);
    const auto events = notified();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, UpdatePhase::Checking);
    EXPECT_EQ(events[1], status);
    EXPECT_EQ(update_status_snapshot(*service), status);

    // Copied out of the sink first, because the iterator found below must point into a list that
    // stays as it is.
    const auto records = sink->records();
    const auto line = std::find_if(records.begin(), records.end(), [](const auto& r) {
        return r.message == "Checked for updates";
    });
    ASSERT_NE(line, records.end());
    ASSERT_EQ(line->fields.size(), 2u);
    EXPECT_EQ(line->fields[0].name, "latest");
    EXPECT_EQ(std::get<std::string>(line->fields[0].value), "1.5.0");
    EXPECT_EQ(line->fields[1].name, "newer");
    EXPECT_TRUE(std::get<bool>(line->fields[1].value));
}

TEST_F(UpdateCheck, ReplaysAndDowngradesNeverOfferAnything) {
    // One service serves all the steps, so their order matters: the 1.3.9 step can only show an
    // offer being dropped because the 1.5.0 step made one.
    build();
    struct Step {
        const char* reason;
        std::string version;
        bool with_files;
        UpdatePhase phase;
        std::optional<std::string> offered;
        // Empty when the manifest has no file for this install. The version is still offered then,
        // as the 1.6.0 step shows.
        std::optional<std::uint32_t> size;
    };
    const Step steps[] = {
        {"the running version, signed, sent again", "1.4.0", true, UpdatePhase::UpToDate,
         std::nullopt, std::nullopt},
        {"a newer one", "1.5.0", true, UpdatePhase::Available, "1.5.0", 3'000'000},
        {"an older one later drops the offer", "1.3.9", true, UpdatePhase::UpToDate, std::nullopt,
         std::nullopt},
        {"a pre-release of the running version", "1.4.0-rc.1", true, UpdatePhase::UpToDate,
         std::nullopt, std::nullopt},
        {"neither platform: an offer with nothing to download", "1.6.0", false,
         UpdatePhase::Available, "1.6.0", std::nullopt},
    };
    for (const auto& step : steps) {
        serve_signed(step.version, step.with_files);
        const auto status = checked(*service);
        EXPECT_EQ(status.phase, step.phase) << step.reason;
        // Turns "no offer" into an empty optional, so one comparison covers both the steps with an
        // offer and those without.
        EXPECT_EQ(status.available ? std::optional(status.available->version) : std::nullopt,
                  step.offered)
            << step.reason;
        if (status.available) {
            EXPECT_EQ(status.available->size, step.size) << step.reason;
        }
        EXPECT_EQ(status.error, std::nullopt) << step.reason;
    }
}

TEST_F(UpdateCheck, FailuresEndInTheStatusWithTheirCode) {
    const std::string manifest = manifest_text("1.5.0");
    // Signs the 1.5.0 text. The second row sends this same signature with the text of 1.5.1, so
    // the key is right and only the content differs.
    const std::string good = keys_->sign(manifest, std::string(kLabel));
    // A second key pair: its signature is well formed, but the service's public key does not match
    // it.
    const testing::MinisignKeys stranger;
    const struct {
        const char* reason;
        std::function<void()> serve_it;
        std::string code;
    } rows[] = {
        {"a manifest signed by another key",
         [&] { serve(manifest, stranger.sign(manifest, std::string(kLabel))); },
         "UPDATE_SIGNATURE_INVALID"},
        {"a manifest altered after signing", [&] { serve(manifest_text("1.5.1"), good); },
         "UPDATE_SIGNATURE_INVALID"},
        {"a signed manifest that breaks a rule",
         [&] {
             // Signed with the right key, so the signature passes and the refusal comes from
             // reading the manifest. That is why the code differs from the two rows above.
             const std::string bad = manifest_text("1.5.0+build.7");
             serve(bad, keys_->sign(bad, std::string(kLabel)));
         },
         "ONLINE_RESPONSE_INVALID"},
        {"a 404 for the signature",
         [&] {
             service_->route(std::string(kHost), std::string(kSignaturePath),
                             json::array({{{"status", 404}}}));
         },
         "ONLINE_REQUEST_FAILED"},
        {"a manifest that never comes (time-out)",
         [&] {
             serve(manifest, good);
             // The signature still arrives at once; only the manifest is late. The 3000 ms must
             // stay longer than the rig's request time-out, or this row would end in a successful
             // check.
             service_->route(
                 std::string(kHost), std::string(kManifestPath),
                 json::array({{{"status", 200}, {"body", manifest}, {"delay_ms", 3000}}}));
         },
         "ONLINE_REQUEST_FAILED"},
        {"a host that keeps asking to slow down, three attempts",
         [&] {
             service_->route(std::string(kHost), std::string(kSignaturePath),
                             json::array({{{"status", 429}}}));
         },
         "ONLINE_RATE_LIMITED"},
        {"a signature larger than 4,096 bytes",
         [&] {
             // One byte over the limit of 4,096, the smallest size that must be refused.
             service_->route(std::string(kHost), std::string(kSignaturePath),
                             json::array({{{"status", 200}, {"body_size", 4097}}}));
         },
         "ONLINE_RESPONSE_TOO_LARGE"},
    };
    for (const auto& row : rows) {
        // Each row starts from no routes and a new service, so a reply or a failure from the row
        // before cannot decide this one.
        service_->clear();
        build();
        // An offer from before stays through a failure; checkedAt with it.
        serve_signed("1.5.0");
        const auto offered = checked(*service);
        // Only now does the host turn bad. The good check before it supplies the offer and the
        // check time that the failure must leave untouched.
        row.serve_it();
        // Opened after the good check, so the log line looked for below can only come from the
        // failing one.
        testing::ScopedRecordingSink sink;
        const auto status = checked(*service);
        EXPECT_EQ(status.phase, UpdatePhase::Failed) << row.reason;
        EXPECT_EQ(status.error, row.code) << row.reason;
        EXPECT_EQ(status.available, offered.available) << row.reason;
        EXPECT_EQ(status.checked_at, offered.checked_at) << row.reason;
        // A failed check marks the state for an early retry. The flag is not part of the status,
        // so it is read through with_state.
        EXPECT_TRUE(service->with_state([](const UpdateState& s) { return s.retry_soon; }))
            << row.reason;
        EXPECT_EQ(notified().back(), status) << row.reason;
        EXPECT_TRUE(sink->has_message("The update check failed")) << row.reason;
    }
}

TEST_F(UpdateCheck, AClosedPortIsOffline) {
    const ClosedLoopbackPort closed;
    // Has to be set before build(), so that the service is made with the closed port. A refused
    // connection has its own code, apart from the general request failure.
    routes_.ports[std::string(kHost)] = closed.port();
    build();
    const auto status = checked(*service);
    EXPECT_EQ(status.phase, UpdatePhase::Failed);
    EXPECT_EQ(status.error, "ONLINE_OFFLINE");
}

TEST_F(UpdateCheck, ABuildWithoutAKeyNeverAsks) {
    serve_signed("1.5.0");
    for (const char* key : {"", "untrusted comment: none\nnot a key\n"}) {
        // The sink is opened before build() because the warning is logged while the service is
        // built, not when a check is made.
        testing::ScopedRecordingSink sink;
        auto p = parts();
        p.public_key = key;
        build(std::move(p));
        EXPECT_TRUE(
            sink->has_message("No valid update key in this build: updates are never offered"))
            << key;
        const auto status = checked(*service);
        EXPECT_EQ(status.phase, UpdatePhase::Failed);
        EXPECT_EQ(status.error, "UPDATE_SIGNATURE_INVALID");
    }
    // Counted once after both keys: a request made with either would show up here.
    EXPECT_EQ(signature_hits(), 0u) << "no request without a key";
}

TEST_F(UpdateCheck, TheAutomaticCheckWaitsForTheSwitchAManualOneDoesNot) {
    serve_signed("1.5.0");
    build();
    // A refusal is returned as an error and leaves the phase at Idle, unlike a check that ran and
    // failed, which changes the status.
    const auto refused = check_for_update(*service, false);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code(), "ONLINE_DISABLED");
    EXPECT_EQ(refused.error().message(), "Update checks are switched off");
    EXPECT_EQ(update_status_snapshot(*service).phase, UpdatePhase::Idle) << "nothing changed";
    EXPECT_FALSE(service->gate()->load());

    // The gate is open for the manual check alone.
    EXPECT_EQ(checked(*service).phase, UpdatePhase::Available);
    EXPECT_EQ(signature_hits(), 1u);
    EXPECT_FALSE(service->gate()->load()) << "closed again afterwards";
    EXPECT_EQ(service->busy().load(), 0u);

    // Safe mode outranks the switch: with checks switched on, the automatic check is still
    // refused. The manual one ignores both.
    safe_mode_->store(true);
    set_check_updates(true);
    EXPECT_FALSE(check_for_update(*service, false).has_value()) << "safe mode stops it too";
    EXPECT_EQ(checked(*service).phase, UpdatePhase::Available) << "a manual check still runs";
    EXPECT_EQ(signature_hits(), 2u);
    safe_mode_->store(false);
    // The gate is looked at after a wake. With safe mode off and the switch on it stays open,
    // where after the earlier manual check it was closed.
    wake_update_service(*service);
    EXPECT_TRUE(service->gate()->load()) << "checks on: the gate stays open";
}

TEST_F(UpdateCheck, TwoChecksAtOnceMakeOneRequestPair) {
    const std::string manifest = manifest_text("1.5.0");
    serve(manifest, keys_->sign(manifest, std::string(kLabel)));
    // The 300 ms delay keeps the first check in Checking long enough for the second to meet it.
    service_->route(std::string(kHost), std::string(kManifestPath),
                    json::array({{{"status", 200}, {"body", manifest}, {"delay_ms", 300}}}));
    auto p = parts();
    // Well above the delay, so that a slow machine does not turn the first check into a time-out.
    p.client_config.request_timeout = 10s;
    build(std::move(p));
    auto first = std::async(std::launch::async, [&] { return checked(*service); });
    // Without this wait the second check could start first and make the requests itself, and the
    // Checking answer expected below would be left to chance.
    ASSERT_TRUE(testing::eventually(
        [&] { return update_status_snapshot(*service).phase == UpdatePhase::Checking; }));
    const auto second = checked(*service);
    EXPECT_EQ(second.phase, UpdatePhase::Checking) << "the second answers the status as it is";
    EXPECT_EQ(first.get().phase, UpdatePhase::Available);
    EXPECT_EQ(signature_hits(), 1u);
    EXPECT_EQ(manifest_hits(), 1u);
    EXPECT_FALSE(service->check_lock().held());
}

TEST_F(UpdateCheck, ADownloadUnderWayIsLeftAlone) {
    serve_signed("1.5.0");
    build();
    for (auto phase : {UpdatePhase::Downloading, UpdatePhase::Ready, UpdatePhase::Installing}) {
        // Sets the phase directly, with no download behind it and no notification. The empty
        // notified() at the end therefore shows that the checks themselves reported nothing.
        service->with_state([&](UpdateState& s) { s.phase = phase; });
        EXPECT_EQ(checked(*service).phase, phase);
    }
    EXPECT_EQ(signature_hits(), 0u);
    EXPECT_TRUE(notified().empty());
}

TEST_F(UpdateCheck, AHeldCheckLockAnswersTheStatus) {
    serve_signed("1.5.0");
    build();
    {
        // The claim holds the lock until the end of this block. try_claim does not wait, so a
        // second try from the same thread comes back empty instead of hanging.
        auto claim = service->check_lock().try_claim();
        ASSERT_TRUE(claim.has_value());
        EXPECT_FALSE(service->check_lock().try_claim().has_value());
        EXPECT_EQ(checked(*service).phase, UpdatePhase::Idle);
    }
    EXPECT_EQ(signature_hits(), 0u);
    EXPECT_EQ(service->busy().load(), 0u) << "a manual check that did not run counts nothing";
    EXPECT_EQ(checked(*service).phase, UpdatePhase::Available) << "the claim freed the lock";
}

}  // namespace
}  // namespace zuno::core::update::test_rig
