// Adding tracks to a playlist against the reference (the candidates read first, then numbered
// and inserted), on a real library.db. Each case runs both from the same state, each in a
// transaction that is then rolled back: the answer, every stored entry (item id, playlist,
// track, position and stamp, in item order) and every playlist's stamp must be the same. The
// cases are a table of places and rooms and 150 more drawn from a fixed seed; a failure forced
// halfway through the inserted rows leaves the store as it was.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "playlists/plain_playlist_add.hpp"
#include "playlists/playlist_library.hpp"
#include "zuno/store/playlist_items.hpp"
#include "zuno/store/smart_playlist_writes.hpp"

namespace zuno::store {
namespace {

using domain::OnDuplicateDto;
using Ids = std::vector<std::int64_t>;
using AddFunction = std::expected<AddedItems, StoreError> (*)(PlaylistTransaction&, std::int64_t,
                                                              std::span<const std::int64_t>,
                                                              std::optional<std::uint64_t>,
                                                              OnDuplicateDto, std::int64_t);

using ItemRow = std::tuple<std::int64_t, std::int64_t, std::int64_t, double, std::int64_t>;

struct Outcome {
    std::optional<AddedItems> added;  // none when the addition failed
    std::string error;
    std::vector<ItemRow> items;
    std::vector<std::tuple<std::int64_t, std::int64_t>> stamps;  // (playlist, updated_at)
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << (o.added ? std::to_string(o.added->added) + "+" + std::to_string(o.added->skipped)
                    : "failed " + o.error)
        << ", " << o.items.size() << " entries";
    return out;
}

struct Request {
    std::int64_t playlist = 0;
    Ids ids;
    std::optional<std::uint64_t> at;
    OnDuplicateDto policy = OnDuplicateDto::Add;
};

// The addition in a transaction that is rolled back afterwards, so that the next run starts
// from the same state: what it answered, the playlist's entries and every playlist's stamp
// before the rollback (an addition writes no other playlist's entries).
Outcome rolled_back(testing::PlaylistLibrary& lib, AddFunction add, const Request& r) {
    Outcome out;
    auto done = in_playlist_transaction_if(
        lib.store(), [&](PlaylistTransaction& t) -> std::expected<bool, StoreError> {
            auto added = add(t, r.playlist, r.ids, r.at, r.policy, testing::kPlaylistNow + 5);
            if (!added) {
                out.error = std::string(store_error_code(added.error()));
                return false;
            }
            out.added = *added;
            auto items = sqlite::collect_rows(
                t,
                "SELECT id, playlist_id, track_id, position, added_at FROM playlist_items "
                "WHERE playlist_id = ?1 ORDER BY id",
                sqlite::columns<std::int64_t, std::int64_t, std::int64_t, double, std::int64_t>(),
                r.playlist);
            auto stamps =
                sqlite::collect_rows(t, "SELECT id, updated_at FROM playlists ORDER BY id",
                                     sqlite::columns<std::int64_t, std::int64_t>());
            EXPECT_TRUE(items && stamps);
            if (items && stamps) {
                out.items = std::move(*items);
                out.stamps = std::move(*stamps);
            }
            return false;
        });
    EXPECT_TRUE(done) << (done ? "" : done.error().debug());
    return out;
}

class PlaylistAddEquivalence : public ::testing::Test {
  protected:
    void SetUp() override {
        // Present, missing and offline tracks: all of them have a row, so all may be added.
        for (int i = 0; i < 60; ++i)
            tracks_.push_back(lib_.track(1000 + i, "", i % 11 == 3, i % 13 == 5));
        empty_ = lib_.playlist("empty", 1);
        holding_ = lib_.playlist("holding", 2);
        for (const double position : {1.0, 1.5, 2.25, 2.25, 7.0})
            lib_.item(holding_, tracks_[static_cast<std::size_t>(position * 4) % 60], position);
        nearly_ = lib_.playlist("nearly", 3);
        lib_.fill(nearly_, tracks_[0], kMaxPlaylistItems - 5);
        full_ = lib_.playlist("full", 4);
        lib_.fill(full_, tracks_[1], kMaxPlaylistItems);
    }

    void expect_same(const Request& r, const std::string& why) {
        const auto want = rolled_back(lib_, &testing::plain_add_playlist_items, r);
        const auto got = rolled_back(lib_, &add_playlist_items, r);
        EXPECT_EQ(got, want) << why;
        ASSERT_TRUE(want.added) << why << ": " << want.error;
    }

    std::int64_t unknown(int n) const { return tracks_.back() + 1000 + n; }

