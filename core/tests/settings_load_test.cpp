// Loading settings at start-up against a real library.db in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/settings/settings_service.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core {
namespace {

using domain::SettingsGroup;

// Gives each test a real database in a temporary folder of its own. put and row reach the settings
// table directly through the store, beneath the service that load starts, so a test can plant raw
// text before a load and compare the exact text left after it.
class SettingsLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.emplace("zuno-settings");
        auto opened = store::open_store(*folder_ / "library.db");
        ASSERT_TRUE(opened.has_value()) << opened.error().display();
        store_ = opened->store;
    }
    void TearDown() override {
        // The pools go first, so the database is closed before its folder object is destroyed.
        store::close_store_pools(store_);
        folder_.reset();
    }

    // The last argument of the write is the list of keys to delete, empty here. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void put(const std::string& key, const std::string& json) {
        const store::SettingsUpsert upsert{key, json};
        ASSERT_TRUE(store::write_settings_row(store_, std::span(&upsert, 1), {}).has_value());
    }
    // The store's answer has two layers: the outer one is empty when the read failed, the inner
    // one when no such row exists. A failed read marks the test as failed and then looks like an
    // absent row to the caller.
    std::optional<std::string> row(const std::string& key) {
        auto value = store::read_settings_row(store_, key);
        EXPECT_TRUE(value.has_value());
        return value ? *value : std::nullopt;
    }
    // A failed load is reported here and comes back as null, which is why callers assert the
    // pointer before using it.
    std::shared_ptr<SettingsService> load(std::optional<std::string> language = std::nullopt) {
        auto service = load_settings(store_, nullptr, std::move(language));
        EXPECT_TRUE(service.has_value()) << (service ? "" : service.error().message());
        return service ? *service : nullptr;
    }
    static std::vector<std::string> messages(const testing::ScopedRecordingSink& sink) {
        std::vector<std::string> out;
        for (const auto& r : sink->records()) {
            if (r.target == "zuno_lib::settings") {
                out.push_back(r.message);
            }
        }
        return out;
    }

    std::optional<zuno::testing::TempFolder> folder_;  // anew for every SetUp
    store::Store store_;
};

// Compared with the stored text character by character, so key order, spacing and number format
// count as well as the values.
const std::string kGeneralEn =
    R"({"language":"en","recentSearches":[],"nativeTitleBar":false,"windowControlsLeft":false,"notifyOnTrackChange":false,"closeToTray":false,"startMinimized":false,"launchAtLogin":false,"shortcutBindings":{},"globalShortcuts":{},"compactAlwaysOnTop":true,"compactShowLyric":true,"compactShowVisualizer":false,"compactSnapToCorner":false,"compactStart":"last_used"})";
const std::string kPlayback =
    R"({"fadeEnabled":false,"fadeDurationMs":2500,"crossfadeSameAlbum":false,"gaplessEnabled":true,"fadeOnPauseMs":120,"resumeOnStart":"restore_paused","privateSession":false,"sleepFadeMs":30000,"autoplayWhenQueueEnds":false})";
const std::string kLibrary =
    R"({"path":null,"artistSeparators":[";"," / "],"coverCacheMb":500,"ledgerSnapshotsKeep":30,"autoBackupHistory":true})";
const std::string kAppearance =
    R"({"activeThemeId":null,"showRatings":false,"visualizerFps":"display","visualizerPowerSaver":false,"userCssEnabled":true,"fontUi":"theme","fontDisplay":"theme","fontMono":"theme"})";

TEST_F(SettingsLoad, FirstStartWritesFourGroupsAndTheSecondWritesNothing) {
    testing::ScopedRecordingSink sink;
    auto service = load("pt-BR");
    ASSERT_TRUE(service);
    std::string general_pt = kGeneralEn;
    // The 4 covers en with both its quotes, and the quotes in the search keep it from matching
    // letters inside another word.
    general_pt.replace(general_pt.find("\"en\""), 4, "\"pt-BR\"");
    EXPECT_EQ(row("general"), general_pt);
    EXPECT_EQ(row("playback"), kPlayback);
    EXPECT_EQ(row("library"), kLibrary);
    EXPECT_EQ(row("appearance"), kAppearance);
    for (const char* absent : {"audio", "layout", "lyrics", "online", "advanced"}) {
        EXPECT_FALSE(row(absent).has_value()) << absent;
    }
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, "Initialised settings groups");
    ASSERT_EQ(records[0].fields.size(), 1u);
    EXPECT_EQ(records[0].fields[0].name, "groups");
    // std::get throws when the field holds another type, so this checks that the count is logged
    // as an unsigned 64-bit number as well as that it is 4.
    EXPECT_EQ(std::get<std::uint64_t>(records[0].fields[0].value), 4u);

    testing::ScopedRecordingSink second_sink;
    auto again = load("en-US");
    ASSERT_TRUE(again);
    EXPECT_TRUE(messages(second_sink).empty());
    EXPECT_EQ(*again->snapshot(), *service->snapshot());
    EXPECT_EQ(again->snapshot()->general.language, "pt-BR");
}

