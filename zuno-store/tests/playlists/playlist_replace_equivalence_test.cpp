// Replacing a playlist's entries by a list of tracks against the reference (every entry deleted,
// then the tracks appended), on a real library.db. Each case runs both from the same state, each
// in a transaction that is then rolled back: every playlist's entries (playlist, track, position
// and stamp, in playlist order) must be the same, and an item id that stays must still name the
// same track. The cases are a table of stored and wanted lists and 200 more drawn from a fixed
// seed; a replacement that changes nothing writes nothing, and a failure halfway leaves the
// store as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "playlists/playlist_library.hpp"
#include "zuno/store/playlist_items.hpp"
#include "zuno/store/smart_playlist_writes.hpp"

namespace zuno::store {
namespace {

using Ids = std::vector<std::int64_t>;
using StoredItem = std::tuple<std::int64_t, std::int64_t, double, std::int64_t>;
using ReplaceItems = std::expected<void, StoreError> (*)(PlaylistTransaction&, std::int64_t,
                                                         std::span<const std::int64_t>,
                                                         std::int64_t);

// The replacement as the store first made it.
std::expected<void, StoreError> plain_replace_items(PlaylistTransaction& t, std::int64_t playlist,
                                                    std::span<const std::int64_t> ids,
                                                    std::int64_t now_ms) {
    if (auto cleared = clear_playlist_items(t, playlist); !cleared)
        return cleared;
    if (ids.empty())
        return {};
    auto added =
        add_playlist_items(t, playlist, ids, std::nullopt, domain::OnDuplicateDto::Add, now_ms);
    if (!added)
        return std::unexpected(added.error());
    return {};
}

struct ReplaceOutcome {
    std::string error;
    std::vector<StoredItem> entries;  // every playlist's, by playlist, position and id
    std::map<std::int64_t, std::int64_t> track_of_item;
    bool operator==(const ReplaceOutcome& o) const {
        return error == o.error && entries == o.entries;
    }
};

std::ostream& operator<<(std::ostream& out, const ReplaceOutcome& o) {
    return out << (o.error.empty() ? "" : "failed " + o.error + ", ") << o.entries.size()
               << " entries";
}

std::map<std::int64_t, std::int64_t> item_tracks_now(PlaylistTransaction& t) {
    std::map<std::int64_t, std::int64_t> out;
    auto rows = sqlite::collect_rows(t, "SELECT id, track_id FROM playlist_items",
                                     sqlite::columns<std::int64_t, std::int64_t>());
    EXPECT_TRUE(rows);
    if (rows)
        for (const auto& [item, track] : *rows)
            out[item] = track;
    return out;
}

ReplaceOutcome replaced_and_rolled_back(testing::PlaylistLibrary& lib, ReplaceItems replace,
                                        std::int64_t playlist, const Ids& ids,
                                        std::int64_t now_ms) {
    ReplaceOutcome out;
    auto done = in_playlist_transaction_if(
        lib.store(), [&](PlaylistTransaction& t) -> std::expected<bool, StoreError> {
            if (auto replaced = replace(t, playlist, ids, now_ms); !replaced) {
                out.error = std::string(store_error_code(replaced.error()));
                return false;
            }
            auto entries = sqlite::collect_rows(
                t,
                "SELECT playlist_id, track_id, position, added_at FROM playlist_items "
                "ORDER BY playlist_id, position, id",
                sqlite::columns<std::int64_t, std::int64_t, double, std::int64_t>());
            EXPECT_TRUE(entries);
            if (entries)
                out.entries = std::move(*entries);
            out.track_of_item = item_tracks_now(t);
            return false;
        });
    EXPECT_TRUE(done) << (done ? "" : done.error().debug());
    return out;
}

class PlaylistReplaceEquivalence : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 40; ++i)
            tracks_.push_back(lib_.track(1000 + i, "", i % 11 == 3, i % 13 == 5));
        empty_ = lib_.playlist("empty", 1);
        holding_ = lib_.playlist("holding", 2);
        // Fractional, tied and far apart positions, a track twice, stamps of another time.
        const std::pair<std::size_t, double> held[] = {{0, 1.0},  {1, 1.5}, {2, 2.25}, {3, 2.25},
                                                       {1, 7.0},  {4, 9.5}, {5, 10.0}, {6, 11.0},
                                                       {7, 12.0}, {8, 40.0}};
        for (const auto& [track, position] : held)
            lib_.item(holding_, tracks_[track], position);
        other_ = lib_.playlist("other", 3);
        for (std::size_t i = 0; i < 6; ++i)
            lib_.item(other_, tracks_[i], static_cast<double>(i + 1));
    }

    // The tracks `holding_` holds in playlist order.
    Ids held() { return lib_.entries(holding_); }

    void expect_same(std::int64_t playlist, const Ids& ids, std::int64_t now_ms,
                     const std::string& why) {
        std::map<std::int64_t, std::int64_t> before;
        for (const auto& row : lib_.sql().rows("SELECT id || ':' || track_id FROM playlist_items"))
            before[std::stoll(row.substr(0, row.find(':')))] =
                std::stoll(row.substr(row.find(':') + 1));
        const auto want =
            replaced_and_rolled_back(lib_, &plain_replace_items, playlist, ids, now_ms);
        const auto got =
            replaced_and_rolled_back(lib_, &replace_playlist_items, playlist, ids, now_ms);
        EXPECT_EQ(got, want) << why;
        EXPECT_TRUE(want.error.empty()) << why << ": " << want.error;
        for (const auto& [item, track] : got.track_of_item) {
            if (const auto was = before.find(item); was != before.end()) {
                EXPECT_EQ(track, was->second) << why << ": item " << item << " names another track";
            }
        }
    }

    std::int64_t unknown(int n) const { return tracks_.back() + 1000 + n; }

    testing::PlaylistLibrary lib_;
    Ids tracks_;
    std::int64_t empty_ = 0, holding_ = 0, other_ = 0;
};

