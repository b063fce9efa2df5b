// The search box's ids from the catalogue index against the statements they stand in for. Two
// stores are open on one file: `ours` with its index started, `reference` whose index never
// starts, so that its track query runs the statements (the full-text probe, the bm25 ranking and
// the trigram fallback). Every list must equal the statement's, row for row and in order: for
// the benchmark's word lists and edge cases on a generated library, and after each step of a
// scripted run of writes, at once (the index is then behind and the statements answer) and again
// once the index has caught up (it answers itself).
#include <gtest/gtest.h>

#include <random>

#include "index/catalog_snapshot.hpp"
#include "index/search_ranking.hpp"
#include "scripted_library.hpp"
#include "search_match_fields.hpp"
#include "store_test_support.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/forget_missing.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/search_matches.hpp"
#include "zuno/store/search_text.hpp"
#include "zuno/store/search_track_records.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/search_edge_texts.hpp"
#include "zuno/testing/search_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

// The longest of these waits is 200 ms, far below the 10 and 30 seconds the tests give
// `wait_until_current`, so running out of that time means more than a slow poll.
constexpr CatalogIndexTiming kSearchTestTiming{
    std::chrono::milliseconds(2), std::chrono::milliseconds(5), std::chrono::milliseconds(200),
    std::chrono::milliseconds(50)};

// Throws on failure because gtest's ASSERT macros need a function returning void. The index is not
// started here: a store answers from its index only after the caller runs `start_catalog_index` on
// it.
Store open_search_store(const std::filesystem::path& path) {
    auto opened = open_store(path);
    if (!opened)
        throw std::runtime_error(opened.error().debug());
    return opened->store;
}

// The search command's track query, with another window where asked.
domain::TrackPageArgs search_args(const std::string& text, std::int64_t offset = 0,
                                  std::int64_t limit = 150) {
    // Relevance in ascending order with nothing but a text in the filter is the shape the index
    // ranks; `DeclinesWhatItCannotPromise` changes one part of it at a time to see it refuse.
    domain::TrackPageArgs args;
    args.filter.text = text;
    args.sort = domain::TrackSortDto::Relevance;
    args.dir = domain::SortDirDto::Asc;
    args.offset = offset;
    args.limit = limit;
    return args;
}

// A failed query ends the test with the searched text in the message, so an error can't pass for
// an empty list that happens to equal another empty list.
std::vector<std::int64_t> search_ids_of(std::expected<std::vector<std::int64_t>, StoreError> ids,
                                        const std::string& what) {
    if (!ids)
        throw std::runtime_error(what + ": " + ids.error().debug());
    return std::move(*ids);
}

// `Answer` turns a decline of a current index into a failure, `MayDecline` only leaves it out of
// the count. Under both, an answer that is given must equal the statements' list.
enum class IndexMust { Answer, MayDecline };

// The matches with their fields from the index, when it gives them: the statements' ids, and
// for each the fields of the full record the statements' store reads. Gives whether it answered.
bool expect_same_matches(const Store& ours, const Store& reference,
                         const domain::TrackPageArgs& args,
                         const std::vector<std::int64_t>& expected, const std::string& what) {
    // No matches is not a failure here: the caller knows whether the index held a snapshot and
    // judges the returned false.
    const auto matches = indexed_search_matches(ours, args);
    if (!matches)
        return false;
    std::vector<std::int64_t> ids;
    for (const auto& track : matches->tracks())
        ids.push_back(track.id);
    EXPECT_EQ(ids, expected) << what << ": the matches' ids";
    // Records are read for the expected ids through the reference store, so the fields compared
    // below never come from the index under test.
    const auto records = search_track_records(reference, expected);
    EXPECT_TRUE(records) << what;
    // EXPECT lets the function go on after a failure, so this guard keeps an error result from
    // being dereferenced.
    if (records) {
        EXPECT_EQ(matches->tracks(), testing::fields_of(*records))
            << what << ": the grouping fields";
    }
    return true;
}

