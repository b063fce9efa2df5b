// Library radio over a real library with artists, albums, genres, years and plays: start_radio
// as the page calls it, and the extension when the queue has run out, with a scripted choice
// where a row needs to act during the choice. Each row with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "playback/queue_commands_fixture.hpp"
#include "zuno/core/commands/queue/radio_commands.hpp"
#include "zuno/core/playback/steps/library_radio_extend.hpp"
#include "zuno/core/queue/radio.hpp"
#include "zuno/testing/repeated_text.hpp"

namespace zuno::core::playback {
namespace {

using nlohmann::json;
using Tracks = std::vector<std::int64_t>;

// Fills the library with playable tracks, then either sends start_radio through the command router
// or calls library_radio_extend directly. The outcome is read from the queue model, the commands
// recorded by the engine link and the published queue events. Both paths can take their choice as
// a callable, so a test can answer with fixed tracks, inspect the request, or change the queue and
// engine in mid-run. `rock` is filled by add_library in insertion order, indices 0 to 7 from the
// first album and 8 to 15 from the second, so tests that index into it call add_library first.
class LibraryRadio : public testing::QueueCommandsFixture {
  protected:
    LibraryRadio() { radio::register_radio_commands(host_.router()); }

    // A track of the genre and year with a file of its own and a play.
    std::int64_t add_rock(const std::string& album, const std::string& artist) {
        // The row is added before the file because the file name needs its id: id 12 gets
        // rock12.flac, and the path is then written back to the row.
        const auto id =
            builder_->add(zuno::testing::TrackSpec("t", artist, album, "", 1975, "Rock"));
        const auto file = music() / ("rock" + std::to_string(id) + ".flac");
        sql_->exec("UPDATE tracks SET path = " + zuno::testing::sql_quote(file.string()) +
                   " WHERE id = " + std::to_string(id));
        // Only the four-byte FLAC stream marker is written, so the file exists but holds nothing
        // to decode.
        std::ofstream(file, std::ios::binary) << "fLaC";
        builder_->play(id, 1000 + id);
        return id;
    }
    // Two artists' albums of one genre and decade, every track played once.
    void add_library() {
        // Sixteen tracks in all, so a request for 20 cannot be filled without repeats.
        for (int i = 0; i < 8; ++i) {
            rock.push_back(add_rock("Stones", "Ana"));
        }
        for (int i = 0; i < 8; ++i) {
            rock.push_back(add_rock("Rocks", "Bo"));
        }
    }
    std::vector<std::string> labels() {
        return with_model([](const queue::QueueModel& m) {
            std::vector<std::string> out;
            for (const auto& e : m.entries) {
                // `source` is dereferenced directly, so every entry must carry one when this is
                // called. The labels are copied out, so the result does not refer to the model
                // once with_model has returned.
                out.push_back(e.source->label);
            }
            return out;
        });
    }
    Tracks rock;
};

TEST_F(LibraryRadio, StartRadioFromOneTrackOrAnAlbum) {
    add_library();
    const auto one = call("start_radio", {{"seedTrackIds", {rock[0]}}, {"label", "Ana"}});
    ASSERT_TRUE(one.ok()) << one.outcome.json;
    const auto queued = tracks();
    EXPECT_EQ(queued.front(), rock[0]) << "the seed leads the queue";
    EXPECT_EQ(std::count(queued.begin(), queued.end(), rock[0]), 1) << "and is not chosen again";
    // The ceiling is the seed plus the 20 tracks a radio asks for.
    EXPECT_LE(queued.size(), 21u);
    EXPECT_GT(queued.size(), 1u);
    EXPECT_EQ(labels().front(), "Radio · Ana");
    EXPECT_EQ(one.before_reply.size(), 1u);

    // An album's tracks as seeds: the queue holds only what the choice answered.
    const Tracks album(rock.begin(), rock.begin() + 8);
    const Tracks answer{rock[9], rock[10]};
    // The choice is called directly here so that its request can be checked. With eight seeds none
    // is put in front, so the result equals the scripted answer exactly; the single seed above led
    // its queue.
    auto chosen = radio::choose_radio_queue(
        [&](const store::RadioRequest& request) -> std::expected<Tracks, domain::AppError> {
            EXPECT_TRUE(request.exclude_ids.empty()) << "several seeds: nothing left out";
            EXPECT_EQ(request.count, 20u);
            return answer;
        },
        album, "Stones");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, answer);
    const auto from_album = call("start_radio", {{"seedTrackIds", album}, {"label", "Stones"}});
    ASSERT_TRUE(from_album.ok()) << from_album.outcome.json;
    EXPECT_EQ(labels().front(), "Radio · Stones");
}

TEST_F(LibraryRadio, LabelsAndRefusals) {
    add_library();
    // 100 characters, the astral ones one character each.
    const std::string hundred = zuno::testing::repeated_text("🎵a", 50);
    const auto run = call("start_radio", {{"seedTrackIds", {rock[0]}}, {"label", hundred}});
    ASSERT_TRUE(run.ok()) << run.outcome.json;
    // Fifty pairs are 100 characters but 500 bytes of UTF-8, and the 40 pairs kept are 80
    // characters in 200 bytes. A cut counted in bytes or UTF-16 units would leave a shorter label.
    EXPECT_EQ(labels().front(), "Radio · " + zuno::testing::repeated_text("🎵a", 40))
        << "cut to its first 80 characters";

    set_queue({rock[3]}, 0);
    const auto before = entry_ids();
    struct Case {
        const char* why;
        json args;
        std::string refused;
    };
    // An overlong label has two outcomes: the 100 characters above are cut and accepted, while 501
    // are refused outright and leave the queue as it was.
    const Case cases[] = {
        {"a label of 501 characters",
         {{"seedTrackIds", {rock[0]}}, {"label", std::string(501, 'x')}},
         "IPC_INVALID_ARGUMENT: Invalid argument: radio label is too long"},
        {"a seed below 1",
         {{"seedTrackIds", {0}}, {"label", ""}},
         "IPC_INVALID_ARGUMENT: Invalid argument: track id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto refused = call("start_radio", c.args);
        EXPECT_EQ(refused.code() + ": " + refused.message(), c.refused);
        EXPECT_EQ(entry_ids(), before);
        EXPECT_TRUE(refused.before_reply.empty());
    }
}

TEST_F(LibraryRadio, NothingSimilar) {
    // The seed is the only track in the library and a single seed is not chosen again, so the
    // choice has nothing left to answer.
    const auto alone = add_track(true, "Solo", "Cy");
    set_queue({alone}, 0);
    const auto before = entry_ids();
    const auto run = call("start_radio", {{"seedTrackIds", {alone}}, {"label", "Cy"}});
    EXPECT_EQ(run.code(), "RADIO_NOTHING_SIMILAR");
    EXPECT_EQ(run.message(), "Nothing in the library resembles that");
    EXPECT_EQ(entry_ids(), before) << "the queue unchanged";
    EXPECT_TRUE(run.before_reply.empty());
}

TEST_F(LibraryRadio, TellsACrossfadingEngineTheRepeatMode) {
    add_library();
    engine_plays(std::nullopt, 0, false, true);
    ASSERT_TRUE(call("start_radio", {{"seedTrackIds", {rock[0]}}, {"label", "Ana"}}).ok());
    // The order is part of the check: the mode goes out before the track is loaded.
    EXPECT_EQ(sent_commands(), (std::vector<std::string>{"SetRepeat", "Load"}))
        << "crossfade on, gapless off: the engine joins tracks and must hear the mode";
}

TEST_F(LibraryRadio, TheExtensionAppendsAndPlaysTheFirstPlayableEntry) {
    add_library();
    const auto gone = add_track(false);
    // add_rock titles every track "t", so the last one needs a title of its own for the label to
    // show which track it came from.
    sql_->exec("UPDATE tracks SET title = 'Last one' WHERE id = " + std::to_string(rock[5]));
    set_queue({rock[1], rock[2], rock[3], rock[4], rock[5]}, 4);
    engine_plays(std::nullopt);
    Tracks seen_seeds;
    // These land at indices 5, 6 and 7 behind the five queued tracks. The one without a file at 5
    // is passed over, so rock[8] at 6 becomes current and only it sends a Load.
    const Tracks answer{gone, rock[8], rock[9]};
    playback::queue_steps::library_radio_extend(
        app(), links(), [&](const store::RadioRequest& request) {
            seen_seeds = request.seed_ids;
            return std::expected<Tracks, domain::AppError>(answer);
        });
    EXPECT_EQ(seen_seeds, (Tracks{rock[1], rock[2], rock[3], rock[4], rock[5]}));
    EXPECT_EQ(tracks(),
              (Tracks{rock[1], rock[2], rock[3], rock[4], rock[5], gone, rock[8], rock[9]}));
    EXPECT_EQ(labels().back(), "Radio · Last one") << "labelled with the last track's title";
    EXPECT_EQ(current(), 6u) << "the unplayable first entry is stepped over";
    EXPECT_EQ(sent_commands(), std::vector<std::string>{"Load"});
    EXPECT_EQ(queue_events().size(), 1u);

    // With the real choice: up to 20 tracks.
    set_queue({rock[0]}, 0);
    playback::queue_steps::library_radio_extend(app(), links(),
                                                radio::store_radio_chooser(*context_->catalog));
    EXPECT_GT(tracks().size(), 1u);
    EXPECT_LE(tracks().size(), 21u);
}

TEST_F(LibraryRadio, TheExtensionAppendsNothingWhenTheQueueOrTheEngineMovedMeanwhile) {
    add_library();
    struct Case {
        const char* why;
        std::function<void()> during_choice;
    };
    // The first case raises only the revision and leaves entries and current alone, so a
    // comparison of contents would miss it. The second leaves the queue untouched and changes only
    // the engine.
    const Case cases[] = {
        {"the queue changed during the choice",
         [&] { with_model([](queue::QueueModel& m) { return ++m.revision; }); }},
        {"the engine plays by the time of the insertion", [&] { engine_plays(rock[2]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_queue({rock[0], rock[1]}, 1);
        engine_plays(std::nullopt);
        // Reading the events also removes them, so the check below sees just what this run
        // published.
        queue_events();
        playback::queue_steps::library_radio_extend(
            app(), links(), [&](const store::RadioRequest&) {
                c.during_choice();
                return std::expected<Tracks, domain::AppError>(Tracks{rock[5], rock[6]});
            });
        EXPECT_EQ(tracks(), (Tracks{rock[0], rock[1]}));
        EXPECT_TRUE(queue_events().empty());
        EXPECT_TRUE(sent_commands().empty());
    }
}

}  // namespace
}  // namespace zuno::core::playback
