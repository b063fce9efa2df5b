// A backup's settings applied through the real settings service on a real library.db: which
// groups are taken, the library folder kept, unusable and refused groups logged under
// `zuno_lib::backup` with the later groups still applied, the count and the events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zuno/core/backup/apply_backup_settings.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/domain/settings/settings.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/recording_sink.hpp"
#include "zuno/testing/sql_file.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::core::backup {
namespace {

using nlohmann::json;

// The groups of every `settings:changed`, in order.
class ChangedGroups : public ipc::events::EventSink {
  public:
    // Events other than a settings change make std::get_if return null and are dropped, so the
    // list holds nothing but group names.
    void emit(ipc::events::DomainEvent event) override {
        if (const auto* changed = std::get_if<ipc::events::DomainSettingsChanged>(&event)) {
            const std::lock_guard lock(mutex_);
            groups_.emplace_back(domain::wire::wire_name(changed->group));
        }
    }
    // std::exchange empties the list while handing it over, so each take reports what came since
    // the one before. Tests that apply twice rely on this to see the second apply on its own.
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(groups_, {});
    }

  private:
    // Guards groups_, so that take may run while another thread is in emit.
    std::mutex mutex_;
    std::vector<std::string> groups_;
};

// Each test gets its own folder, database and service. The settings rows and the service's
// snapshot start from the same values, so that a difference seen later comes from the test.
class ApplyBackupSettings : public ::testing::Test {
  protected:
    // A failed open throws because gtest's ASSERT macros return from the function they stand in
    // and cannot be used in a constructor.
    ApplyBackupSettings() {
        auto opened = store::open_store(folder_.path() / "library.db");
        if (!opened) {
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        domain::Settings initial;
        initial.library.path = "/home/me/Music";
        // Every group gets a row before the service exists. stored_rows therefore has a full set
        // to compare, and a group that must not be applied shows as an unchanged row, not as a
        // missing one.
        for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
            EXPECT_TRUE(
                persist_settings_group(store_, initial, static_cast<domain::SettingsGroup>(i))
                    .has_value());
        }
        service_ = std::make_shared<SettingsService>(store_, initial, events_);
    }
    // The destructor body runs before the members are destroyed, so the pools are closed while
    // folder_ and the database in it still exist.
    ~ApplyBackupSettings() override { store::close_store_pools(store_); }

    // The group's stored wire value in `settings`.
    static json group_of(const domain::Settings& settings, domain::SettingsGroup group) {
        return json::parse(*settings_group_to_json(settings, group));
    }
    // Wraps the groups in an otherwise default document and returns the count alone. A test that
    // also needs the turn calls apply_backup_settings itself.
    std::uint64_t apply(const store::backup::BackupSettings& groups) {
        store::backup::BackupDoc doc;
        doc.settings = groups;
        return apply_backup_settings(*service_, doc).applied;
    }
    // Reads the database file and not the service, so it shows what was really saved. The sort
    // makes two results comparable whatever the row order. updated_at is not selected: a row
    // rewritten with equal JSON would look the same here, which is why the tests check the events
    // as well.
    std::vector<std::string> stored_rows() {
        zuno::testing::SqlFile sql(folder_.path() / "library.db");
        return sql.rows("SELECT \"group\" || json FROM settings ORDER BY 1");
    }
    // The snapshot is parked in snapshot_ so that the returned reference outlives the call. The
    // next call replaces it, so a test that compares with an earlier state has to copy the
    // settings, not keep the reference.
    const domain::Settings& now() { return *(snapshot_ = service_->snapshot()); }

    // Declared first and so destroyed last, after the store and the service that use the database
    // in it.
    zuno::testing::TempFolder folder_;
    store::Store store_;
    std::shared_ptr<ChangedGroups> events_ = std::make_shared<ChangedGroups>();
    std::shared_ptr<SettingsService> service_;
    std::shared_ptr<const domain::Settings> snapshot_;
};

// online is a real group with a well-formed value that differs from the current one, so only the
// choice of groups can keep it out. Count, snapshot, rows and events must all show nothing.
TEST_F(ApplyBackupSettings, OnlyTheOnlineGroupAppliesNothing) {
    domain::Settings online_on;
    online_on.online.enabled = true;
    online_on.online.lyrics = true;
    const auto rows = stored_rows();
    EXPECT_EQ(apply({{"online", group_of(online_on, domain::SettingsGroup::Online)}}), 0u);
    EXPECT_FALSE(now().online.enabled);
    EXPECT_EQ(stored_rows(), rows);
    EXPECT_TRUE(events_->take().empty());
}