// Compares every text's ids through `ours` and through the statements, and, when the index is
// current, the index's own answer; gives how many texts the index answered itself.
std::size_t expect_same_ids(const Store& ours, const Store& reference,
                            const std::vector<std::string>& texts, IndexMust must,
                            const std::string& step, const domain::TrackPageArgs& shape = {}) {
    // Taken once, before the loop, so all texts are ranked against one state. It is null while the
    // index is behind; then only the stores' own answers are compared and the count returned is 0.
    const auto snapshot = ours.index->current();
    std::size_t answered = 0;
    for (const auto& text : texts) {
        auto args = search_args(text);
        // Only the window is taken from `shape`; its text, sort and filter are ignored. A limit of
        // 0 keeps the default window of `search_args`, offset 0 and limit 150.
        if (shape.limit != 0) {
            args.offset = shape.offset;
            args.limit = shape.limit;
        }
        const auto expected = search_ids_of(query_track_ids(*reference.reader, args), text);
        // This goes through the store, which picks the index or the statements itself, so it must
        // hold whether or not the index is current.
        EXPECT_EQ(search_ids_of(query_track_ids(ours, args), text), expected)
            << step << ": \"" << text << "\"";
        const bool matched =
            expect_same_matches(ours, reference, args, expected, step + ": \"" + text + "\"");
        if (!snapshot)
            continue;
        // Ranks on the snapshot directly, past the store's choice. Without this, an index that
        // always fell back to the statements would pass the comparison above.
        const auto direct = index::ranked_search_ids(*snapshot->search, args);
        if (must == IndexMust::Answer) {
            EXPECT_TRUE(direct) << step << ": the index declined \"" << text << "\"";
        }
        if (direct) {
            ++answered;
            EXPECT_EQ(*direct, expected) << step << ", the index itself: \"" << text << "\"";
            // Ranking and matches should agree on what they can answer. The one excuse is that the
            // index has moved from this snapshot to another state, or to none, since it was taken.
            EXPECT_TRUE(matched || ours.index->current() != snapshot)
                << step << ": the index ranked \"" << text << "\" but gave no matches";
        }
    }
    return answered;
}

zuno::testing::LibraryShape search_library_shape() {
    return zuno::testing::small_library_shape();
}

// What the generator leaves out: tracks gone or offline, titles and albums beyond ASCII and in
// other cases, and tracks whose texts are the same, so that equal ranks fall by id.
void vary_search_library(sqlite::Connection& db) {
    // The updates overlap and the later one wins: id 102 is first 'ÉMILE Beyoncé' (102 % 50 = 2),
    // then 'Same Words Here' (102 % 97 = 5). Reordering the lines changes the library.
    testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    testing::exec(db, "UPDATE tracks SET title = 'Émile ' || title WHERE id % 50 = 1");
    testing::exec(db, "UPDATE tracks SET title = 'ÉMILE Beyoncé' WHERE id % 50 = 2");
    testing::exec(db, "UPDATE tracks SET title = 'emile' WHERE id % 50 = 3");
    testing::exec(db, "UPDATE tracks SET title = 'Same Words Here' WHERE id % 97 = 5");
    testing::exec(db, "UPDATE tracks SET title = 'Zephyrine' WHERE id IN (40, 41)");
    // The composer has two characters, fewer than the three a trigram needs, so the trigram table
    // holds nothing for it.
    testing::exec(db, "UPDATE tracks SET title = 'Quixotical', composer = 'Ab' WHERE id = 60");
    testing::exec(db, "UPDATE albums SET title = 'Café Ünïcode ' || id WHERE id % 40 = 7");
    // Tracks without an album, covers, and a second main artist placed before or after.
    testing::exec(db, "UPDATE tracks SET album_id = NULL WHERE id % 13 = 0");
    // Ids divisible by 3 leave only 0, 3 or 6 when divided by 9, so many tracks share the three
    // covers 'cover0', 'cover3' and 'cover6'.
    testing::exec(db, "UPDATE tracks SET cover_hash = 'cover' || (id % 9) WHERE id % 3 = 0");
    // The position is -1, 0 or 1: id 21 gets -1, id 4 gets 0 and id 38 gets 1. OR IGNORE passes
    // over a row that would break a uniqueness rule, such as a credit already there.
    testing::exec(db,
                  "INSERT OR IGNORE INTO track_artists (track_id, artist_id, role, position)"
                  " SELECT t.id, (SELECT MIN(id) FROM artists), 'main', t.id % 3 - 1"
                  " FROM tracks t WHERE t.id % 17 = 4");
}

using testing::kEdgeTexts;

