// The albums screen's rows and total and the album page's four reads over a real library.db:
// who is listed and counted (present tracks only), how the text, genre and years match, the six
// sorts and their ties, the facts' truth table, the song order and the other albums.
#include <gtest/gtest.h>

#include "track_library.hpp"
#include "zuno/store/album_store.hpp"

namespace zuno::store {
namespace {

using testing::exec;
using testing::TrackSpec;

// Tests write rows through song, add and builder, adjust columns with set, and read back through
// the store's own functions. page and facts throw on a store error, which gtest reports as a
// failure of the running test, so both can return plain values.
class AlbumReads : public testing::TrackLibrary {
  protected:
    std::int64_t song(const std::string& title, const std::string& artist, const std::string& album,
                      std::optional<std::int64_t> year = {}, const std::string& genre = "") {
        return add(TrackSpec(title, artist, album, "", year, genre));
    }
    // Looks at the track row alone, so it also works for missing and offline tracks; an unknown id
    // throws from at(0).
    std::int64_t album_of(std::int64_t track) {
        return std::stoll(
            testing::rows(db(), "SELECT album_id FROM tracks WHERE id = " + std::to_string(track))
                .at(0));
    }
    // The assignments are pasted in as SQL, so a text value has to bring its own quotes.
    void set(const std::string& table, std::int64_t id, const std::string& assignments) {
        exec(db(), "UPDATE " + table + " SET " + assignments + " WHERE id = " + std::to_string(id));
    }
    // A limit of 0 becomes 50, more albums than any test here creates, so a test that does not
    // care about windows sees every row and can compare the total with the number of rows.
    AlbumListPage page(AlbumQuery query) {
        if (query.limit == 0)
            query.limit = 50;
        auto read = list_albums(store(), query);
        if (!read)
            throw std::runtime_error(read.error().debug());
        return *read;
    }
    // Keeps the order of the rows, so comparing the result checks the sort as well as the members.
    static std::vector<std::string> titles(const std::vector<AlbumRow>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows)
            out.push_back(row.album);
        return out;
    }
    AlbumFacts facts(std::int64_t album) {
        auto read = load_album_facts(store(), album);
        if (!read)
            throw std::runtime_error(read.error().debug());
        return *read;
    }
};

AlbumQuery text_query(std::optional<std::string> text) {
    AlbumQuery query;
    query.text = std::move(text);
    query.sort = domain::AlbumSortDto::Title;
    return query;
}

// As a LIKE pattern "50%" would also match "5000 Days", and "a_b" would match "axb"; neither is
// expected. "Other" is found through its album artist, "Percent 50%", not through its title.
TEST_F(AlbumReads, TheTextMatchesTitleOrAlbumArtistLiterally) {
    song("1", "Band", "50% Off");
    song("2", "Band", "5000 Days");
    song("3", "Band", "a_b");
    song("4", "Band", "axb");
    song("5", "Band", "back\\slash");
    song("6", "Band", "backslash");
    song("7", "Band", "\xC3\x89t\xC3\xA9");  // Été
    song("8", "Percent 50%", "Other");
    const struct {
        std::optional<std::string> text;
        // Listed in the order of the title sort, which ignores ASCII case: "Other" follows
        // "backslash", although a capital O is below b in byte order. The first byte of É is above
        // every ASCII letter, so that title comes last.
        std::vector<std::string> listed;
        const char* reason;
    } cases[] = {
        {"50%", {"50% Off", "Other"}, "% is a literal: the title, and the album artist's name"},
        {"a_b", {"a_b"}, "_ is a literal"},
        {"\\", {"back\\slash"}, "a backslash matches a backslash"},
        {"  \t ",
         {"50% Off", "5000 Days", "a_b", "axb", "back\\slash", "backslash", "Other",
          "\xC3\x89t\xC3\xA9"},
         "a text of white space filters nothing"},
        {"AXB", {"axb"}, "ASCII letters fold"},
        {"\xC3\xA9t\xC3\xA9", {}, "é does not find É"},
        {std::nullopt,
         {"50% Off", "5000 Days", "a_b", "axb", "back\\slash", "backslash", "Other",
          "\xC3\x89t\xC3\xA9"},
         "no text"},
    };
    for (const auto& c : cases) {
        const auto read = page(text_query(c.text));
        EXPECT_EQ(titles(read.rows), c.listed) << c.reason;
        EXPECT_EQ(read.total, static_cast<std::int64_t>(c.listed.size())) << c.reason;
    }
}

TEST_F(AlbumReads, OnlyPresentTracksCountAndFiltersHoldForOneTrack) {
    // "Mixed": a Rock song of 1990 (1 s, with a cover), a Jazz song of 2000 (2 s), a missing
    // song (4 s). "Gone": missing and offline songs only. "Undated": no year.
    const auto rock = song("r", "A", "Mixed", 1990, "Rock");
    const auto jazz = song("j", "A", "Mixed", 2000, "Jazz");
    TrackSpec lost("m", "A", "Mixed", "", 2005, "Rock");
    lost.missing = true;
    const auto missing = add(lost);
    set("tracks", rock, "duration_ms = 1000, cover_hash = 'aaaa.jpg'");
    set("tracks", jazz, "duration_ms = 2000, cover_hash = 'bbbb.jpg'");
    set("tracks", missing, "duration_ms = 4000, cover_hash = 'zzzz.jpg'");
    // One spec is added twice, first as missing and then as offline, so the album has a song of
    // either kind and none that is present.
    TrackSpec gone("g", "A", "Gone", "", 1990, "Rock");
    gone.missing = true;
    add(gone);
    gone.missing = false;
    gone.offline = true;
    add(gone);
    song("u", "A", "Undated", std::nullopt, "Rock");

    const auto everything = page(text_query(std::nullopt));
    EXPECT_EQ(titles(everything.rows), (std::vector<std::string>{"Mixed", "Undated"}))
        << "an album of missing and offline songs only is not listed";
    EXPECT_EQ(everything.total, 2) << "nor counted";
    const auto& mixed = everything.rows[0];
    // The duration is 1000 + 2000 ms, without the missing song's 4000. Its cover, 'zzzz.jpg',
    // would be the greatest of the three, so 'bbbb.jpg' shows that it is left out of that choice
    // as well.
    EXPECT_EQ(mixed.track_count, 2);
    EXPECT_EQ(mixed.duration_ms, 3000);
    EXPECT_EQ(mixed.cover_hash, "bbbb.jpg") << "the greatest cover among present songs";

    // "Rock" from 2000 on lists nothing: the present Rock song is of 1990, and the song of 2000 is
    // Jazz. An unset bound and a bound of 0 differ, since with 0 "Undated" drops out. In the same
    // way an empty genre matches no song here, while an unset one lets all of them through.
    const struct {
        std::optional<std::string> genre;
        std::optional<std::int32_t> year_min;
        std::optional<std::int32_t> year_max;
        std::vector<std::string> listed;
        const char* reason;
    } cases[] = {
        {"jazz", {}, {}, {"Mixed"}, "the genre's name folds ASCII case"},
        {"Rock", 2000, {}, {}, "genre and year must hold for the same song"},
        {{}, 2001, {}, {}, "the missing song's 2005 does not count"},
        {{}, 1990, 1990, {"Mixed"}, "equal bounds"},
        {{}, 0, {}, {"Mixed"}, "a year bound drops the album without a dated song"},
        {{}, {}, 9999, {"Mixed"}, "the upper bound alone too"},
        {"Rock", {}, {}, {"Mixed", "Undated"}, "no year bound keeps undated albums"},
        {"", {}, {}, {}, "an empty genre is a real filter"},
    };
    for (const auto& c : cases) {
        auto query = text_query(std::nullopt);
        query.genre = c.genre;
        query.year_min = c.year_min;
        query.year_max = c.year_max;
        const auto read = page(query);
        EXPECT_EQ(titles(read.rows), c.listed) << c.reason;
        EXPECT_EQ(read.total, static_cast<std::int64_t>(c.listed.size())) << c.reason;
        if (c.genre == "jazz") {
            // The filter chooses albums but does not narrow their figures: found by its Jazz song
            // alone, "Mixed" still shows two songs and 3000 ms.
            EXPECT_EQ(read.rows.at(0), mixed) << "the card still covers every present song";
        }
    }
}

TEST_F(AlbumReads, SortsAndTheirTies) {
    // Five albums by three album artists.
    const auto b1 = song("1", "Bob", "Beta");  // added 1
    // The order of these calls is the order in which the songs are added, and the sort by added
    // date reads it back from the end: Delta, Gamma, Zulu, Alpha, Beta.
    const auto a1 = song("2", "Amy", "Alpha");
    const auto z1 = song("3", "Zed", "Zulu");
    const auto b2 = song("4", "Bob", "Gamma");
    const auto a2 = song("5", "Amy", "Delta");
    const auto beta = album_of(b1), alpha = album_of(a1), zulu = album_of(z1);
    const auto gamma = album_of(b2), delta = album_of(a2);
    set("albums", beta, "year = 2001");
    set("albums", gamma, "year = 1999");
    set("albums", alpha, "year = 2001, sort_title = 'Zzz'");
    // Gamma's newest song is added last but is missing: its present songs decide.
    TrackSpec late("late", "Bob", "Gamma");
    // Were this song counted, Gamma would move ahead of Delta in the sort by added date.
    late.missing = true;
    add(late);
    // Plays: Zulu 2 (one of a missing song), Beta 2, Delta 1, Alpha 0, Gamma 0 (one uncounted).
    TrackSpec gone("gone", "Zed", "Zulu");
    gone.missing = true;
    const auto zulu_missing = add(gone);
    builder().play(z1, 10);
    builder().play(zulu_missing, 11);
    builder().play(b1, 12);
    builder().play(b1, 13);
    builder().play(a2, 14);
    builder().play(b2, 15, false);
    // Likes: Delta at 30, Zulu at 10, Beta at 20.
    builder().like("album", delta, 30);
    // The like times do not follow the order in which the songs were added: by likes Beta precedes
    // Zulu, by added date it is the other way round, so the two sorts cannot be mistaken for each
    // other.
    builder().like("album", zulu, 10);
    builder().like("album", beta, 20);

    using S = domain::AlbumSortDto;
    using D = domain::SortDirDto;
    // Amy's Delta has no year and so goes before her Alpha of 2001; Bob's Gamma of 1999 goes
    // before his Beta of 2001. The list serves two cases, because a likedAt sort without the liked
    // filter falls back to this order and lists all five albums.
    const auto artist_order = std::vector<std::string>{"Delta", "Alpha", "Gamma", "Beta", "Zulu"};
    // Alpha's sort title "Zzz" puts it behind even "Zulu", which decides the ties. Among the
    // albums with 0 plays Gamma precedes Alpha in both directions, as Beta precedes Zulu with 2
    // each. In the year sort the tie flips with the direction, so of the two albums of 2001 Alpha
    // comes first when descending.
    const struct {
        S sort;
        D dir;
        bool liked;
        std::vector<std::string> order;
        const char* reason;
    } cases[] = {
        {S::Artist, D::Asc, false, artist_order, "artist, then year (none as 0), then sort title"},
        {S::Artist, D::Desc, false, {"Zulu", "Beta", "Gamma", "Alpha", "Delta"}, "every key flips"},
        {S::Title, D::Asc, false, {"Beta", "Delta", "Gamma", "Zulu", "Alpha"}, "the sort title"},
        {S::Year,
         D::Desc,
         false,
         {"Alpha", "Beta", "Gamma", "Zulu", "Delta"},
         "year, then sort title, both descending"},
        {S::Added,
         D::Desc,
         false,
         {"Delta", "Gamma", "Zulu", "Alpha", "Beta"},
         "the newest present song"},
        {S::Plays,
         D::Desc,
         false,
         {"Beta", "Zulu", "Delta", "Gamma", "Alpha"},
         "plays of missing songs count; equal totals by title A to Z"},
        {S::Plays,
         D::Asc,
         false,
         {"Gamma", "Alpha", "Delta", "Beta", "Zulu"},
         "ascending totals, ties still by title A to Z"},
        {S::LikedAt, D::Desc, true, {"Delta", "Beta", "Zulu"}, "newest like first"},
        {S::LikedAt, D::Asc, false, artist_order, "likedAt without liked is the artist order"},
    };
    for (const auto& c : cases) {
        AlbumQuery query;
        query.sort = c.sort;
        query.dir = c.dir;
        query.liked = c.liked;
        const auto read = page(query);
        EXPECT_EQ(titles(read.rows), c.order) << c.reason;
        // The total follows the liked filter too: 3 for the liked albums, 5 without it.
        EXPECT_EQ(read.total, static_cast<std::int64_t>(c.order.size())) << c.reason;
    }
}

TEST_F(AlbumReads, EqualTitlesAndPlaysGoByIdInTheDirection) {
    // Three albums titled "Same" by different artists, equally played.
    std::vector<std::int64_t> ids;
    // Different artists keep the equal titles apart as three albums, and one play each makes the
    // counts tie as well.
    for (const char* artist : {"X", "Y", "Z"}) {
        const auto track = song("s", artist, "Same");
        builder().play(track, 1);
        ids.push_back(album_of(track));
    }
    AlbumQuery query;
    query.sort = domain::AlbumSortDto::Plays;
    query.dir = domain::SortDirDto::Desc;
    std::vector<std::int64_t> order;
    for (const auto& row : page(query).rows)
        order.push_back(row.album_id);
    // Only the id is left to decide. Unlike the title tie, which stays A to Z, it follows the
    // direction, so descending plays put the last created album first.
    EXPECT_EQ(order, (std::vector<std::int64_t>{ids[2], ids[1], ids[0]}));
}

TEST_F(AlbumReads, WindowsAndBounds) {
    for (int i = 0; i < 5; ++i)
        song("s", "A", "Album " + std::to_string(i));
    // Values out of range are pulled into it, not refused: an offset of -3 reads from 0, and a
    // limit of -1 still returns one row.
    const struct {
        std::int64_t offset;
        std::int64_t limit;
        std::vector<std::string> listed;
        const char* reason;
    } cases[] = {
        {1, 2, {"Album 1", "Album 2"}, "a window"},
        {10, 5, {}, "past the end: no rows, the full total"},
        {-3, 1, {"Album 0"}, "a negative offset is 0"},
        {0, -1, {"Album 0"}, "a limit below 1 is 1"},
    };
    for (const auto& c : cases) {
        auto query = text_query(std::nullopt);
        query.offset = c.offset;
        query.limit = c.limit;
        auto read = list_albums(store(), query);
        ASSERT_TRUE(read) << read.error().debug();
        EXPECT_EQ(titles(read->rows), c.listed) << c.reason;
        // The total counts the matches and not the window, so it is 5 even where the offset of 10
        // leaves no rows to return.
        EXPECT_EQ(read->total, 5) << c.reason;
    }
}

TEST_F(AlbumReads, TheUntitledAlbumOfAFolderKeepsItsFolder) {
    const auto track = song("loose", "A", "");
    const auto folder = builder().album("", "A");
    exec(db(), "UPDATE albums SET folder = '/m/dir/' WHERE id = " + std::to_string(folder));
    set("tracks", track, "album_id = " + std::to_string(folder));
    const auto rows = page(text_query(std::nullopt)).rows;
    ASSERT_EQ(rows.size(), 1u);
    // The title stays empty instead of being replaced by the folder; a caller gets both fields and
    // can decide what to show.
    EXPECT_EQ(rows[0].album, "");
    EXPECT_EQ(rows[0].folder, "/m/dir/");
}

TEST_F(AlbumReads, TheCardCountsPresentSongsOnly) {
    const auto here = song("here", "A", "Half");
    TrackSpec lost("lost", "A", "Half");
    lost.missing = true;
    const auto gone = add(lost);
    set("tracks", here, "duration_ms = 100");
    set("tracks", gone, "duration_ms = 900");
    const auto album = album_of(here);
    // The result has two layers: the outer one tells whether the read worked, the inner one
    // whether there is a card. Both are checked before the row is used.
    auto row = fetch_album_row(store(), album);
    ASSERT_TRUE(row && *row);
    EXPECT_EQ((*row)->track_count, 1);
    EXPECT_EQ((*row)->duration_ms, 100);

    set("tracks", here, "root_offline = 1");
    // Without a present song the answer is no card at all, not a card with zero songs, and it
    // looks the same as the answer for an id that no album has.
    row = fetch_album_row(store(), album);
    ASSERT_TRUE(row);
    EXPECT_FALSE(*row) << "no present song: no card";
    row = fetch_album_row(store(), 4242);
    ASSERT_TRUE(row);
    EXPECT_FALSE(*row) << "no such album";
}

// Lossless needs at least one present song with a codec, and every such song lossless. The maxima
// are taken over all present songs, with or without a codec, so hi-res cannot be derived from
// them: an alac song of 44100 Hz and 16 bits beside a song without codec of 192000 Hz and 32 bits
// gives maxima of 192000 and 32, yet hi_res is false.
TEST_F(AlbumReads, LosslessAndHiResTruthTable) {
    struct Stream {
        std::optional<std::string> codec;
        std::optional<int> rate;
        std::optional<int> depth;
        bool missing = false;
    };
    const struct {
        std::vector<Stream> songs;
        bool lossless;
        bool hi_res;
        std::optional<std::int32_t> max_rate;
        std::optional<std::int32_t> max_depth;
        const char* reason;
    } cases[] = {
        {{{"flac", 44100, 16}}, true, false, 44100, 16, "CD quality"},
        {{{"flac", 96000, 16}}, true, true, 96000, 16, "a rate above 48 kHz"},
        {{{"flac", 44100, 24}}, true, true, 44100, 24, "a depth above 16 bits"},
        {{{"flac", 48000, 16}}, true, false, 48000, 16, "exactly 48 kHz and 16 bits"},
        {{{"flac", 96000, 24}, {"mp3", 44100, {}}},
         false,
         true,
         96000,
         24,
         "a lossy song: not lossless, the lossless one is still hi-res"},
        {{{"alac", 44100, 16}, {{}, 192000, 32}},
         true,
         false,
         192000,
         32,
         "a song without codec neither spoils lossless nor makes hi-res"},
        {{{{}, 44100, 16}, {{}, 96000, {}}}, false, false, 96000, 16, "no song has a codec"},
        {{{"mp3", {}, {}}}, false, false, {}, {}, "no rate or depth: null"},
        {{{"wavpack", 44100, 16}, {"flac", 192000, 24, true}},
         true,
         false,
         44100,
         16,
         "a missing song counts for none of the facts"},
    };
    for (const auto& c : cases) {
        // Links go before the tracks they refer to. Each case then starts without songs, so
        // nothing of the case before enters its facts; the album row itself is not deleted.
        exec(db(), "DELETE FROM track_artists");
        exec(db(), "DELETE FROM tracks");
        std::int64_t first = 0;
        for (const auto& s : c.songs) {
            TrackSpec spec("s", "A", "Album");
            spec.missing = s.missing;
            const auto id = add(spec);
            // 0 stands for no song yet. The first song's id is enough to find the album, as all
            // songs of a case share it, whether present or missing.
            first = first == 0 ? id : first;
            set("tracks", id,
                "codec = " + (s.codec ? "'" + *s.codec + "'" : std::string("NULL")) +
                    ", sample_rate_hz = " + (s.rate ? std::to_string(*s.rate) : "NULL") +
                    ", bit_depth = " + (s.depth ? std::to_string(*s.depth) : "NULL"));
        }
        const auto got = facts(album_of(first));
        EXPECT_EQ(got.lossless, c.lossless) << c.reason;
        EXPECT_EQ(got.hi_res, c.hi_res) << c.reason;
        EXPECT_EQ(got.max_sample_rate_hz, c.max_rate) << c.reason;
        EXPECT_EQ(got.max_bit_depth, c.max_depth) << c.reason;
    }
}

TEST_F(AlbumReads, LikesAndPlaysOfTheFacts) {
    const auto here = song("here", "A", "Album");
    TrackSpec lost("lost", "A", "Album");
    lost.missing = true;
    const auto gone = add(lost);
    const auto album = album_of(here);
    builder().play(here, 1);
    builder().play(gone, 2);
    builder().play(gone, 3, false);
    // A track and an album can have the same number as their id, so a like has to be matched by
    // its entity as well as by the id.
    builder().like("track", here);
    EXPECT_EQ(facts(album), (AlbumFacts{false, 2, {}, {}, false, false}))
        << "a liked song does not like the album; a missing song's counted play counts";

    builder().like("album", album);
    EXPECT_TRUE(facts(album).liked);
    exec(db(), "DELETE FROM favorites WHERE entity = 'album'");
    EXPECT_FALSE(facts(album).liked) << "a removed like";
    // Unlike fetch_album_row, which answers an unknown album with no row, the facts come back as
    // default values and without an error.
    EXPECT_EQ(facts(4242), (AlbumFacts{})) << "one row even without an album";
}

// Disc 1 holds six songs here: the one without a number, then number 1 of the song without a disc,
// then number 2, then three songs numbered 5. Of those, "Alpha" and "alpha" are equal without case
// and go by id, and both precede "beta" although it was added before them.
TEST_F(AlbumReads, SongsInDiscAndTrackOrderMissingOnesIncluded) {
    struct Song {
        const char* title;
        std::optional<int> disc;
        std::optional<int> track;
        bool missing;
    };
    const Song songs[] = {
        {"d2t1", 2, 1, false},        {"d1t2", 1, 2, false}, {"none-t1", {}, 1, false},
        {"d1-notrack", 1, {}, false}, {"beta", 1, 5, false}, {"Alpha", 1, 5, true},
        {"alpha", 1, 5, false},
    };
    std::vector<std::int64_t> ids;
    for (const auto& s : songs) {
        TrackSpec spec(s.title, "A", "Album");
        spec.missing = s.missing;
        const auto id = add(spec);
        ids.push_back(id);
        set("tracks", id,
            std::string("disc_no = ") + (s.disc ? std::to_string(*s.disc) : "NULL") +
                ", track_no = " + (s.track ? std::to_string(*s.track) : "NULL"));
    }
    song("elsewhere", "A", "Other");
    auto rows = load_album_tracks(store(), album_of(ids[0]), 2001);
    ASSERT_TRUE(rows) << rows.error().debug();
    std::vector<std::string> order;
    for (const auto& row : *rows)
        order.push_back(row.title);
    EXPECT_EQ(order, (std::vector<std::string>{"d1-notrack", "none-t1", "d1t2", "Alpha", "alpha",
                                               "beta", "d2t1"}))
        << "no disc is disc 1, no track number first, title ignoring case, then id";
    // Positions 3 and 4 are "Alpha" and "alpha", which share disc and number and differ in the
    // missing flag. The cards and counts leave such a song out; this list keeps it and marks it.
    EXPECT_TRUE(rows->at(3).unavailable) << "the missing song is listed, unavailable";
    EXPECT_FALSE(rows->at(4).unavailable);

    rows = load_album_tracks(store(), album_of(ids[0]), 3);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 3u) << "the limit";
}

