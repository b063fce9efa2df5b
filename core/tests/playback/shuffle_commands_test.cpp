// Shuffle on and off and the smart shuffles: the order given back when shuffle goes off, the
// queue a draw makes, and the commands over a real library (its own smart-shuffle draw) or an
// injected draw, each row with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "playback/queue_commands_fixture.hpp"
#include "zuno/core/commands/queue/shuffle_commands.hpp"
#include "zuno/core/queue/shuffle_order.hpp"

namespace zuno::core::playback {
namespace {

using nlohmann::json;
using Tracks = std::vector<std::int64_t>;

// Letters stand for entries: "abcdef" remembered in that order, the queue in the order given,
// any letter not remembered made fresh as if added while shuffle was on; `current` (a letter or
// 0 for none) and the flagged letters as given.
struct LetterQueue {
    queue::QueueModel model;
    std::map<char, domain::EntryId> ids;

    LetterQueue(const std::string& remembered, const std::string& shuffled, char current,
                const std::string& flagged) {
        auto source = std::make_shared<const domain::PlaySource>();
        std::map<char, queue::QueueEntry> made;
        // Remembered letters come first, then the queued ones, and each is made once. One entry
        // serves both lists, so the id remembered for 'c' is the id of the 'c' in the queue. A
        // letter found only in the queue gets an id that the remembered order does not know.
        for (const char letter : remembered + shuffled) {
            if (!made.contains(letter)) {
                // The character code doubles as the track id, 'a' being 97 in ASCII, so letters()
                // can turn the queue back into text.
                const std::int64_t track = letter;
                made.emplace(letter,
                             queue::make_queue_entries(std::span(&track, 1), source, false)[0]);
            }
        }
        // Present even when no letter is remembered. The test resets it for that case, which makes
        // it a queue with no order instead of an empty one.
        model.original_order.emplace();
        for (const char letter : remembered) {
            model.original_order->push_back(made.at(letter).entry_id);
        }
        for (std::size_t i = 0; i < shuffled.size(); ++i) {
            // A copy, so the play-next flag lands on the queued entry and not on the one kept in
            // the map.
            auto entry = made.at(shuffled[i]);
            entry.next_up = flagged.find(shuffled[i]) != std::string::npos;
            // No queued letter equals '0', so that value leaves the model without a current entry.
            // current_letter() answers '0' in turn, and the test can compare the two directly.
            if (shuffled[i] == current) {
                model.current = i;
            }
            model.entries.push_back(entry);
        }
        model.is_shuffle = true;
    }
    std::string letters() const {
        std::string out;
        for (const auto& entry : model.entries) {
            out.push_back(static_cast<char>(entry.track_id));
        }
        return out;
    }
    char current_letter() const {
        return model.current ? static_cast<char>(model.entries[*model.current].track_id) : '0';
    }
};

TEST(RestoreUnshuffledOrder, GivesBackTheRememberedOrder) {
    struct Case {
        const char* why;
        std::string shuffled;
        std::string remembered;
        char current;
        std::string flagged;
        std::string restored;
    };
    // In the second case 'f' is the play-next block: the remembered order without it is "abcde",
    // and putting it behind the current 'c' gives "abcfde". In the third, the new 'n' stood right
    // after 'e' in the shuffled queue and keeps that neighbour, which gives "abcdenf".
    const Case cases[] = {
        {"the block goes back right behind the current entry", "cdeafb", "abcdef", 'c', "d",
         "abcdef"},
        {"the block stays behind the current entry wherever it was remembered", "cfeadb", "abcdef",
         'c', "f", "abcfde"},
        {"an entry added after e stays after e", "cdenafb", "abcdef", 'c', "d", "abcdenf"},
        {"one added before every remembered entry goes behind the first remembered", "mcab", "abc",
         '0', "", "ambc"},
        {"at the front when the first remembered entry has left", "mcb", "abc", '0', "", "mbc"},
        {"several added entries keep their order", "cxyab", "abc", 'c', "", "abcxy"},
        {"nothing remembered: the order stays", "cab", "", 'c', "", "cab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        LetterQueue q(c.remembered, c.shuffled, c.current, c.flagged);
        if (c.remembered.empty()) {
            q.model.original_order.reset();
        }
        // A rise of exactly one is expected in the case with nothing remembered too, where the
        // order stays but shuffle still goes off.
        const auto revision = q.model.revision;
        queue::restore_unshuffled_order(q.model);
        EXPECT_EQ(q.letters(), c.restored);
        // The current index must follow its entry: in the first case 'c' moves from index 0 to
        // index 2.
        EXPECT_EQ(q.current_letter(), c.current);
        EXPECT_FALSE(q.model.is_shuffle);
        EXPECT_FALSE(q.model.original_order) << "forgotten once used";
        EXPECT_EQ(q.model.revision, revision + 1);
    }
}

// A draw that answers what it is given and can act on the queue while it draws.
class ScriptedShuffleSource final : public store::SmartShuffleSource {
  public:
    // Takes no notice of the mode and returns one track per id, with nothing but the id filled in.
    // The hook runs inside the draw, which is when another change to the queue could slip in.
    std::expected<std::vector<domain::Track>, domain::AppError> smart_shuffle_tracks(
        domain::ShuffleMode) override {
        // Counted before the hook runs, so the hook sees 1 for the first draw.
        ++calls;
        if (during) {
            during(calls);
        }
        std::vector<domain::Track> out;
        for (const auto id : ids) {
            domain::Track track;
            track.id = id;
            out.push_back(track);
        }
        return out;
    }
    Tracks ids;
    // May stay empty; the draw then leaves the queue alone.
    std::function<void(int)> during;
    int calls = 0;
};

class ShuffleCommands : public testing::QueueCommandsFixture {
  protected:
    // Puts the shuffle commands on the host's router, which lets the tests send them by name
    // through call().
    ShuffleCommands() { ipc::register_shuffle_commands(host_.router()); }

    // Returns the kind in its JSON form, so the expected text carries its own quotes. The queue
    // must not be empty, since the first entry is read.
    std::string source_kind() {
        return with_model([](const queue::QueueModel& m) {
            return std::string(domain::wire::write_json(m.entries.front().source->kind));
        });
    }
    bool is_shuffle() {
        return with_model([](const queue::QueueModel& m) { return m.is_shuffle; });
    }
    static std::int64_t now_ms() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

TEST_F(ShuffleCommands, StandardOnAnEmptyQueueFillsItFromTheLibrary) {
    const auto refused = call("toggle_shuffle");
    EXPECT_EQ(refused.code(), "QUEUE_INSUFFICIENT_TRACKS") << "an empty library";
    EXPECT_EQ(refused.message(), "Not enough tracks available for this shuffle");
    // before_reply carries the queue events sent ahead of the answer, so a refusal must leave it
    // empty.
    EXPECT_TRUE(refused.before_reply.empty());
    EXPECT_FALSE(is_shuffle());

    auto ids = add_tracks(6);
    const auto run = call("toggle_shuffle");
    ASSERT_TRUE(run.ok()) << run.outcome.json;
    // The drawn order is random, so it is sorted before the comparison. This relies on add_tracks
    // returning its ids in ascending order.
    auto queued = tracks();
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, ids) << "every track of the library";
    EXPECT_TRUE(is_shuffle());
    EXPECT_EQ(current(), 0u);
    EXPECT_EQ(sent_commands(), std::vector<std::string>{"Load"}) << "the first one starts";
    EXPECT_EQ(source_kind(), "\"shuffle\"");
    ASSERT_EQ(run.before_reply.size(), 1u);
}

TEST_F(ShuffleCommands, OneEntryOnAndOffIsTheSameQueue) {
    const auto ids = add_tracks(1);
    set_queue(ids, 0);
    // Entry ids are compared instead of track ids, so a queue rebuilt from the same track would
    // not pass.
    const auto before = entry_ids();
    ASSERT_TRUE(call("toggle_shuffle").ok());
    EXPECT_TRUE(is_shuffle());
    EXPECT_EQ(entry_ids(), before);
    ASSERT_TRUE(call("toggle_shuffle").ok());
    EXPECT_FALSE(is_shuffle());
    EXPECT_EQ(entry_ids(), before);
    EXPECT_TRUE(sent_commands().empty()) << "playback is not touched";
}

TEST_F(ShuffleCommands, SmartModesOnTheQueue) {
    const auto ids = add_tracks(5);
    struct Case {
        const char* why;
        domain::ShuffleMode mode;
        int current;  // -1: an empty queue
        std::string code;
    };
    using M = domain::ShuffleMode;
    // The library has five tracks but no counted play, so a favorites draw finds nothing. With a
    // queue in place the toggle falls back to reordering it; with an empty one there is nothing to
    // reorder and the command is refused.
    const Case cases[] = {
        {"favorites with no plays and a current entry: the standard shuffle", M::Favorites, 0, ""},
        {"favorites with no plays on an empty queue: refused", M::Favorites, -1,
         "QUEUE_INSUFFICIENT_TRACKS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_queue(c.current < 0 ? Tracks{} : ids, c.current, [&](queue::QueueModel& m) {
            // The first row leaves shuffle on, and a further toggle would turn it off. Clearing
            // the flag and the remembered order lets every row start from an unshuffled queue.
            m.is_shuffle = false;
            m.original_order.reset();
            m.shuffle_mode = c.mode;
        });
        const auto before = entry_ids();
        const auto run = call("toggle_shuffle");
        EXPECT_EQ(run.code(), c.code);
        if (c.code.empty()) {
            EXPECT_TRUE(is_shuffle());
            auto after = entry_ids();
            EXPECT_EQ(after.front(), before.front()) << "the current entry first";
            EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), before.begin()))
                << "the same entries, reordered";
        } else {
            EXPECT_FALSE(is_shuffle());
            EXPECT_TRUE(run.before_reply.empty());
        }
    }

    // Dust off keeps the current entry playing first and drops the draw's copies of its track;
    // turning shuffle off leaves that order.
    set_queue({ids[2], ids[0]}, 0, [](queue::QueueModel& m) {
        m.is_shuffle = false;
        m.original_order.reset();
        m.shuffle_mode = M::DustOff;
    });
    // The entry id shows that the playing entry itself stays in front and was not swapped for a
    // new entry of the same track.
    const auto kept = entry_ids().front();
    ASSERT_TRUE(call("toggle_shuffle").ok());
    const auto drawn = tracks();
    EXPECT_EQ(entry_ids().front(), kept);
    EXPECT_EQ(current(), 0u);
    // Five in all: the current entry plus the four other tracks of the library.
    EXPECT_EQ(drawn.size(), ids.size());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), ids[2]), 1);
    EXPECT_TRUE(sent_commands().empty()) << "the current entry goes on playing";
    ASSERT_TRUE(call("toggle_shuffle").ok());
    EXPECT_EQ(tracks(), drawn);
}