TEST(SearchIndex, AnswersAsTheStatementsOnAGeneratedLibrary) {
    testing::TempFolder folder{"zuno-search-index"};
    const auto path = folder / "library.db";
    // The generated library is copied first, so the updates below change this test's file and not
    // the one the generator's path names.
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, search_library_shape()), path);
    {
        // The block ends this connection before the stores open the file, so the index's first
        // read already sees the varied rows.
        auto db = testing::connect(path);
        vary_search_library(db);
    }
    const Store ours = open_search_store(path);
    const Store reference = open_search_store(path);
    start_catalog_index(ours, kSearchTestTiming);
    // Must come before the comparisons: with no current snapshot `expect_same_ids` skips the
    // index's own answers.
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));

    const auto lists = zuno::testing::search_query_lists(path.string());
    // Looping over an empty list would compare nothing and pass.
    ASSERT_FALSE(lists.words.empty());
    ASSERT_FALSE(lists.misspelt.empty());
    for (const auto* list : {&lists.words, &lists.letters, &lists.misspelt})
        expect_same_ids(ours, reference, *list, IndexMust::Answer, "the benchmark's words");
    const auto answered =
        expect_same_ids(ours, reference, kEdgeTexts, IndexMust::MayDecline, "edge cases");
    EXPECT_GE(answered, kEdgeTexts.size() / 2) << "the index answers most plain words itself";

    // Other windows of the same lists.
    for (const auto& [offset, limit] : {std::pair{0, 1}, {3, 7}, {140, 20}, {5'000, 10}}) {
        // The first row alone, ranks 4 to 10, ranks 141 to 160 across the default window's end at
        // 150, and a start at 5,000, where a shorter list has nothing left.
        domain::TrackPageArgs window;
        window.offset = offset;
        window.limit = limit;
        expect_same_ids(ours, reference, lists.letters, IndexMust::Answer, "a window", window);
        expect_same_ids(ours, reference, kEdgeTexts, IndexMust::MayDecline, "a window", window);
    }
    // A missing snapshot would have made `expect_same_ids` skip the direct checks without failing,
    // so this confirms they had one to the end.
    EXPECT_NE(ours.index->current(), nullptr) << "nothing was written, so the index answered";
    // `folder` is declared first and so destroyed last; the pools are closed by hand while it
    // still exists.
    close_store_pools(ours);
    close_store_pools(reference);
}

TEST(SearchIndex, HoldsTheFoldedFormOfEveryTextBeyondAscii) {
    testing::TempFolder folder{"zuno-search-index-folded"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, search_library_shape()), path);
    {
        auto db = testing::connect(path);
        vary_search_library(db);
    }
    const Store ours = open_search_store(path);
    start_catalog_index(ours, kSearchTestTiming);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    const auto snapshot = ours.index->current();
    ASSERT_TRUE(snapshot && snapshot->search);
    // Refers into what `snapshot` points to, so that local has to outlive the loop.
    const auto& tokens = *snapshot->search;
    std::size_t held = 0;
    for (std::uint32_t row = 0; row < tokens.trigram_texts.size(); ++row) {
        const auto& text = tokens.trigram_texts[row];
        // The cast matters where char is signed: the first byte of "É" is 0xC3, which would read
        // as -61 and pass as below 0x80. A zero byte counts as not ASCII, and an empty text counts
        // as ASCII.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) {
            return c != '\0' && static_cast<unsigned char>(c) < 0x80;
        });
        const auto folded = tokens.folded_trigram_text(row);
        // Checked both ways: a plain text must have no folded form of its own, and any other text
        // must have one.
        ASSERT_EQ(folded.has_value(), !ascii) << text;
        if (folded) {
            ++held;
            EXPECT_EQ(*folded, fold_search_text(text)) << text;
        }
    }
    // Guards against a loop that met only plain texts and so never compared a folded form.
    EXPECT_GT(held, 50u) << "the library's accented titles and albums";
    close_store_pools(ours);
}

// The whole records of matches are read only while the index still holds the state the matches
// came from: after a commit the caller is sent to the statements.
TEST(SearchIndex, RecordsOfMatchesBelongToTheMatchesState) {
    testing::TempFolder folder{"zuno-search-index-records"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, search_library_shape()), path);
    const Store ours = open_search_store(path);
    start_catalog_index(ours, kSearchTestTiming);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    const auto lists = zuno::testing::search_query_lists(path.string());
    ASSERT_FALSE(lists.letters.empty());
    const auto matches = indexed_search_matches(ours, search_args(lists.letters.front()));
    ASSERT_TRUE(matches);
    ASSERT_GE(matches->tracks().size(), 3u);
    // Third match first, then the first one, so records returned in rank order instead of the
    // order asked would show up.
    const std::vector<std::int64_t> ids = {matches->tracks()[2].id, matches->tracks()[0].id};

    const auto rows = search_match_records(ours, *matches, ids);
    ASSERT_TRUE(rows) << rows.error().debug();
    // Two layers: the outer result carries an error, the inner one is empty when the index can't
    // vouch for the matches' state. The checks after the edit expect the second, not the first.
    ASSERT_TRUE(*rows) << "nothing was written";
    const auto read = search_track_records(ours, ids);
    ASSERT_TRUE(read);
    EXPECT_EQ(**rows, *read) << "the rows in the order asked";
    // Asking for no ids is still an answer, an empty list, and not a refusal.
    const auto none = search_match_records(ours, *matches, {});
    ASSERT_TRUE(none && *none);
    EXPECT_TRUE((*none)->empty());

    const std::vector<std::pair<OverrideField, OverrideValue>> edits = {
        {OverrideField::Title, OverrideText{"Renamed"}}};
    ASSERT_TRUE(set_metadata_edits(ours, std::vector<std::int64_t>{ids.front()}, edits));
    const auto after = search_match_records(ours, *matches, ids);
    ASSERT_TRUE(after);
    EXPECT_FALSE(*after) << "a commit landed after the matches were taken";
    // Waiting separates two reasons to refuse. The index is current again here, so a check that
    // only asked whether it is current would wrongly hand out rows.
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    const auto still = search_match_records(ours, *matches, ids);
    ASSERT_TRUE(still);
    EXPECT_FALSE(*still) << "the index read again holds another state than the matches'";
    close_store_pools(ours);
}