TEST_F(AlbumReads, MoreByTheSameAlbumArtist) {
    // With 2020 this is the newest album of the artist, so it would head the list if the read did
    // not leave it out.
    const auto self = album_of(song("s", "Boss", "Self"));
    set("albums", self, "year = 2020");
    const struct {
        const char* title;
        std::optional<int> year;
    } others[] = {{"Undated", {}},  {"old", 1980},    {"New", 2010},
                  {"b same", 2000}, {"A same", 2000}, {"Zero", 0}};
    for (const auto& o : others) {
        const auto id = album_of(song("s", "Boss", o.title));
        // Tests whether a year is given, not its value, so "Zero" really gets a year of 0 written.
        if (o.year)
            set("albums", id, "year = " + std::to_string(*o.year));
    }
    TrackSpec gone("g", "Boss", "All Missing");
    gone.missing = true;
    add(gone);
    song("s", "Someone Else", "Foreign");
    // Two undated albums with equal sort titles (in other cases): by id.
    const auto twin_a = album_of(song("s", "Boss", "Twin"));
    // The titles differ so that the artist gets two albums; the sort title is then made equal to
    // the other's except for case, which leaves the id to decide.
    const auto twin_b = album_of(song("t", "Boss", "Twin2"));
    set("albums", twin_b, "sort_title = 'twin'");
    // The new variable's name already hides the fixture's method inside its own initializer, so
    // the call needs this->.
    const auto artist = this->artist("Boss");

    auto rows = list_more_by_artist(store(), artist, self, 24);
    ASSERT_TRUE(rows) << rows.error().debug();
    std::vector<std::string> listed;
    std::vector<std::int64_t> ids;
    for (const auto& row : *rows) {
        listed.push_back(row.album);
        ids.push_back(row.album_id);
    }
    // "Zero" comes last because a year of 0 counts as no year and the title decides among the
    // undated. As a dated album it would stand directly after "old" and before "Twin".
    EXPECT_EQ(listed, (std::vector<std::string>{"New", "A same", "b same", "old", "Twin", "Twin2",
                                                "Undated", "Zero"}))
        << "newest first; no year after every dated one; title ignoring case; never itself, "
           "another artist's or one without a present song";
    EXPECT_EQ(ids[4], twin_a) << "equal sort titles by id";
    EXPECT_EQ(ids[5], twin_b);

    rows = list_more_by_artist(store(), artist, self, 2);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 2u) << "the limit";
}

}  // namespace
}  // namespace zuno::store
