// The playlist rows with their counts and summaries, one playlist's lookup, the kind and stored
// rules of a playlist and its track ids, on a real library.db; failures are real SQL failures.
#include <gtest/gtest.h>

#include "playlists/playlist_library.hpp"
#include "zuno/store/stored_rules.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::store {
namespace {

using EntryIds = std::vector<std::int64_t>;
using Covers = std::vector<std::string>;

// A fixed instant for the calls that take a clock, so no answer depends on when the tests run.
const SmartClock kRowsClock = [] { return testing::kPlaylistNow; };

// Every present track in the order it was added, live or a snapshot, cut to `limit`.
domain::SmartRules by_added(bool live, std::optional<std::uint32_t> limit = std::nullopt) {
    domain::SmartRules rules;
    rules.sort.by = domain::SortBy::Added;
    // An empty limit leaves the matches uncut.
    rules.sort.limit = limit;
    rules.sort.live = live;
    return rules;
}

// Writes both texts through the store's own serializer, so later reads parse the stored form and
// not JSON typed by hand. It returns void because gtest's ASSERT macros need that; a failed one
// ends this helper and not the calling test.
void store_rules(testing::PlaylistLibrary& lib, std::int64_t playlist,
                 const domain::SmartRules& rules) {
    const auto texts = serialize_stored_rules(rules);
    ASSERT_TRUE(texts);
    lib.sql().exec(
        "UPDATE playlists SET rules_json = " + ::zuno::testing::sql_quote(texts->rules_json) +
        ", sort_json = " + ::zuno::testing::sql_quote(texts->sort_json) +
        " WHERE id = " + std::to_string(playlist));
}

// Unwraps two layers: the outer one tells of a failed read, the inner one of a playlist that was
// not found. Either is recorded as a test failure and an empty summary comes back, so the caller's
// later checks still run without touching a missing value.
PlaylistSummary fetched(testing::PlaylistLibrary& lib, std::int64_t playlist) {
    auto row = fetch_playlist_row(lib.store(), playlist, kRowsClock);
    EXPECT_TRUE(row) << (row ? "" : row.error().debug());
    EXPECT_TRUE(row && row->has_value());
    return row && *row ? **row : PlaylistSummary{};
}

// Unwraps as `fetched` does, with an empty list in place of a missing answer. A test that expects
// the playlist not to be found has to call load_playlist_track_ids itself, because here that
// counts as a failure.
EntryIds track_ids(testing::PlaylistLibrary& lib, std::int64_t playlist, std::int64_t offset,
                   std::int64_t limit) {
    auto ids = load_playlist_track_ids(lib.store(), playlist, offset, limit, kRowsClock);
    EXPECT_TRUE(ids && ids->has_value());
    return ids && *ids ? **ids : EntryIds{};
}

TEST(PlaylistRows, CountsAndCoversOfStoredItems) {
    testing::PlaylistLibrary lib;
    // The number is the duration that the totals below add up, the text is the cover. The seven
    // tracks of `mosaic` give 100 + 200 + 300 + 400 + 500 + 600 + 700 = 2,800 ms.
    const auto a = lib.track(100, "A");
    const auto a2 = lib.track(200, "A");
    const auto b = lib.track(300, "B");
    const auto bare = lib.track(400);
    const auto c = lib.track(500, "C");
    const auto d = lib.track(600, "D");
    const auto e = lib.track(700, "E");
    const auto gone = lib.track(1'000, "G", true);
    // Its cover is the empty text, so the three entries of `unavailable` show two covers, while
    // its duration still counts: 100 + 1,000 + 2,000 = 3,100 ms.
    const auto unplugged = lib.track(2'000, "", false, true);

    const auto empty = lib.playlist("empty");
    // Totals go by entry, covers by distinct value: two entries of `a` make 2 tracks and 2 × 100 =
    // 200 ms, yet "A" is shown once.
    const auto twice = lib.playlist("twice");
    lib.item(twice, a, 1);
    lib.item(twice, a, 2);
    const auto unavailable = lib.playlist("unavailable");
    lib.item(unavailable, a, 1);
    lib.item(unavailable, gone, 2);
    lib.item(unavailable, unplugged, 3);
    const auto mosaic = lib.playlist("mosaic");
    // Positions run from 1 to 7 in the order of the braces, and that order decides which covers
    // come first; "E" is the fifth distinct one and drops out.
    double at = 1;
    for (const auto track : {a, a2, b, bare, c, d, e})
        lib.item(mosaic, track, at++);

    const struct {
        const char* why;
        std::int64_t playlist;
        std::int64_t tracks, unavailable, duration;
        Covers covers;
    } cases[] = {
        {"an empty playlist counts nothing", empty, 0, 0, 0, {}},
        {"a track twice counts twice, with twice its duration", twice, 2, 0, 200, {"A"}},
        {"missing and offline entries count in both counts, with their durations",
         unavailable,
         3,
         2,
         3'100,
         {"A", "G"}},
        {"covers A, A, B, (none), C, D, E give the first four distinct",
         mosaic,
         7,
         0,
         2'800,
         {"A", "B", "C", "D"}},
    };
    // Within this loop `c` is the case and hides the track id `c` declared above.
    for (const auto& c : cases) {
        const auto row = fetched(lib, c.playlist);
        EXPECT_EQ(row.track_count, c.tracks) << c.why;
        EXPECT_EQ(row.unavailable_count, c.unavailable) << c.why;
        EXPECT_EQ(row.duration_ms, c.duration) << c.why;
        EXPECT_EQ(row.cover_hashes, c.covers) << c.why;
        EXPECT_FALSE(row.smart) << c.why;
        EXPECT_FALSE(row.snapshot) << c.why;
    }
    // The list counts every playlist's items in one pass, to the same figures.
    auto listed = list_playlist_rows(lib.store());
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 4u);
    // The four playlists are listed in the order they were created, so index 2 is `unavailable`
    // and index 3 is `mosaic`.
    EXPECT_EQ((*listed)[2].unavailable_count, 2);
    EXPECT_EQ((*listed)[2].duration_ms, 3'100);
    EXPECT_EQ((*listed)[3].track_count, 7);
    EXPECT_EQ(track_ids(lib, twice, 0, 10), (EntryIds{a, a}));
    EXPECT_EQ(track_ids(lib, unavailable, 0, 10), (EntryIds{a, gone, unplugged}))
        << "the ids of missing and offline tracks are kept";
}

TEST(PlaylistRows, OrderOfEntriesAndOfPlaylists) {
    testing::PlaylistLibrary lib;
    const auto one = lib.track(1);
    const auto two = lib.track(2);
    const auto three = lib.track(3);
    const auto four = lib.track(4);
    const auto ordered = lib.playlist("ordered");
    // The entries are written out of position order, so an answer in the order of writing (three,
    // one, two, four) would not pass.
    lib.item(ordered, three, 2.0);
    lib.item(ordered, one, 1.0);
    lib.item(ordered, two, 1.5);
    lib.item(ordered, four, 1.5);  // a tie with `two`, written later: after it
    EXPECT_EQ(track_ids(lib, ordered, 0, 10), (EntryIds{one, two, four, three}));

    lib.sql().exec("INSERT INTO playlist_folders (id, name, position) VALUES (1, 'F', 0)");
    const auto late = lib.playlist("late", 5);
    // `in folder` and `top` share position 3, so the lower id decides between them; a list grouped
    // by folder would part from the expected order here.
    const auto in_folder = lib.playlist("in folder", 3, "manual", "1");
    const auto top = lib.playlist("top", 3);
    const auto hidden = lib.playlist("hidden", 1);
    lib.item(hidden, one, 1);
    // With position 1 the playlist would stand ahead of `in folder` if the list still took it in.
    lib.soft_delete(hidden);
    auto listed = list_playlist_rows(lib.store());
    ASSERT_TRUE(listed);
    EntryIds order;
    for (const auto& row : *listed)
        order.push_back(row.id);
    EXPECT_EQ(order, (EntryIds{ordered, in_folder, top, late}))
        << "position, then id, whatever the folder; a soft-deleted playlist is not listed";
    EXPECT_EQ((*listed)[1].folder_id, 1);

    // Not found is a good answer with nothing inside, not an error: the outer value has to be
    // there and the inner one has to be empty.
    auto gone = fetch_playlist_row(lib.store(), hidden, kRowsClock);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->has_value()) << "its row and items still exist, yet it is not found";
    EXPECT_EQ(lib.entries(hidden), (EntryIds{one}));
    auto ids = load_playlist_track_ids(lib.store(), hidden, 0, 10, kRowsClock);
    ASSERT_TRUE(ids);
    EXPECT_FALSE(ids->has_value());
    auto source = load_playlist_source(lib.store(), hidden);
    ASSERT_TRUE(source);
    // The source tells the same case through its own alternative, MissingPlaylist, instead of an
    // empty optional.
    EXPECT_TRUE(std::holds_alternative<MissingPlaylist>(*source));
    // An id that was never given out gets the same answer as the soft-deleted playlist.
    auto never = fetch_playlist_row(lib.store(), 999, kRowsClock);
    ASSERT_TRUE(never);
    EXPECT_FALSE(never->has_value());
}

TEST(PlaylistRows, SmartPlaylistsAreSummedUpByTheirRules) {
    testing::PlaylistLibrary lib;
    std::vector<std::int64_t> present;
    // Twelve tracks of 1,000 ms with six covers, each used twice: c0 to c5, then c0 to c5 again.
    // The first 10 therefore last 10,000 ms, and their first four distinct covers are c0 to c3.
    for (int i = 0; i < 12; ++i)
        present.push_back(lib.track(1'000, "c" + std::to_string(i % 6)));
    const auto gone = lib.track(5'000, "x", true);

    const auto live = lib.playlist("live", 1, "smart");
    store_rules(lib, live, by_added(true, 10));
    lib.item(live, gone, 1);  // a stale stored entry: a live playlist reads its rules instead
    const auto snapshot = lib.playlist("snapshot", 2, "smart");
    // The rules match the twelve present tracks, but the two stored entries are what counts: 1,000
    // + 5,000 = 6,000 ms, one of them unavailable.
    store_rules(lib, snapshot, by_added(false));
    lib.item(snapshot, present[0], 1);
    lib.item(snapshot, gone, 2);
    const auto no_rules = lib.playlist("no rules", 3, "smart");
    // Only sort_json is set, so rules_json stays NULL. This is a different case from a text that
    // is there but cannot be parsed.
    lib.sql().exec("UPDATE playlists SET sort_json = '{}' WHERE id = " + std::to_string(no_rules));
    lib.item(no_rules, present[1], 1);
    const auto unreadable = lib.playlist("unreadable", 4, "smart");
    // A lone brace is not valid JSON, so neither text can be parsed. The row is still fetched
    // without an error, with zero totals.
    lib.sql().exec("UPDATE playlists SET rules_json = '{', sort_json = '{' WHERE id = " +
                   std::to_string(unreadable));

    const struct {
        const char* why;
        std::int64_t playlist;
        std::int64_t tracks, unavailable, duration;
        bool snapshot;
        Covers covers;
    } cases[] = {
        {"a live playlist counts its first 10 matches, and shows their covers",
         live,
         10,
         0,
         10'000,
         false,
         {"c0", "c1", "c2", "c3"}},
        {"a snapshot is summed up from its stored items", snapshot, 2, 1, 6'000, true, {"c0", "x"}},
        {"a smart row without its rules text shows its stored items",
         no_rules,
         1,
         0,
         1'000,
         false,
         {"c1"}},
        {"unreadable rules count as none", unreadable, 0, 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        const auto row = fetched(lib, c.playlist);
        EXPECT_TRUE(row.smart) << c.why;
        // Of the four smart rows one is a snapshot; the rows with missing or unreadable rules are
        // not reported as snapshots either.
        EXPECT_EQ(row.snapshot, c.snapshot) << c.why;
        EXPECT_EQ(row.track_count, c.tracks) << c.why;
        EXPECT_EQ(row.unavailable_count, c.unavailable) << c.why;
        EXPECT_EQ(row.duration_ms, c.duration) << c.why;
        EXPECT_EQ(row.cover_hashes, c.covers) << c.why;
    }

    // Covers of a live playlist come from its first matches under its own limit: with a limit
    // of 2 only the first two covers can show.
    store_rules(lib, live, by_added(true, 2));
    // The limit is applied before the covers are gathered: two matches give c0 and c1, although
    // four covers could be shown.
    EXPECT_EQ(fetched(lib, live).cover_hashes, (Covers{"c0", "c1"}));

    // Loading the source is stricter than fetching the row: the same playlist was summed up above
    // without an error, but its rules cannot be handed out.
    auto broken = load_playlist_source(lib.store(), no_rules);
    ASSERT_FALSE(broken);
    EXPECT_EQ(store_error_code(broken.error()), "SMART_RULES_INVALID")
        << "a NULL rules text is read as the empty text, which is refused";
    auto source = load_playlist_source(lib.store(), snapshot);
    ASSERT_TRUE(source);
    // The pointer leads into `source`, so it holds only as long as that variable lives unchanged.
    const auto* smart = std::get_if<SmartPlaylistSource>(&*source);
    ASSERT_NE(smart, nullptr);
    // Comparing the parsed rules with the ones stored shows that writing and parsing lose nothing,
    // the absent limit included.
    EXPECT_EQ(smart->rules, by_added(false));
    EXPECT_EQ(smart->rules_json, lib.sql().one("SELECT rules_json FROM playlists WHERE id = " +
                                               std::to_string(snapshot)))
        << "the stored texts come back exactly as read";
    EXPECT_EQ(smart->sort_json, lib.sql().one("SELECT sort_json FROM playlists WHERE id = " +
                                              std::to_string(snapshot)));
    auto manual = load_playlist_source(lib.store(), lib.playlist("manual"));
    ASSERT_TRUE(manual);
    EXPECT_TRUE(std::holds_alternative<ManualPlaylist>(*manual));
}

// Limits are clamped to 1 at least and 10,000 at most, and offsets to 0 at least. Values out of
// range are thus answered with a window and not refused.
TEST(PlaylistRows, TrackIdWindows) {
    testing::PlaylistLibrary lib;
    const auto track = lib.track(1);
    const auto stored = lib.playlist("stored");
    // Five entries more than the largest window, so that the cap shows, and so that offset 10,000
    // leaves 10,005 - 10,000 = 5 ids.
    lib.fill(stored, track, 10'005);
    const auto first = lib.track(1);
    // The other entries all hold the same track, so a different one at position 1 is what tells
    // whether a window starts at the first entry.
    lib.sql().exec("UPDATE playlist_items SET track_id = " + std::to_string(first) +
                   " WHERE playlist_id = " + std::to_string(stored) + " AND position = 1");
    const struct {
        const char* why;
        std::int64_t offset, limit;
        std::size_t size;
        bool starts_at_first;
    } cases[] = {
        {"a limit of 0 answers one id", 0, 0, 1, true},
        {"a negative limit answers one id", 0, -3, 1, true},
        {"at most 10,000 ids", 0, 50'000, 10'000, true},
        {"a negative offset starts at the first entry", -5, 2, 2, true},
        {"a window near the end", 10'000, 100, 5, false},
    };
    for (const auto& c : cases) {
        const auto ids = track_ids(lib, stored, c.offset, c.limit);
        EXPECT_EQ(ids.size(), c.size) << c.why;
        // The check for emptiness comes first because front() on an empty vector is undefined.
        EXPECT_EQ(!ids.empty() && ids.front() == first, c.starts_at_first) << c.why;
    }

    // A live smart playlist pages through its current matches, in the rules' order.
    const auto live = lib.playlist("live", 1, "smart");
    store_rules(lib, live, by_added(true));
    // No entry was stored for this playlist, so the ids can come only from its rules: `track` was
    // added before `first`, and offset 1 skips it.
    EXPECT_EQ(track_ids(lib, live, 0, 5), (EntryIds{track, first}));
    EXPECT_EQ(track_ids(lib, live, 1, 5), (EntryIds{first}));
}

TEST(PlaylistRows, AFailingSummaryIsAReadFailure) {
    testing::PlaylistLibrary lib;
    const auto track = lib.track(1, "A");
    const auto manual = lib.playlist("manual");
    lib.item(manual, track, 1);
    const auto live = lib.playlist("live", 1, "smart");
    store_rules(lib, live, by_added(true));
    ::zuno::testing::fail_reads(lib.sql(), "tracks", "cover_hash");
    // The list query has to work while covers cannot be read; the failure belongs to the summary
    // step that follows it.
    EXPECT_TRUE(list_playlist_rows(lib.store())) << "the row query reads no cover";
    // The manual playlist takes its covers through stored entries, the live one through its rules,
    // and both paths have to end in the same code.
    for (const auto playlist : {manual, live}) {
        auto summary = fetch_playlist_row(lib.store(), playlist, kRowsClock);
        ASSERT_FALSE(summary);
        EXPECT_EQ(store_error_code(summary.error()), "DB_PLAYLISTS_READ_FAILED");
    }
}

// The list reads a live playlist's covers before its totals: whichever read fails, the answer is
// the plain summary's (the totals' failure first when both fail).
TEST(PlaylistRows, CoversReadFirstFailAsThePlainSummary) {
    // One column for the totals, one for the covers, and the one that by_added sorts its matches
    // by.
    for (const std::string column : {"duration_ms", "cover_hash", "added_at"}) {
        testing::PlaylistLibrary lib;
        lib.track(1, "A");
        const auto live = lib.playlist("live", 1, "smart");
        store_rules(lib, live, by_added(true));
        // The rows are read before the failure is set up, so both summaries start from the same
        // good row.
        const auto rows = list_playlist_rows(lib.store());
        ASSERT_TRUE(rows && rows->size() == 1u);
        ::zuno::testing::fail_reads(lib.sql(), "tracks", column);
        const auto plain = playlist_summary(lib.store(), rows->front(), kRowsClock);
        // The callback hands over an empty optional, so no totals are supplied from outside.
        const auto covers_first = playlist_summary_covers_first(
            lib.store(), rows->front(), kRowsClock, [] { return std::optional<SmartTotals>(); });
        ASSERT_FALSE(plain) << column;
        ASSERT_FALSE(covers_first) << column;
        // The whole debug text is compared, not just the code, so the two must also agree on the
        // cause.
        EXPECT_EQ(covers_first.error().debug(), plain.error().debug()) << column;
    }
}

TEST(PlaylistRows, AFailingRowQuery) {
    testing::PlaylistLibrary lib;
    lib.playlist("one");
    ::zuno::testing::fail_reads(lib.sql(), "playlists", "name");
    const auto listed = list_playlist_rows(lib.store());
    ASSERT_FALSE(listed);
    EXPECT_EQ(store_error_code(listed.error()), "DB_PLAYLISTS_READ_FAILED");
    // A failed read stays an error even for a single playlist; an empty optional here would pass
    // it off as not found.
    const auto one = fetch_playlist_row(lib.store(), 1, kRowsClock);
    ASSERT_FALSE(one);
    EXPECT_EQ(store_error_code(one.error()), "DB_PLAYLISTS_READ_FAILED");
}

}  // namespace
}  // namespace zuno::store