    testing::PlaylistLibrary lib_;
    Ids tracks_;
    std::int64_t empty_ = 0, holding_ = 0, nearly_ = 0, full_ = 0;
};

TEST_F(PlaylistAddEquivalence, EveryPlaceAndRoomAsTheReference) {
    const Ids mixed = {tracks_[4], tracks_[4], unknown(1), tracks_[3],
                       tracks_[5], tracks_[9], unknown(2), tracks_[4]};
    Ids ten;
    for (std::size_t i = 20; i < 30; ++i)
        ten.push_back(tracks_[i]);
    const struct {
        const char* why;
        std::int64_t playlist;
        Ids ids;
        std::optional<std::uint64_t> at;
        OnDuplicateDto policy;
    } cases[] = {
        {"a new playlist: repeats kept, unknown ids left out", empty_, mixed, std::nullopt,
         OnDuplicateDto::Add},
        {"after fractional and tied positions", holding_, mixed, std::nullopt, OnDuplicateDto::Add},
        {"at the end, named", holding_, mixed, 5, OnDuplicateDto::Add},
        {"past the end", holding_, mixed, 1000, OnDuplicateDto::Add},
        {"at the front", holding_, mixed, 0, OnDuplicateDto::Add},
        {"between two entries", holding_, mixed, 2, OnDuplicateDto::Add},
        {"at 0 of an empty playlist", empty_, ten, 0, OnDuplicateDto::Add},
        {"only unknown ids: nothing added, no stamp",
         holding_,
         {unknown(3), unknown(4)},
         std::nullopt,
         OnDuplicateDto::Add},
        {"room for five of ten", nearly_, ten, std::nullopt, OnDuplicateDto::Add},
        {"no room: nothing added, no stamp", full_, ten, std::nullopt, OnDuplicateDto::Add},
        {"skip at the end", holding_, mixed, std::nullopt, OnDuplicateDto::Skip},
    };
    for (const auto& c : cases)
        expect_same({c.playlist, c.ids, c.at, c.policy}, c.why);
}

TEST_F(PlaylistAddEquivalence, DrawnRequestsAsTheReference) {
    std::mt19937_64 random(20261220);
    const std::int64_t playlists[] = {empty_, holding_};
    for (int i = 0; i < 150; ++i) {
        Request r;
        r.playlist = playlists[random() % 2];
        const auto size = 1 + random() % 400;
        for (std::uint64_t k = 0; k < size; ++k)
            r.ids.push_back(random() % 8 == 0 ? unknown(static_cast<int>(random() % 5))
                                              : tracks_[random() % tracks_.size()]);
        if (random() % 2 == 0)
            r.at = random() % 8;
        r.policy = random() % 5 == 0 ? OnDuplicateDto::Skip : OnDuplicateDto::Add;
        expect_same(r, "drawn request " + std::to_string(i));
        // A third of them are kept, so that later requests meet longer playlists with
        // positions of every kind.
        if (random() % 3 == 0) {
            auto kept = in_playlist_transaction(
                lib_.store(), [&](PlaylistTransaction& t) -> std::expected<void, StoreError> {
                    auto added = add_playlist_items(t, r.playlist, r.ids, r.at, r.policy, i);
                    if (!added)
                        return std::unexpected(added.error());
                    return {};
                });
            ASSERT_TRUE(kept);
        }
    }
}

// A creation against the reference (the row and its entries written with the engine's foreign
// key checks on, as before): the same playlist row and the same entries, each entry's id counted
// from the first one's; the row the creation reads back on the writer is a reader's read of it
// after the commit. Each case runs the reference first, then the creation, on the same library.
TEST_F(PlaylistAddEquivalence, ACreationStoresWhatTheReferenceStores) {
    const auto reference = [&](const Ids& ids) -> std::int64_t {
        std::int64_t id = 0;
        auto done = in_playlist_transaction(
            lib_.store(), [&](PlaylistTransaction& t) -> std::expected<void, StoreError> {
                if (auto made = t.run(
                        "INSERT INTO playlists (name, description, kind, position, created_at, "
                        "updated_at) VALUES (?1, ?2, 'manual', (SELECT COALESCE(MAX(position), 0) "
                        "+ 1 FROM playlists), ?3, ?3)",
                        std::string_view("Made"), std::optional<std::string_view>("About"),
                        testing::kPlaylistNow);
                    !made)
                    return std::unexpected(ops::failed("DB_PLAYLISTS_WRITE_FAILED", made.error()));
                id = t.last_insert_rowid();
                auto added = testing::plain_add_playlist_items(
                    t, id, ids, std::nullopt, OnDuplicateDto::Add, testing::kPlaylistNow);
                if (!added)
                    return std::unexpected(added.error());
                return {};
            });
        EXPECT_TRUE(done) << (done ? "" : done.error().debug());
        return id;
    };
    // The creation, and the row it read back on the writer against a reader's read after it.
    const auto created = [&](const Ids& ids, const char* why) -> std::int64_t {
        auto made = create_playlist(lib_.store(), "Made", "About", ids, testing::kPlaylistNow);
        EXPECT_TRUE(made) << (made ? "" : made.error().debug());
        const auto* id = made ? std::get_if<PlaylistCreated>(&*made) : nullptr;
        if (id == nullptr)
            return 0;
        auto read = fetch_playlist_row(lib_.store(), id->id, [] { return testing::kPlaylistNow; });
        EXPECT_TRUE(read && *read) << why;
        EXPECT_TRUE(id->row) << why;
        if (read && *read && id->row) {
            EXPECT_EQ(*id->row, **read) << why;
        }
        return id->id;
    };
    // The row without its id and position (each made after the last), and the entries.
    const auto stored = [&](std::int64_t playlist) {
        const auto id = std::to_string(playlist);
        return lib_.sql().one(
                   "SELECT name || '|' || description || '|' || kind || '|' || "
                   "created_at || '|' || updated_at || '|' || IFNULL(folder_id, "
                   "'NULL') || '|' || pinned || '|' || (position = (SELECT "
                   "MAX(position) FROM playlists)) FROM playlists WHERE id = " +
                   id) +
               "/" +
               lib_.sql().one(
                   "SELECT COALESCE(group_concat((i.id - f.first) || ':' || i.track_id || ':' "
                   "|| i.position || ':' || i.added_at, ','), '') FROM (SELECT * FROM "
                   "playlist_items WHERE playlist_id = " +
                   id +
                   " ORDER BY id) i, (SELECT MIN(id) AS first FROM playlist_items WHERE "
                   "playlist_id = " +
                   id + ") f");
    };
    Ids all_known;
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        all_known.push_back(tracks_[(i * 7) % tracks_.size()]);
    Ids covered;
    for (const char* cover : {"A", "A", "B", "", "C", "D", "E"})
        covered.push_back(lib_.track(2000, cover, false, covered.size() == 2));
    const struct {
        const char* why;
        Ids ids;
    } cases[] = {
        {"no ids", {}},
        {"one known id", {tracks_[2]}},
        {"repeats kept, unknown ids left out",
         {tracks_[4], unknown(1), tracks_[4], tracks_[3], unknown(2), tracks_[4]}},
        {"only unknown ids", {unknown(3), unknown(4)}},
        {"every track, missing and offline ones included", all_known},
        {"covers A, A, B, none, C, D, E and an offline track", covered},
    };
    for (const auto& c : cases) {
        const auto want = stored(reference(c.ids));
        const auto got = stored(created(c.ids, c.why));
        EXPECT_EQ(got, want) << c.why;
    }
}

// A failure at the third inserted row: the creation leaves no playlist and no entry, the
// addition leaves the entries and the stamp as they were.
TEST_F(PlaylistAddEquivalence, AFailureHalfwayThroughTheRowsLeavesTheStoreAsItWas) {
    const auto state = [&] {
        return lib_.sql().one("SELECT COUNT(*) || '/' || group_concat(updated_at) FROM playlists") +
               "/" +
               lib_.sql().one(
                   "SELECT COUNT(*) || '/' || COALESCE(SUM(track_id), 0) || '/' || "
                   "COALESCE(MAX(id), 0) FROM playlist_items");
    };
    const Ids ids = {tracks_[30], tracks_[31], tracks_[32], tracks_[33]};
    lib_.sql().exec("CREATE TRIGGER failing BEFORE INSERT ON playlist_items WHEN NEW.track_id = " +
                    std::to_string(tracks_[32]) +
                    " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    const auto before = state();
    auto created =
        create_playlist(lib_.store(), "Doomed", std::nullopt, ids, testing::kPlaylistNow);
    ASSERT_FALSE(created);
    EXPECT_EQ(store_error_code(created.error()), "DB_PLAYLISTS_WRITE_FAILED");
    EXPECT_EQ(state(), before) << "no playlist and no entry";
    for (const auto playlist : {empty_, holding_}) {
        auto added = add_tracks_to_playlist(lib_.store(), playlist, ids, std::nullopt,
                                            OnDuplicateDto::Add, testing::kPlaylistNow + 9);
        ASSERT_FALSE(added);
        EXPECT_EQ(store_error_code(added.error()), "DB_PLAYLISTS_WRITE_FAILED");
        EXPECT_EQ(state(), before) << "entries and stamps as they were";
    }
}

}  // namespace
}  // namespace zuno::store