TEST_F(PlaylistReplaceEquivalence, EveryKindOfChangeAsTheReference) {
    const auto t = [&](std::size_t i) { return tracks_[i]; };
    const Ids same = held();
    Ids reversed(same.rbegin(), same.rend());
    Ids fresh;
    for (std::size_t i = 20; i < 30; ++i)
        fresh.push_back(t(i));
    Ids shifted = {t(30)};
    shifted.insert(shifted.end(), same.begin(), same.end() - 2);
    const std::int64_t later = testing::kPlaylistNow + 5;
    const struct {
        const char* why;
        std::int64_t playlist;
        Ids ids;
        std::int64_t now_ms;
    } cases[] = {
        {"the same tracks at the stamp of 1", holding_, same, 1},
        {"the same tracks later: every stamp and position renewed", holding_, same, later},
        {"the same tracks reversed", holding_, reversed, later},
        {"one joins at the front, the last two leave", holding_, shifted, later},
        {"only tracks it does not hold", holding_, fresh, later},
        {"nothing: every entry goes", holding_, {}, later},
        {"a track held twice wanted once", holding_, {t(1), t(0)}, later},
        {"a track held once wanted three times", holding_, {t(4), t(0), t(4), t(4)}, later},
        {"ids without a track row are left out",
         holding_,
         {unknown(1), t(2), unknown(2), t(9)},
         later},
        {"an empty playlist filled", empty_, fresh, later},
        {"an empty playlist left empty", empty_, {}, later},
        {"an empty playlist asked for unknown ids only", empty_, {unknown(3)}, later},
    };
    for (const auto& c : cases)
        expect_same(c.playlist, c.ids, c.now_ms, c.why);
}