TEST_F(ApplyBackupSettings, EightChangedGroupsCountEightOnceAndTheSameAgainCountsNothing) {
    // One value or more is moved off its default in each group except online, so each of the eight
    // has something to save.
    domain::Settings changed;
    changed.general.close_to_tray = true;
    changed.playback.fade_duration_ms = 4000;
    changed.audio.eq_enabled = true;
    changed.library.cover_cache_mb = 800;
    changed.library.path = "/elsewhere";
    changed.appearance.show_ratings = true;
    changed.layout.sidebar_width = 300;
    changed.lyrics.index_for_search = true;
    changed.advanced.log_level = domain::LogLevel::Debug;
    store::backup::BackupSettings groups;
    // Written in another order than the group order, with keys that are no group.
    for (auto group : {domain::SettingsGroup::Advanced, domain::SettingsGroup::Lyrics,
                       domain::SettingsGroup::Layout, domain::SettingsGroup::Appearance,
                       domain::SettingsGroup::Library, domain::SettingsGroup::Audio,
                       domain::SettingsGroup::Playback, domain::SettingsGroup::General}) {
        groups[std::string(domain::wire::wire_name(group))] = group_of(changed, group);
    }
    // Group names match by exact case. If this key were taken for playback, the fade could end at
    // 9000 and not at the 4000 checked below.
    groups["Playback"] = json{{"fadeDurationMs", 9000}};
    groups["volume"] = json{{"level", 1}};

    // Ten keys go in and eight count. The events come in the group order, general first and
    // advanced last, although the groups were listed the other way round.
    EXPECT_EQ(apply(groups), 8u);
    EXPECT_EQ(events_->take(),
              (std::vector<std::string>{"general", "playback", "audio", "library", "appearance",
                                        "layout", "lyrics", "advanced"}));
    EXPECT_TRUE(now().general.close_to_tray);
    EXPECT_EQ(now().playback.fade_duration_ms, 4000u);
    EXPECT_EQ(now().library.cover_cache_mb, 800u);
    EXPECT_EQ(now().library.path, "/home/me/Music") << "the folder is this installation's";
    EXPECT_EQ(now().layout.sidebar_width, 300);
    EXPECT_EQ(now().advanced.log_level, domain::LogLevel::Debug);

    const auto rows = stored_rows();
    // The library group still names /elsewhere while the service holds /home/me/Music. It can
    // count as unchanged only because the folder plays no part in the comparison.
    EXPECT_EQ(apply(groups), 0u);
    EXPECT_TRUE(events_->take().empty());
    EXPECT_EQ(stored_rows(), rows);
}

TEST_F(ApplyBackupSettings, TheLastCountedSaveGivesItsApplyTurn) {
    domain::Settings changed;
    changed.layout.sidebar_width = 320;
    store::backup::BackupDoc doc;
    doc.settings["layout"] = group_of(changed, domain::SettingsGroup::Layout);
    // These are the defaults the service already holds, so general is a no-op and layout is the
    // one counted save.
    doc.settings["general"] = group_of(domain::Settings{}, domain::SettingsGroup::General);
    auto applied = apply_backup_settings(*service_, doc);
    EXPECT_EQ(applied.applied, 1u);
    EXPECT_GT(applied.last_turn.number(), 0u) << "the layout save's turn, not the general no-op's";
    // With nothing left to change no save is counted and the turn keeps the number 0. That is why
    // a number above 0 in the first result proves a save.
    auto none = apply_backup_settings(*service_, doc);
    EXPECT_EQ(none.applied, 0u);
    EXPECT_EQ(none.last_turn.number(), 0u);
}

TEST_F(ApplyBackupSettings, TheLibraryGroupKeepsTheFolderAndTakesDefaultsForMissingKeys) {
    struct Case {
        const char* why;
        // nullopt stands for an installation with no library folder chosen; a backup must not
        // supply one.
        std::optional<std::string> current_folder;
        json library;
        std::uint64_t applied;
    };
    const Case cases[] = {
        {"an empty object resets the four keys", "/home/me/Music", json::object(), 1},
        {"another folder is ignored", "/home/me/Music",
         json{{"path", "/etc"}, {"coverCacheMb", 700}}, 1},
        {"another folder with none set stays unset", std::nullopt,
         json{{"path", "/etc"}, {"coverCacheMb", 700}}, 1},
        {"a folder of the wrong kind makes the group unusable", "/home/me/Music",
         json{{"path", 5}, {"coverCacheMb", 700}}, 0},
    };
    for (const auto& c : cases) {
        auto start = *service_->snapshot();
        start.library.path = c.current_folder;
        // These four values are off their defaults, so a key missing from the backup visibly falls
        // back, and every usable case differs from the start and counts as 1.
        start.library.cover_cache_mb = 999;
        start.library.artist_separators = {"+"};
        start.library.ledger_snapshots_keep = 3;
        start.library.auto_backup_history = false;
        service_->replace(start);
        EXPECT_EQ(apply({{"library", c.library}}), c.applied) << c.why;
        const auto& library = now().library;
        // Checked before the branch below because the folder must survive an unusable group as
        // well.
        EXPECT_EQ(library.path, c.current_folder) << c.why;
        // An unusable group leaves the old 999 in place, so the checks against the defaults
        // further down do not hold for it.
        if (c.applied == 0) {
            EXPECT_EQ(library.cover_cache_mb, 999u) << c.why;
            continue;
        }
        const auto defaults = domain::library_settings_default();
        // The empty object expects the default of 500, the other usable cases their own 700.
        EXPECT_EQ(library.cover_cache_mb, c.library.value("coverCacheMb", 500u)) << c.why;
        EXPECT_EQ(library.artist_separators, defaults.artist_separators) << c.why;
        EXPECT_EQ(library.ledger_snapshots_keep, defaults.ledger_snapshots_keep) << c.why;
        EXPECT_EQ(library.auto_backup_history, defaults.auto_backup_history) << c.why;
    }
}