TEST(SearchIndex, DeclinesWhatItCannotPromise) {
    testing::TempFolder folder{"zuno-search-index-declines"};
    const auto path = folder / "library.db";
    std::filesystem::copy_file(
        zuno::testing::track_library_path(std::nullopt, search_library_shape()), path);
    const Store ours = open_search_store(path);
    start_catalog_index(ours, kSearchTestTiming);
    ASSERT_TRUE(ours.index->wait_until_current(std::chrono::seconds(30)));
    const auto snapshot = ours.index->current();
    ASSERT_TRUE(snapshot && snapshot->search);
    const auto& tokens = *snapshot->search;

    // The baseline: plain "love" is answered, so each refusal below comes from the one thing its
    // case changes or adds.
    EXPECT_TRUE(index::ranked_search_ids(tokens, search_args("love")));
    struct Case {
        domain::TrackPageArgs args;
        const char* why;
    };
    std::vector<Case> cases;
    cases.push_back({search_args("Don't"), "a word the tokenizer splits in two"});
    cases.push_back({search_args("--"), "a word the tokenizer drops"});
    cases.push_back({search_args("artist:love"), "search syntax beyond plain words"});
    cases.push_back({search_args("love is:liked"), "a flag of the search syntax"});
    auto descending = search_args("love");
    descending.dir = domain::SortDirDto::Desc;
    cases.push_back({descending, "the descending order"});
    auto by_title = search_args("love");
    by_title.sort = domain::TrackSortDto::Title;
    cases.push_back({by_title, "another order than relevance"});
    auto missing = search_args("love");
    missing.filter.missing = domain::MissingFilterDto::Include;
    cases.push_back({missing, "missing tracks shown"});
    auto rooted = search_args("love");
    rooted.filter.root_id = 1;
    cases.push_back({rooted, "a filter beyond the text"});
    for (const auto& c : cases)
        EXPECT_FALSE(index::ranked_search_ids(tokens, c.args)) << c.why;
    close_store_pools(ours);
}

// A library made by saving scanned tracks, then changed step by step through the store's own
// functions and the writer, in an order drawn from a fixed seed.
class SearchIndexSteps : public testing::ScriptedLibrary {
  protected:
    static constexpr std::array<std::string_view, 12> kWords = {
        "Yesterday", "yellow", "Émile", "émigré", "Café",   "cafe",
        "Quokka",    "quartz", "Zebra", "zénith", "Mañana", "manana"};

    // Depends only on its arguments, so saving the same number under the same root meets the same
    // path and file key. `suffix` reaches the title alone; size and mtime stay as they were.
    ScannedTrack scanned(int n, int root, const std::string& suffix) const override {
        ScannedTrack s;
        s.root_id = root;
        s.rel_path = "album" + std::to_string(n / 8) + "/" + std::to_string(n) + ".flac";
        s.track.path = (root == 1 ? "/m/" : "/n/") + s.rel_path;
        // Track 14 gets words 14 % 12 = 2 and 14 / 3 = 4, "Émile Café". The pairs repeat every 36
        // numbers, so tracks 0 and 36 are both "Yesterday Yesterday" and share a title.
        s.track.title = std::string(kWords[static_cast<std::size_t>(n) % kWords.size()]) + " " +
                        std::string(kWords[static_cast<std::size_t>(n / 3) % kWords.size()]) +
                        suffix;
        s.track.artist = (n % 3 == 0 ? "Zebra Crossing " : "Yellow Band ") + std::to_string(n / 20);
        // One folder can hold two album titles: tracks 5 and 6 both lie in album0 but are tagged
        // "Quartz 0" and "Mañana 0".
        s.track.album = (n % 5 == 0 ? "Quartz " : "Mañana ") + std::to_string(n / 8);
        s.track.year = 1990 + n % 25;
        s.track.track_num = n % 8 + 1;
        s.track.genre = n % 4 == 0 ? "Jazz" : "Rock";
        s.track.duration_ms = 120'000 + 37 * n;
        s.track.size = 1'000'000 + n;
        s.track.mtime_ms = 1'700'000'000'000 + n;
        s.track.file_key = "key-" + std::to_string(n) + "-" + std::to_string(root);
        s.track.extras->codec = "flac";
        return s;
    }
};