TEST_F(PlaylistReplaceEquivalence, DrawnListsAsTheReference) {
    std::mt19937_64 random(20261228);
    const std::int64_t playlists[] = {empty_, holding_, other_};
    for (int i = 0; i < 200; ++i) {
        const std::int64_t playlist = playlists[random() % 3];
        Ids ids = lib_.entries(playlist);
        // Mostly small changes to what is held, now and then a list of its own.
        if (random() % 4 == 0)
            ids.clear();
        const auto edits = random() % 6;
        for (std::uint64_t e = 0; e < edits; ++e) {
            const auto pick = random() % 10 == 0 ? unknown(static_cast<int>(random() % 4))
                                                 : tracks_[random() % tracks_.size()];
            if (!ids.empty() && random() % 3 == 0)
                ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(random() % ids.size()));
            else
                ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(random() % (ids.size() + 1)),
                           pick);
        }
        if (random() % 5 == 0)
            std::shuffle(ids.begin(), ids.end(), random);
        const std::int64_t now_ms = random() % 4 == 0 ? 1 : testing::kPlaylistNow + i;
        expect_same(playlist, ids, now_ms, "drawn list " + std::to_string(i));
        // Half of them are kept, so that later lists meet entries of every history.
        if (random() % 2 == 0) {
            auto kept = in_playlist_transaction(
                lib_.store(), [&](PlaylistTransaction& t) -> std::expected<void, StoreError> {
                    return replace_playlist_items(t, playlist, ids, now_ms);
                });
            ASSERT_TRUE(kept);
        }
    }
}

TEST_F(PlaylistReplaceEquivalence, OnlyWhatDiffersIsWritten) {
    const Ids same = held();
    const auto run = [&](const Ids& ids, std::int64_t now_ms) {
        lib_.statements();
        auto done = in_playlist_transaction(
            lib_.store(), [&](PlaylistTransaction& t) -> std::expected<void, StoreError> {
                return replace_playlist_items(t, holding_, ids, now_ms);
            });
        EXPECT_TRUE(done);
        return lib_.statements();
    };
    // Positions 1 to n first; then the same tracks at the same stamp write nothing.
    run(same, 1);
    auto seen = run(same, 1);
    EXPECT_FALSE(lib_.wrote(seen, "UPDATE") || lib_.wrote(seen, "INSERT") ||
                 lib_.wrote(seen, "DELETE"));
    // A later stamp rewrites the entries in place: no entry deleted or inserted.
    seen = run(same, 2);
    EXPECT_TRUE(lib_.wrote(seen, "UPDATE"));
    EXPECT_FALSE(lib_.wrote(seen, "INSERT") || lib_.wrote(seen, "DELETE"));
    // A track leaving only deletes (the rest keep their places' order, so they move up).
    Ids fewer = same;
    fewer.erase(fewer.begin() + 3);
    seen = run(fewer, 2);
    EXPECT_TRUE(lib_.wrote(seen, "DELETE"));
    EXPECT_FALSE(lib_.wrote(seen, "INSERT"));
}

// A failure at a deleted, a moved or an inserted entry, each after others were written: the
// store stays as it was.
TEST_F(PlaylistReplaceEquivalence, AFailureHalfwayLeavesTheStoreAsItWas) {
    const auto state = [&] {
        return lib_.sql().one(
            "SELECT COUNT(*) || '/' || group_concat(id || ':' || track_id || ':' || position || "
            "':' || added_at) FROM (SELECT * FROM playlist_items ORDER BY id)");
    };
    const Ids same = held();
    Ids changed(same.begin() + 2, same.end());
    changed.insert(changed.begin(), {tracks_[30], tracks_[31], tracks_[32]});
    const char* triggers[] = {"DELETE ON playlist_items WHEN OLD.track_id = ",
                              "UPDATE ON playlist_items WHEN OLD.track_id = ",
                              "INSERT ON playlist_items WHEN NEW.track_id = "};
    const std::int64_t second[] = {same[1], same[3], tracks_[31]};
    const auto before = state();
    for (std::size_t i = 0; i < 3; ++i) {
        lib_.sql().exec(std::string("CREATE TRIGGER failing BEFORE ") + triggers[i] +
                        std::to_string(second[i]) +
                        " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        auto done = in_playlist_transaction(
            lib_.store(), [&](PlaylistTransaction& t) -> std::expected<void, StoreError> {
                return replace_playlist_items(t, holding_, changed, testing::kPlaylistNow);
            });
        ASSERT_FALSE(done) << triggers[i];
        EXPECT_EQ(store_error_code(done.error()), "DB_PLAYLISTS_WRITE_FAILED") << triggers[i];
        EXPECT_EQ(state(), before) << triggers[i];
        lib_.sql().exec("DROP TRIGGER failing");
    }
}

}  // namespace
}  // namespace zuno::store
