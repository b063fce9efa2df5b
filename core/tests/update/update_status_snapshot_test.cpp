// The status record in its wire form, and the answer to switching checks on.
#include <gtest/gtest.h>

#include "zuno/core/ipc/update/enable_outcome.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_service.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::update {
namespace {

// A service without a key (so without a client) for `install`, running 1.4.0.
struct OfflineUpdater {
    explicit OfflineUpdater(std::string package_type = "", bool check_updates = false) {
        domain::Settings initial;
        initial.online.check_updates = check_updates;
        settings = std::make_shared<SettingsService>(store::Store{}, initial);
        UpdateServiceParts parts;
        parts.settings = settings;
        parts.safe_mode = safe_mode;
        parts.version = "1.4.0";
        parts.install_probe = {{}, {}, std::move(package_type)};
        const testing::ScopedRecordingSink quiet;  // the missing key's warning
        service = build_update_service(std::move(parts));
    }
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<std::atomic<bool>> safe_mode = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<UpdateService> service;
};

zuno::online::UpdateOffer offer_of(std::string version, std::uint64_t size) {
    zuno::online::UpdateOffer offer;
    offer.version = *zuno::online::parse_semantic_version(version);
    offer.notes = "Notes.";
    offer.files["windows-x86_64-nsis"] = {"Zuno_" + version + "_x64-setup.exe", size + 1, {}};
    offer.files["linux-x86_64-deb"] = {"Zuno_" + version + "_amd64.deb", size, {}};
    return offer;
}

TEST(UpdateStatusSnapshot, AFreshStartIsIdleWithAllNineKeys) {
    OfflineUpdater updater;
    EXPECT_EQ(domain::wire::write_json(update_status_snapshot(*updater.service)),
              R"({"currentVersion":"1.4.0","install":"other","enabled":false,"canInstall":false,)"
              R"("phase":"idle","available":null,"received":0,"error":null,"checkedAt":null})");
}

TEST(UpdateStatusSnapshot, WhatTheInstallAndTheSwitchesAllow) {
    const struct {
        const char* reason;
        std::string package_type;
        std::optional<std::string> zuno_install;
        InstallKind install;
        bool can_install;
        std::optional<std::uint32_t> size;
    } rows[] = {
        {"the .deb package gets its file's size", "deb", std::nullopt, InstallKind::Deb, true,
         5000},
        {"the Windows installer gets its own file's", "nsis", std::nullopt, InstallKind::Windows,
         true, 5001},
        {"nix cannot install: no size", "deb", "nix", InstallKind::Nix, false, std::nullopt},
        {"other cannot install: no size", "", std::nullopt, InstallKind::Other, false,
         std::nullopt},
    };
    for (const auto& row : rows) {
        domain::Settings initial;
        auto settings = std::make_shared<SettingsService>(store::Store{}, initial);
        UpdateServiceParts parts;
        parts.settings = settings;
        parts.version = "1.4.0";
        parts.install_probe = {
            [&](std::string_view) { return row.zuno_install; }, {}, row.package_type};
        const testing::ScopedRecordingSink quiet;
        auto service = build_update_service(std::move(parts));
        service->with_state([](UpdateState& s) {
            s.phase = UpdatePhase::Available;
            s.offer = offer_of("1.5.0", 5000);
        });
        const auto status = update_status_snapshot(*service);
        EXPECT_EQ(status.install, row.install) << row.reason;
        EXPECT_EQ(status.can_install, row.can_install) << row.reason;
        ASSERT_TRUE(status.available.has_value()) << row.reason;
        EXPECT_EQ(status.available->size, row.size) << row.reason;
    }
}

TEST(UpdateStatusSnapshot, EnabledFollowsTheSettingUnlessInSafeMode) {
    OfflineUpdater updater("", true);
    EXPECT_TRUE(update_status_snapshot(*updater.service).enabled);
    updater.safe_mode->store(true);
    EXPECT_FALSE(update_status_snapshot(*updater.service).enabled);
    updater.safe_mode->store(false);
    auto off = *updater.settings->snapshot();
    off.online.check_updates = false;
    updater.settings->replace(off);
    EXPECT_FALSE(update_status_snapshot(*updater.service).enabled);
}

TEST(UpdateStatusSnapshot, CountsSaturateAndOnlyNewerOffersShow) {
    OfflineUpdater updater("deb");
    const std::uint64_t four_gib = std::uint64_t{1} << 32;
    updater.service->with_state([&](UpdateState& s) {
        s.phase = UpdatePhase::Downloading;
        s.received = four_gib;
        s.offer = offer_of("1.5.0", four_gib + 7);
        s.checked_at = 1'700'000'000'000;
    });
    auto status = update_status_snapshot(*updater.service);
    EXPECT_EQ(status.received, 4'294'967'295u);
    ASSERT_TRUE(status.available.has_value());
    EXPECT_EQ(status.available->size, 4'294'967'295u);
    EXPECT_EQ(status.checked_at, 1'700'000'000'000);

    // An offer kept in the record but not newer than the running version is never shown.
    updater.service->with_state([&](UpdateState& s) { s.offer = offer_of("1.4.0", 10); });
    EXPECT_EQ(update_status_snapshot(*updater.service).available, std::nullopt);
}

TEST(UpdateStatusSnapshot, AnUnreadableVersionRunsAsZero) {
    UpdateServiceParts parts;
    parts.version = "not a version";
    const testing::ScopedRecordingSink quiet;
    auto service = build_update_service(std::move(parts));
    EXPECT_EQ(update_status_snapshot(*service).current_version, "0.0.0");
    EXPECT_FALSE(update_status_snapshot(*service).enabled) << "no settings: checks off";
}

TEST(EnableOutcomeWire, OnlyWaitCarriesSeconds) {
    const struct {
        EnableOutcome outcome;
        const char* json;
    } rows[] = {
        {EnableOn{}, R"({"kind":"on"})"},
        {EnableDeclined{}, R"({"kind":"declined"})"},
        {EnableWait{42}, R"({"kind":"wait","seconds":42})"},
        {EnableBusy{}, R"({"kind":"busy"})"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(domain::wire::write_json(row.outcome), row.json);
        const auto read = domain::wire::read_json_text<EnableOutcome>(row.json);
        ASSERT_TRUE(read.has_value()) << row.json;
        EXPECT_EQ(static_cast<const EnableOutcome::variant&>(*read),
                  static_cast<const EnableOutcome::variant&>(row.outcome))
            << row.json;
    }
}

}  // namespace
}  // namespace zuno::core::update