TEST_F(SearchIndexSteps, EveryStepOfAScriptedRunAnswersAsTheStatements) {
    // Needed before the first save, since `save_range` puts every sixth track under root 2.
    testing::exec(db(), "INSERT INTO library_roots (id, path, added_at) VALUES (2, '/n', 1)");
    save_range(0, 90);
    const Store reference = open_search_store(folder_ / "library.db");
    start_catalog_index(store_, kSearchTestTiming);
    ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10)));

    // Prefixes, accents, letter cases and swapped letters of the title words. "rescanned" and
    // "edited" find titles only once the steps that write those words have run.
    const std::vector<std::string> texts = {
        "y",      "Yesterday", "yest",    "yesterdya",   "emile",          "ÉMILE",  "emi",
        "Emlie",  "cafe",      "CAFÉ",    "caef",        "quokka",         "qu",     "Quokak",
        "zebra",  "Zenith",    "zenth",   "mañana",      "manana",         "mnaana", "rescanned",
        "edited", "q z",       "nothing", "yellow band", "crossing zebra",
    };
    // The standard fixes this generator's sequence, and plain `%` is used instead of a
    // distribution, whose results may differ between libraries, so the steps are the same
    // everywhere.
    std::mt19937_64 random(20261219);
    int next_track = 90;
    const auto check = [&](const std::string& step) {
        expect_same_ids(store_, reference, texts, IndexMust::MayDecline, step + ", at once");
        // A failed ASSERT leaves only this lambda; the loop of steps goes on.
        ASSERT_TRUE(store_.index->wait_until_current(std::chrono::seconds(10))) << step;
        const auto answered =
            expect_same_ids(store_, reference, texts, IndexMust::MayDecline, step + ", caught up");
        // At least 13 of the 26 texts, so an index that declines nearly everything can't pass on
        // the statements' answers.
        EXPECT_GE(answered, texts.size() / 2) << step << ": the index answers itself";
    };
    for (int step = 0; step < 16; ++step) {
        switch (static_cast<int>(random() % 7)) {
            case 0:
                save_range(next_track, next_track + 15);
                // Starts at 90, where the first save stopped, and moves on by the batch size, so
                // this step brings numbers not saved before.
                next_track += 15;
                check("a scan of new files");
                break;
            case 1:
                save_range(0, 30, " (rescanned)");
                check("a rescan with changed titles");
                break;
            case 2: {
                const auto ids = some_ids("tracks", random, 4);
                // The title carries the step and is new each time, while the album name has three
                // forms, so a later edit can move tracks into an album an earlier one named.
                const std::vector<std::pair<OverrideField, OverrideValue>> edits = {
                    {OverrideField::Title, OverrideText{"Edited Quokka " + std::to_string(step)}},
                    {OverrideField::Album,
                     OverrideText{"Edited Café " + std::to_string(step % 3)}}};
                ASSERT_TRUE(set_metadata_edits(store_, ids, edits));
                check("edited titles and albums");
                break;
            }
            case 3: {
                // `check` runs twice here, after the tracks are marked missing and again after
                // they are forgotten.
                lose_then_forget(some_ids("tracks", random, 5), check);
                break;
            }
            case 4:
                // An id drawn twice is harmless: the second DELETE matches no row.
                for (const auto id : some_ids("tracks", random, 3))
                    write("DELETE FROM tracks WHERE id = " + std::to_string(id));
                check("deleted songs");
                break;
            case 5:
                // The flag follows the step's parity, so two such steps in a row may set the state
                // the root already has.
                ASSERT_TRUE(set_root_offline(store_, 2, step % 2 == 0));
                check("a root going offline or online");
                break;
            default:
                write("UPDATE albums SET title = 'Zénith ' || id WHERE id % 3 = " +
                      std::to_string(step % 3));
                check("album titles changed");
                break;
        }
    }
    close_store_pools(reference);
}

}  // namespace
}  // namespace zuno::store