TEST_F(ShuffleCommands, PlaySmartShuffle) {
    const auto ids = add_tracks(4);
    // One play a second ago serves both halves of the test: it is too recent for the time machine
    // and enough for the favorites.
    builder_->play(ids[0], now_ms() - 1000);
    const auto nothing = call("play_smart_shuffle", {{"mode", "time_machine"}});
    EXPECT_EQ(nothing.code(), "QUEUE_INSUFFICIENT_TRACKS");
    EXPECT_EQ(nothing.message(), "No music found for this shuffle. History might be empty")
        << "nothing played more than 183 days ago";
    EXPECT_TRUE(nothing.before_reply.empty());

    // Shuffle is switched on first, so the false in the event below shows a change made by the
    // command.
    with_model([](queue::QueueModel& m) {
        m.is_shuffle = true;
        return 0;
    });
    const auto run = call("play_smart_shuffle", {{"mode", "favorites"}});
    ASSERT_TRUE(run.ok()) << run.outcome.json;
    EXPECT_EQ(tracks(), Tracks{ids[0]}) << "the one track with a counted play";
    ASSERT_EQ(run.before_reply.size(), 1u);
    const auto& state = run.before_reply[0];
    EXPECT_EQ(state["isShuffle"], false);
    EXPECT_EQ(state["currentIndex"], 0);
    EXPECT_EQ(state["source"], (json{{"kind", "shuffle"}, {"id", nullptr}, {"label", ""}}));
    EXPECT_EQ(sent_commands(), std::vector<std::string>{"Load"});
}

TEST_F(ShuffleCommands, ADrawDuringWhichTheRevisionMovesIsDrawnAgain) {
    set_queue({}, -1);
    ScriptedShuffleSource source;
    source.ids = {7, 8, 9};
    // Raises the revision during the first draw alone. The second draw then finds it unmoved and
    // its result is kept.
    source.during = [&](int call_number) {
        if (call_number == 1) {
            with_model([](queue::QueueModel& m) { return ++m.revision; });
        }
    };
    const auto run = ipc::toggle_shuffle(app(), links(), source);
    EXPECT_EQ(run.draws, 2u);
    EXPECT_EQ(source.calls, 2);
    // Three tracks and not six, because the result of the outdated draw is thrown away.
    EXPECT_EQ(tracks().size(), 3u);
    EXPECT_TRUE(is_shuffle());

    // The hook acts when the count is 1. Without this reset the next draw would be number 3, the
    // revision would stay put and one draw would be enough.
    source.calls = 0;
    const auto smart =
        ipc::play_smart_shuffle(app(), links(), source, domain::ShuffleMode::Standard);
    EXPECT_EQ(smart.draws, 2u) << "the smart shuffle's check as well";
}

}  // namespace
}  // namespace zuno::core::playback
