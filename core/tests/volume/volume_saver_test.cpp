// The saved volume against a real library.db: its stored text, reading it back at start-up,
// and the pending value the saver writes.
#include <gtest/gtest.h>

#include <cmath>

#include "helpers/temp_folder.hpp"
#include "zuno/core/volume/volume_saver.hpp"
#include "zuno/store/settings_rows.hpp"
#include "zuno/testing/recording_sink.hpp"

namespace zuno::core::volume {
namespace {

using zuno::audio::EngineCommand;

// An engine handle whose commands the test reads back.
struct CommandLog {
    // The sending half goes into the engine handle and the receiving half stays here, so whatever
    // is sent through the handle waits in the channel until the test reads it.
    CommandLog() {
        auto [tx, rx] = zuno::audio::make_channel<EngineCommand>();
        engine.commands = std::move(tx);
        received = std::move(rx);
    }
    // Empties the channel without blocking: try_recv gives nothing once the queue is empty, which
    // ends the loop. Commands of other kinds are taken out and dropped, so a second call reports
    // just what was sent after the first.
    std::vector<double> volumes_sent() {
        std::vector<double> out;
        while (auto command = received.try_recv()) {
            if (auto* set = std::get_if<zuno::audio::engine_commands::SetVolume>(&*command)) {
                out.push_back(set->volume);
            }
        }
        return out;
    }
    zuno::audio::EngineHandle engine;
    zuno::audio::Receiver<EngineCommand> received;
};

class VolumeStore : public ::testing::Test {
  protected:
    VolumeStore() {
        auto opened = store::open_store(folder / "library.db");
        EXPECT_TRUE(opened.has_value());
        db = opened->store;
    }
    // The body runs before the members are destroyed, so the database is closed while its folder
    // still exists. A test may have closed the pools already; this then closes them a second time.
    ~VolumeStore() override { store::close_store_pools(db); }

    // Writes the row past the saver, so a test can plant text the saver would not produce. A
    // failed ASSERT leaves this helper but not the calling test.
    void put_row(const std::string& text) {
        const store::SettingsUpsert upsert{"volume", text};
        ASSERT_TRUE(store::write_settings_row(db, std::span(&upsert, 1), {}).has_value());
    }
    // The star unwraps the result of the read itself; the optional that remains is empty when
    // there is no volume row.
    std::optional<std::string> stored_row() { return *store::read_settings_row(db, "volume"); }

    testing::TempFolder folder;
    store::Store db;
};

TEST(VolumeText, FourDecimals) {
    EXPECT_EQ(volume_text(0.75), "0.7500");
    EXPECT_EQ(volume_text(1.0), "1.0000");
    EXPECT_EQ(volume_text(0.0), "0.0000");
    EXPECT_EQ(volume_text(0.33333), "0.3333");
}

TEST(ParseSavedVolume, OnlyFiniteNumbersFromZeroToOne) {
    struct Row {
        const char* text;
        std::optional<double> volume;
        const char* why;
    };
    const Row rows[] = {
        {"0.7500", 0.75, "what the saver writes"},
        {" 0.5\n", 0.5, "white space around it is trimmed"},
        {"\u00a00.25\u3000", 0.25, "Unicode white space too"},
        {"+0.25", 0.25, "an explicit sign"},
        {"1", 1.0, "the upper bound itself"},
        {"0", 0.0, "the lower bound itself"},
        {"5e-1", 0.5, "an exponent"},
        {"1.0001", std::nullopt, "just above 1"},
        {"-0.1", std::nullopt, "below 0"},
        {"nan", std::nullopt, "not a number"},
        {"inf", std::nullopt, "not finite"},
        {"loud", std::nullopt, "not a number at all"},
        {"0.5x", std::nullopt, "trailing text"},
        {"++0.5", std::nullopt, "two signs"},
        {"", std::nullopt, "empty"},
        {"0x0.8", std::nullopt, "hexadecimal is not decimal"},
        {".5", std::nullopt, "no digit before the point"},
        {"5.", std::nullopt, "no digit after the point"},
        {"5e", std::nullopt, "an exponent without digits"},
        {"1e-1", 0.1, "a negative exponent"},
        {"0.5E+0", 0.5, "an upper-case exponent with a sign"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Compares optionals of double exactly, with no tolerance: 5e-1 must give the same double
        // as the literal 0.5, and a refused text must give an empty optional, not 0.
        EXPECT_EQ(parse_saved_volume(row.text), row.volume);
    }
}

TEST_F(VolumeStore, RestoreSendsAStoredVolumeAndIgnoresAnythingElse) {
    struct Row {
        const char* why;
        std::optional<std::string> stored;
        std::vector<double> sent;
        bool warned;
    };
    // The rows share one database, so the case without a row has to come first: put_row replaces
    // the text, but nothing here deletes it.
    const Row rows[] = {
        {"no row: the engine keeps its own", std::nullopt, {}, false},
        {"a stored volume", "0.6000", {0.6}, false},
        {"out of range", "2.0000", {}, true},
        {"not a number", "\"loud\"", {}, true},
        {"a point without a digit before it", ".5", {}, true},
        {"a point without a digit after it", "5.", {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.stored) {
            put_row(*row.stored);
        }
        testing::ScopedRecordingSink sink;
        CommandLog engine;
        auto saver = restore_saved_volume(db, engine.engine);
        ASSERT_NE(saver, nullptr);
        EXPECT_EQ(engine.volumes_sent(), row.sent);
        EXPECT_EQ(sink->has_message("The saved volume is not a volume; ignoring it"), row.warned);
        EXPECT_EQ(saver->take_pending(), std::nullopt) << "the restored value is not pending";
        EXPECT_EQ(stored_row(), row.stored) << "restoring writes nothing";
    }
}

TEST_F(VolumeStore, SaveWritesOnlyWhatIsPending) {
    VolumeSaver saver(db);
    saver.record_change(0.4);
    saver.record_change(0.5);  // the newer value replaces the older
    save_volume(saver);
    EXPECT_EQ(stored_row(), "0.5000");

    // A value that differs from the last saved 0.5 makes an unwanted write visible: it would turn
    // the row back to 0.5000.
    put_row("0.9000");
    save_volume(saver);  // nothing pending: no write
    EXPECT_EQ(stored_row(), "0.9000");

    saver.record_change(0.25);
    flush_volume_on_exit(saver);
    EXPECT_TRUE(saver.stop().load());
    EXPECT_EQ(stored_row(), "0.2500");
}

TEST_F(VolumeStore, AFailedWriteKeepsTheValuePendingButANewerOneWins) {
    VolumeSaver saver(db);
    saver.record_change(0.4);
    store::close_store_pools(db);
    testing::ScopedRecordingSink sink;
    save_volume(saver);
    EXPECT_TRUE(sink->has_message("Saving the volume failed"));
    // The failed save leaves 0.4 pending; taking it here empties the saver, so the next step
    // starts with nothing pending.
    EXPECT_EQ(saver.take_pending(), 0.4);

    saver.record_change(0.6);
    // Plays a late failure: 0.4 comes back after 0.6 was recorded, and the older value has to give
    // way.
    saver.put_back(0.4);
    EXPECT_EQ(saver.take_pending(), 0.6);

    // A store that cannot be read at start still gives a saver, and sends nothing.
    CommandLog engine;
    EXPECT_NE(restore_saved_volume(db, engine.engine), nullptr);
    EXPECT_TRUE(sink->has_message("The saved volume could not be read"));
    EXPECT_TRUE(engine.volumes_sent().empty());
}

}  // namespace
}  // namespace zuno::core::volume