TEST_F(ApplyBackupSettings, UnusableAndRefusedGroupsAreLoggedAndTheLaterGroupsStillApply) {
    zuno::testing::ScopedRecordingSink log;
    domain::Settings changed;
    changed.advanced.log_level = domain::LogLevel::Trace;
    auto playback = group_of(domain::Settings{}, domain::SettingsGroup::Playback);
    // The right type but a value the service will not save, so playback is refused with an error,
    // whereas general below fails earlier, while it is being read.
    playback["fadeDurationMs"] = 60'000;
    auto general = group_of(domain::Settings{}, domain::SettingsGroup::General);
    general["closeToTray"] = "yes";
    // A valid change beside the broken closeToTray. It must not get through alone.
    general["startMinimized"] = true;
    // A copy, since later calls of now replace the snapshot.
    const auto before = now();
    EXPECT_EQ(apply({{"general", general},
                     {"playback", playback},
                     {"audio", "loud"},
                     {"layout", nullptr},
                     {"lyrics", 5},
                     {"advanced", group_of(changed, domain::SettingsGroup::Advanced)}}),
              1u);
    EXPECT_EQ(events_->take(), std::vector<std::string>{"advanced"});
    EXPECT_EQ(now().advanced.log_level, domain::LogLevel::Trace);
    EXPECT_EQ(now().general, before.general) << "a group is taken whole or not at all";
    EXPECT_EQ(now().playback, before.playback);

    std::vector<std::string> seen;
    for (const auto& record : log->records()) {
        // Other parts of the program may log during the apply; only records under the backup
        // target are counted.
        if (record.target != kBackupLogTarget) {
            continue;
        }
        EXPECT_EQ(record.level, domain::log::Level::Warn);
        std::string line = record.message;
        for (const auto& field : record.fields) {
            // std::get throws if a field holds something other than text, so this also requires
            // the group and error fields to be strings.
            line += " " + field.name + "=" + std::get<std::string>(field.value);
        }
        seen.push_back(line);
    }
    // One line each for general, playback, audio, layout and lyrics. The assertion is fatal
    // because the lines below index up to seen[4].
    ASSERT_EQ(seen.size(), 5u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], "A settings group in the backup is unusable group=general");
    EXPECT_TRUE(
        seen[1].starts_with("A settings group in the backup was refused group=playback "
                            "error="))
        << seen[1];
    // The error's wording is left open as long as it names the fade.
    EXPECT_NE(seen[1].find("fade"), std::string::npos) << seen[1];
    EXPECT_EQ(seen[2], "A settings group in the backup is unusable group=audio");
    EXPECT_EQ(seen[3], "A settings group in the backup is unusable group=layout");
    EXPECT_EQ(seen[4], "A settings group in the backup is unusable group=lyrics");
}

TEST_F(ApplyBackupSettings, ArrayFormsAndUnknownKeysReadLikeTheObjectForm) {
    const auto lyrics_default = group_of(domain::Settings{}, domain::SettingsGroup::Lyrics);
    struct Case {
        const char* why;
        json lyrics;
        std::uint64_t applied;
    };
    const Case cases[] = {
        {"an unknown key is skipped", json{{"indexForSearch", true}, {"fromTheFuture", 1}}, 1},
        {"the array form in field order", json::array({250, "large", "center", true}), 1},
        {"missing trailing values take their defaults", json::array({250}), 1},
        {"one value too many", json::array({250, "large", "center", true, 1}), 0},
    };
    for (const auto& c : cases) {
        auto start = *service_->snapshot();
        start.lyrics = domain::LyricsSettings{};
        // An offset off the default makes the start differ from every usable case, so a group that
        // is read counts as 1 even where its other values are defaults.
        start.lyrics.global_offset_ms = -40;
        service_->replace(start);
        // The array cases assume four fields: four values fill them and five are one too many. If
        // lyrics gains a field this stops the test before the cases mislead.
        ASSERT_EQ(lyrics_default.size(), 4u);
        EXPECT_EQ(apply({{"lyrics", c.lyrics}}), c.applied) << c.why;
    }
}

}  // namespace
}  // namespace zuno::core::backup