TEST_F(SettingsLoad, FirstStartLanguage) {
    // "PT_br" shows that letter case and an underscore in place of the hyphen make no difference.
    // "ptx-BR" gives en, so the part before the separator must be pt as a whole, not merely begin
    // with it.
    const std::pair<std::optional<std::string>, const char*> rows[] = {
        {"pt-BR", "pt-BR"}, {"pt-PT", "pt-BR"}, {"PT_br", "pt-BR"},
        {"pt", "pt-BR"},    {"en-US", "en"},    {"es-ES", "en"},
        {"ptx-BR", "en"},   {"", "en"},         {std::nullopt, "en"},
    };
    for (const auto& [language, expected] : rows) {
        // Without this deletion the row written by the previous pass would decide the language,
        // and only the first entry would test anything.
        auto deleted = store::write_settings_row(store_, {}, std::vector<std::string>{"general"});
        ASSERT_TRUE(deleted.has_value());
        auto service = load(language);
        ASSERT_TRUE(service);
        EXPECT_EQ(service->snapshot()->general.language, expected) << language.value_or("none");
    }
}

struct DamagedRow {
    const char* reason;
    SettingsGroup group;
    // A std::string rather than a char pointer because one entry carries a NUL: its 10 characters
    // are the two braces, the NUL and the 7 of garbage, and a pointer would end after the braces.
    std::string json;
    const char* warning;
};

// The two warnings tell the failures apart. Text that cannot be turned into the group's type is
// unreadable, which includes a duplicate key, 240.0 for sidebarWidth and DEBUG as a log level.
// Text that parses but holds a value the rules reject, such as a sleepFadeMs of 200000, is
// invalid.
TEST_F(SettingsLoad, DamagedRowsFallBackToDefaultsForThatGroupOnly) {
    const DamagedRow rows[] = {
        {"invalid JSON", SettingsGroup::General, R"({"language":)",
         "Stored settings are unreadable; using defaults"},
        {"an empty text", SettingsGroup::Audio, "",
         "Stored settings are unreadable; using defaults"},
        {"text after the value", SettingsGroup::Online, R"({} x)",
         "Stored settings are unreadable; using defaults"},
        {"a NUL and garbage after the value", SettingsGroup::Audio, std::string("{}\0garbage", 10),
         "Stored settings are unreadable; using defaults"},
        {"a duplicate key", SettingsGroup::Lyrics, R"({"fontSize":"large","fontSize":"large"})",
         "Stored settings are unreadable; using defaults"},
        {"a wrong type", SettingsGroup::Layout, R"({"sidebarWidth":240.0})",
         "Stored settings are unreadable; using defaults"},
        {"an invalid value", SettingsGroup::Playback, R"({"sleepFadeMs":200000})",
         "Stored settings are invalid; using defaults"},
        {"an unknown enum spelling", SettingsGroup::Advanced, R"({"logLevel":"DEBUG"})",
         "Stored settings are unreadable; using defaults"},
    };
    for (const auto& r : rows) {
        TearDown();  // a fresh database per row
        SetUp();
        const std::string key(domain::wire::wire_name(r.group));
        // The other groups hold non-default values that must survive.
        put("library", R"({"coverCacheMb":800})");
        put("appearance", R"({"showRatings":true})");
        // All four groups that a first start writes have a row in each pass, so load has nothing
        // to initialise and the warning should be the only record.
        put("general", r.group == SettingsGroup::General ? r.json : R"({"closeToTray":true})");
        put("playback", r.group == SettingsGroup::Playback ? r.json : R"({"fadeEnabled":true})");
        if (r.group != SettingsGroup::General && r.group != SettingsGroup::Playback) {
            put(key, r.json);
        }
        put("volume", "0.5");
        testing::ScopedRecordingSink sink;
        auto service = load("pt-BR");
        ASSERT_TRUE(service) << r.reason;
        auto settings = *service->snapshot();
        // Writing both sides as text lets one comparison serve whichever group the row damages.
        EXPECT_EQ(domain::write_settings_group(domain::settings_group_value(settings, r.group)),
                  domain::write_settings_group(
                      domain::settings_group_value(domain::settings_default(), r.group)))
            << r.reason;
        auto records = sink->records();
        ASSERT_EQ(records.size(), 1u) << r.reason;
        EXPECT_EQ(records[0].message, r.warning) << r.reason;
        EXPECT_EQ(std::get<std::string>(records[0].fields.at(0).value), key) << r.reason;
        EXPECT_EQ(row(key), r.json) << r.reason << ": the broken row stays";
        EXPECT_EQ(row("volume"), "0.5");
        if (r.group != SettingsGroup::General) {
            EXPECT_TRUE(settings.general.close_to_tray) << r.reason;
        }
        if (r.group != SettingsGroup::Playback) {
            EXPECT_TRUE(settings.playback.fade_enabled) << r.reason;
        }
        EXPECT_EQ(settings.library.cover_cache_mb, 800u) << r.reason;
        EXPECT_TRUE(settings.appearance.show_ratings) << r.reason;
    }
}

// Old single-value rows are folded into group rows that do not exist yet, then deleted. The
// planted values each exercise a rule: both switches on, a duration over the limit, a path with
// outer spaces and a theme id that is rejected.
TEST_F(SettingsLoad, LegacyRowsAreTakenOverInOneTransaction) {
    put("fade_enabled", "true");
    put("gapless_enabled", "true");
    put("fade_duration_ms", "30000");
    put("library_path", " /music ");
    put("active_theme_id", "Dark_1");
    testing::ScopedRecordingSink sink;
    auto service = load();
    ASSERT_TRUE(service);
    const auto settings = *service->snapshot();
    EXPECT_TRUE(settings.playback.fade_enabled);
    EXPECT_FALSE(settings.playback.gapless_enabled);  // a fade wins over gapless joins
    EXPECT_EQ(settings.playback.fade_duration_ms, 12000u);
    EXPECT_EQ(settings.library.path, " /music ");
    // The taken-over theme id breaks the appearance rules: the default is used and written.
    EXPECT_FALSE(settings.appearance.active_theme_id.has_value());
    EXPECT_EQ(row("appearance"), kAppearance);
    EXPECT_EQ(messages(sink),
              (std::vector<std::string>{"Stored settings are invalid; using defaults",
                                        "Initialised settings groups"}));
    for (const char* key : {"fade_enabled", "gapless_enabled", "fade_duration_ms", "library_path",
                            "active_theme_id"}) {
        EXPECT_FALSE(row(key).has_value()) << key;
    }
    // Looks in the stored text rather than the snapshot: the clamped 12000, not the legacy 30000,
    // has to reach the database.
    EXPECT_NE(row("playback")->find(R"("fadeEnabled":true,"fadeDurationMs":12000)"),
              std::string::npos);
}

// An empty object is enough to count as an existing row. Keys missing from it take their defaults,
// so fade_enabled is false although the legacy row says true.
TEST_F(SettingsLoad, LegacyRowsAreNotReadWhenTheGroupRowExists) {
    put("playback", "{}");
    put("general", "{}");
    put("library", "{}");
    put("appearance", "{}");
    put("fade_enabled", "true");
    auto service = load();
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->snapshot()->playback.fade_enabled);
    EXPECT_EQ(row("fade_enabled"), "true");  // never read, never deleted
}

TEST(SettingsLegacy, Conversions) {
    // A readable number is brought into 500 to 12000, so 100 becomes 500. Text that is not a plain
    // whole number gives the default 2500, and so does one too large for 32 bits: 4294967296 is
    // one past the maximum and is not clamped to 12000. A leading plus is accepted; a leading
    // space or minus is not.
    const std::pair<const char*, std::uint32_t> durations[] = {
        {"+3000", 3000},       {"100", 500},         {"30000", 12000}, {"abc", 2500},
        {"-5", 2500},          {" 3000", 2500},      {"3000.0", 2500}, {"", 2500},
        {"12345678901", 2500}, {"4294967296", 2500},
    };
    for (const auto& [text, expected] : durations) {
        EXPECT_EQ(legacy_fade_duration(text), expected) << text;
    }
    for (const char* text : {"True", "1", " true", "true ", ""}) {
        EXPECT_FALSE(legacy_flag(text)) << text;
    }
    EXPECT_TRUE(legacy_flag("true"));
    // Spaces alone mean no path, but spaces around a real path are part of it and stay.
    EXPECT_FALSE(legacy_library_path("   ").has_value());
    EXPECT_EQ(legacy_library_path(" /a b "), " /a b ");
    EXPECT_FALSE(legacy_theme_id("").has_value());
    EXPECT_EQ(legacy_theme_id(" x"), " x");
}

TEST_F(SettingsLoad, EveryGroupRoundTripsThroughItsRow) {
    // Each group gets a value of its own, since a group that was not written or read back could
    // otherwise compare equal unnoticed.
    domain::Settings s;
    s.general.recent_searches = {"x"};
    s.playback.sleep_fade_ms = 0;
    s.audio.preamp_db = 3;
    s.library.cover_cache_mb = 900;
    s.appearance.font_mono = domain::FontChoice::JetbrainsMono;
    s.layout.track_views = {
        domain::TrackView{"v", "n", "s", domain::ViewSortDir::Desc, {}, "", true}};
    s.lyrics.global_offset_ms = -100;
    s.online.lyrics = true;
    s.advanced.log_level = domain::LogLevel::Debug;
    // The cast relies on SettingsGroup counting from 0 without gaps up to kSettingsGroupCount.
    for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
        ASSERT_TRUE(persist_settings_group(store_, s, static_cast<SettingsGroup>(i)).has_value());
    }
    // A whole number in a floating-point setting is written with its fraction: 3 becomes 3.0.
    EXPECT_EQ(row("audio")->find(R"("preampDb":3.0)") != std::string::npos, true);
    auto service = load();
    ASSERT_TRUE(service);
    EXPECT_EQ(*service->snapshot(), s);
}

}  // namespace
}  // namespace zuno::core
