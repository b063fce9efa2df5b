// The store's fast list, search, radio and shuffle queries against their plain statements: the
// same generated library is written into a database with the newest schema and into one that
// stops before the list-index migration, and every answer of ours must equal, row for row and in
// order, what the plain statement gives on the older database.
#include <gtest/gtest.h>

#include <random>

#include "search/trigram_ranking.hpp"
#include "store_test_support.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/radio.hpp"
#include "zuno/store/search_text.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/testing/literal_track_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using domain::SortDirDto;
using domain::TrackPageArgs;
using domain::TrackSortDto;

// Schema version the reference library is built at, while the store's own library passes nullopt
// instead. The plain statements run on the file with this version, so an answer that agrees does
// not depend on anything a later migration added.
constexpr std::int64_t kSchemaBeforeListIndexes = 19;

// One shape serves both library files and the size of the vocabulary. Ids can be compared across
// the two files only because both are generated from the same numbers.
zuno::testing::LibraryShape small_shape() {
    return zuno::testing::small_library_shape();
}

// Some tracks gone and some on an offline root, the same in both databases.
void mark_absent_tracks(sqlite::Connection& db) {
    // The mark 5 must differ from the 7 that the relevance test writes and later clears, or that
    // test would bring these tracks back too. A track can carry both marks: id 713 is 23 * 31, so
    // it is gone and on an offline root.
    testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
}

// Some tracks without an album, the same in both databases: their rows join no album names.
void drop_some_albums(sqlite::Connection& db) {
    testing::exec(db, "UPDATE tracks SET album_id = NULL WHERE id % 37 = 0");
}

// All tests of the suite work on the same two databases, so a test that writes must put the rows
// back, and must make each change in both files. A change in only one would show up as a
// difference between queries that are in fact equivalent.
class EquivalentQueries : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { shared_ = std::make_unique<Shared>(); }
    static void TearDownTestSuite() { shared_.reset(); }

    struct Shared {
        // Members are destroyed in reverse order, so the folder, declared first, outlives the
        // store and the connection that have files open in it.
        testing::TempFolder folder{"zuno-equivalence"};
        Store ours;
        // Optional because the file is copied only in the constructor's body, so there is nothing
        // to connect to when the members are initialised.
        std::optional<sqlite::Connection> plain;
        zuno::testing::Vocabulary vocabulary;

        Shared() {
            // Both libraries are built once per build tree and copied: each test writes to its
            // own copies.
            const auto ours_path = folder / "ours.db";
            const auto plain_path = folder / "plain.db";
            std::filesystem::copy_file(
                zuno::testing::track_library_path(std::nullopt, small_shape()), ours_path);
            std::filesystem::copy_file(
                zuno::testing::track_library_path(kSchemaBeforeListIndexes, small_shape()),
                plain_path);
            {
                // This connection lives only in the inner block: the marks are written and it is
                // closed before the store opens the same file.
                auto db = testing::connect(ours_path);
                mark_absent_tracks(db);
                drop_some_albums(db);
            }
            plain.emplace(testing::connect(plain_path));
            mark_absent_tracks(*plain);
            drop_some_albums(*plain);
            auto opened = open_store(ours_path);
            // A constructor cannot use the fatal ASSERT macros, which return from the function, so
            // a store that does not open is reported by an exception.
            if (!opened)
                throw std::runtime_error(opened.error().debug());
            ours = opened->store;
            std::mt19937_64 random(20261215);
            // The generator's seed is fixed, so each run searches for the same words and a failing
            // text can be reproduced.
            vocabulary = zuno::testing::make_vocabulary(small_shape().words, random);
        }
        // Both users of the files let go of them here, before the members and with them the folder
        // are destroyed.
        ~Shared() {
            close_store_pools(ours);
            plain.reset();
        }
    };
    static std::unique_ptr<Shared> shared_;

    static sqlite::Connection& plain() { return *shared_->plain; }
    static const Store& ours() { return shared_->ours; }
    static const std::vector<std::string>& words() { return shared_->vocabulary.words; }

    // The older database answers through the literal statement and the store through its reader.
    // The id vectors are compared whole, so a different order among equal sort keys fails as well.
    // A failed ASSERT leaves only this helper; the calling test goes on with its next page.
    static void expect_same_page(const TrackPageArgs& args, const std::string& what) {
        auto expected = literal::track_ids(plain(), args);
        ASSERT_TRUE(expected) << what << ": " << expected.error().text();
        auto actual = query_track_ids(*ours().reader, args);
        ASSERT_TRUE(actual) << what << ": " << actual.error().debug();
        EXPECT_EQ(*actual, *expected) << what;
    }
};

std::unique_ptr<EquivalentQueries::Shared> EquivalentQueries::shared_;

TrackPageArgs page(TrackSortDto sort, SortDirDto dir, std::int64_t offset, std::int64_t limit) {
    TrackPageArgs args;
    args.sort = sort;
    args.dir = dir;
    args.offset = offset;
    args.limit = limit;
    return args;
}

TEST_F(EquivalentQueries, ListPagesInEverySortDirectionFilterAndOffset) {
    struct Filter {
        const char* name;
        void (*apply)(domain::TrackFilterDto&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // Filter. Each one changes a fresh copy of the arguments, so filters never add up.
    const Filter filters[] = {
        {"present only", [](domain::TrackFilterDto&) {}},
        {"missing included",
         [](domain::TrackFilterDto& f) { f.missing = domain::MissingFilterDto::Include; }},
        {"missing only",
         [](domain::TrackFilterDto& f) { f.missing = domain::MissingFilterDto::Only; }},
        {"years",
         [](domain::TrackFilterDto& f) {
             f.year_min = 1970;
             f.year_max = 1995;
         }},
        {"liked", [](domain::TrackFilterDto& f) { f.liked = true; }},
        {"rated", [](domain::TrackFilterDto& f) { f.rating_min = 4; }},
        {"lossless", [](domain::TrackFilterDto& f) { f.lossless = true; }},
    };
    // The loop covers every sort only while Relevance is the last enumerator; one added after it
    // would go untested. Each sort gets 2 directions, 7 filters and 4 offsets, which is 56 pages.
    for (int sort = 0; sort <= static_cast<int>(TrackSortDto::Relevance); ++sort)
        for (const auto dir : {SortDirDto::Asc, SortDirDto::Desc})
            for (const auto& filter : filters)
                for (const std::int64_t offset : {0, 37, 1'200, 2'300}) {
                    // Where a filter leaves fewer tracks than the offset, both answers have to be
                    // empty. Offsets 0 and 37 overlap at this limit: positions 37 to 119 are read
                    // by both pages.
                    auto args = page(static_cast<TrackSortDto>(sort), dir, offset, 120);
                    filter.apply(args.filter);
                    expect_same_page(args, std::string(filter.name) + ", sort " +
                                               std::to_string(sort) + ", offset " +
                                               std::to_string(offset));
                }
}

TEST_F(EquivalentQueries, DeepIdListsAndTheWholeLibrary) {
    // The first 2'000 ids are skipped and up to 10'000 after them are compared, far more than the
    // 120 of a list page.
    for (const auto sort : {TrackSortDto::Artist, TrackSortDto::Title, TrackSortDto::Year})
        expect_same_page(page(sort, SortDirDto::Asc, 2'000, 10'000), "deep list");
    expect_same_page(page(TrackSortDto::Duration, SortDirDto::Desc, 0, 10'000), "whole library");
}

// Search texts as the benchmark forms them: prefixes of words of several ranks, single letters,
// two words, and misspellings that only the trigram fallback finds.
std::vector<std::string> search_texts(const std::vector<std::string>& words) {
    std::vector<std::string> out = {"a", "s", "m", "t", "b"};
    // The ranks index the vocabulary without a bounds check, so it needs more than 1'000 words; a
    // smaller shape would read past its end.
    for (std::size_t rank : {0, 3, 10, 40, 100, 300, 1000}) {
        const auto& w = words[rank];
        // Takes prefixes of 3 and 6 bytes as far as the word reaches: a word of 5 bytes gives one
        // text, one of 6 or more gives two, and one under 3 gives none.
        for (std::size_t n = 3; n <= std::min<std::size_t>(6, w.size()); n += 3)
            out.push_back(w.substr(0, n));
    }
    out.push_back(words[1] + " " + words[7].substr(0, 3));
    // Steps through ranks 5, 102, 199 and so on up to 975, at most 11 words, fewer when some are
    // too short.
    for (std::size_t rank = 5; rank < words.size() && rank < 1'000; rank += 97) {
        std::string w = words[rank];
        if (w.size() < 6)
            continue;
        // Exchanging the third and fourth bytes turns "planet" into "plnaet": same length and
        // letters, but other trigrams in the middle.
        std::swap(w[2], w[3]);
        out.push_back(w);
    }
    return out;
}

TEST_F(EquivalentQueries, SearchPlansAndPagesForEveryText) {
    for (const auto& text : search_texts(words())) {
        auto args = page(TrackSortDto::Relevance, SortDirDto::Asc, 0, 500);
        args.filter.text = text;
        auto expected = literal::search_plan(plain(), args);
        ASSERT_TRUE(expected) << text;
        auto actual = search_tracks(*ours().reader, args);
        ASSERT_TRUE(actual) << text;
        // The kind and the expression are compared besides the ids, because two different routes
        // through the search could happen to list the same tracks for one text.
        EXPECT_EQ(actual->kind, expected->kind) << text;
        EXPECT_EQ(actual->ids, expected->ids) << text;
        EXPECT_EQ(actual->expression, expected->expression) << text;
        const std::tuple<TrackSortDto, SortDirDto, std::int64_t> pages[] = {
            {TrackSortDto::Relevance, SortDirDto::Asc, 0},
            {TrackSortDto::Relevance, SortDirDto::Desc, 40},
            {TrackSortDto::Title, SortDirDto::Asc, 0},
            {TrackSortDto::Title, SortDirDto::Desc, 40},
            {TrackSortDto::Artist, SortDirDto::Asc, 0},
        };
        for (const auto& [sort, dir, offset] : pages) {
            auto sorted = page(sort, dir, offset, 200);
            sorted.filter.text = text;
            expect_same_page(sorted, "search " + text);
        }
    }
}

// The fallback's trigram query, which ranks only as many matches as it answers, against the
// plain statement on the same database: the misspellings and words of the search texts, single
// trigrams common enough that many rows tie, and expressions of 48 trigrams, at several counts.
// The ties are counted, so that the test is known to reach the order of equal ranks.
TEST_F(EquivalentQueries, TrigramRankingsOfEveryExpression) {
    // The parameter is unsigned char because plain char may be signed, and then the bytes of a
    // non-ASCII letter would be negative and pass the test.
    const auto ascii = [](const std::string& w) {
        return std::all_of(w.begin(), w.end(), [](unsigned char c) { return c < 0x80; });
    };
    std::vector<std::string> expressions;
    // A text that yields no match expression is left out here, as there would be nothing to match.
    for (const auto& text : search_texts(words()))
        if (auto e = trigram_match_expression({fold_search_text(text)}); !e.empty())
            expressions.push_back(std::move(e));
    // Only ASCII words are cut, since substr counts bytes: three bytes are then exactly three
    // characters, and so a single trigram.
    for (std::size_t rank : {0, 1, 2, 4, 9, 30})
        if (ascii(words()[rank]) && words()[rank].size() >= 3)
            expressions.push_back(trigram_match_expression({words()[rank].substr(0, 3)}));
    for (std::size_t first : {0, 50, 400}) {
        std::vector<std::string> many;
        for (std::size_t i = first; i < first + 16; ++i)
            many.push_back(fold_search_text(words()[i]));
        expressions.push_back(trigram_match_expression(many));
    }
    // The ranking function takes a connection rather than a store, so the newer file is opened a
    // second time beside the store's own pools.
    auto ours_db = testing::connect(shared_->folder / "ours.db");
    std::size_t ties = 0;
    for (const auto& expression : expressions)
        for (const std::int64_t count : {300, 1, 7, 100'000}) {
            // One literal answer is held against the ranking function twice: on the same older
            // file, which tests the function alone, and on the newer file, which also tests that
            // its index ranks the same rows alike.
            auto expected = literal::trigram_rows(plain(), expression, count);
            ASSERT_TRUE(expected) << expression << ": " << expected.error().text();
            auto on_plain = search::ranked_trigram_rows(plain(), expression, count);
            ASSERT_TRUE(on_plain) << expression << ": " << on_plain.error().text();
            EXPECT_EQ(*on_plain, *expected) << expression << ", " << count;
            auto on_ours = search::ranked_trigram_rows(ours_db, expression, count);
            ASSERT_TRUE(on_ours) << expression << ": " << on_ours.error().text();
            EXPECT_EQ(*on_ours, *expected) << expression << ", " << count;
            auto ranks = sqlite::collect_rows(
                plain(),
                "SELECT rank FROM tracks_trigram WHERE tracks_trigram MATCH ?1 ORDER BY rank "
                "LIMIT ?2",
                sqlite::column<double>(0), expression, count);
            ASSERT_TRUE(ranks);
            // The ranks arrive sorted, so equal ones are neighbours and each equal pair counts
            // once: -5, -5, -5, -4 adds 2. Fewer than two ranks add nothing.
            for (std::size_t i = 1; i < ranks->size(); ++i)
                ties += (*ranks)[i] == (*ranks)[i - 1] ? 1 : 0;
        }
    // The sum runs over all expressions and counts, so a tie among the first 300 rows is counted
    // again at 100'000.
    EXPECT_GT(ties, 100u);
}

// Matches in each list order with the list's filters: a letter that most titles have (the
// index of the order is walked), a common prefix and a rare word (the matches are sorted).
TEST_F(EquivalentQueries, SearchPagesInEveryListOrderWithFilters) {
    const std::vector<std::string> texts = {"a", words()[0].substr(0, 3), words()[900]};
    const std::pair<const char*, void (*)(domain::TrackFilterDto&)> filters[] = {
        {"no filter", [](domain::TrackFilterDto&) {}},
        {"rated", [](domain::TrackFilterDto& f) { f.rating_min = 2; }},
        {"liked", [](domain::TrackFilterDto& f) { f.liked = true; }},
        {"years", [](domain::TrackFilterDto& f) { f.year_min = 1985; }},
    };
    for (const auto& text : texts)
        for (const auto sort : {TrackSortDto::Artist, TrackSortDto::Album, TrackSortDto::Added,
                                TrackSortDto::Year, TrackSortDto::Duration})
            for (const auto& [name, apply] : filters)
                for (const auto& [dir, offset] :
                     {std::pair{SortDirDto::Asc, 0}, std::pair{SortDirDto::Desc, 300},
                      std::pair{SortDirDto::Asc, 2'400}}) {
                    // A rare word can have fewer matches than the offset; the page must then be
                    // empty on both sides.
                    auto args = page(sort, dir, offset, 150);
                    args.filter.text = text;
                    apply(args.filter);
                    expect_same_page(args, "search " + text + ", " + name + ", sort " +
                                               std::to_string(static_cast<int>(sort)));
                }
}

// Relevance pages of full-text matches, ranked in the index alone: every missing-track
// treatment, pages deep into the matches and past their end, and a library where most tracks
// are gone, so that the first ranking holds too few present ones and is made again or handed
// to the plain statement.
TEST_F(EquivalentQueries, RelevancePagesOfMatchesWithEveryMissingTreatment) {
    const std::vector<std::string> texts = {"a",
                                            "s",
                                            words()[0].substr(0, 3),
                                            words()[3],
                                            words()[1] + " " + words()[7].substr(0, 3),
                                            words()[900]};
    const std::tuple<SortDirDto, std::int64_t, std::int64_t> windows[] = {
        {SortDirDto::Asc, 0, 500},      {SortDirDto::Desc, 0, 60},     {SortDirDto::Asc, 300, 120},
        {SortDirDto::Desc, 1'100, 400}, {SortDirDto::Asc, 2'400, 200}, {SortDirDto::Asc, 0, 1},
    };
    // One call compares 6 texts, 3 treatments and 6 windows, 108 pages, and the test calls it
    // three times.
    const auto compare_all = [&](const std::string& what) {
        for (const auto& text : texts)
            for (const auto missing :
                 {domain::MissingFilterDto::Hide, domain::MissingFilterDto::Include,
                  domain::MissingFilterDto::Only})
                for (const auto& [dir, offset, limit] : windows) {
                    auto args = page(TrackSortDto::Relevance, dir, offset, limit);
                    args.filter.text = text;
                    args.filter.missing = missing;
                    expect_same_page(args, what + ", search " + text + ", missing " +
                                               std::to_string(static_cast<int>(missing)) +
                                               ", offset " + std::to_string(offset));
                }
    };
    compare_all("some tracks gone");
    auto ours_db = testing::connect(shared_->folder / "ours.db");
    // Runs the same change on both files, so that the lists can differ only through the queries.
    const auto both = [&](const std::string& sql) {
        testing::exec(ours_db, sql);
        testing::exec(plain(), sql);
    };
    // Four in five, then 49 in 50 of the present tracks go, and come back afterwards.
    for (const int kept_one_in : {5, 50}) {
        // With 5, ids 5, 10, 15 and so on stay. The NULL condition spares tracks already gone: id
        // 23 keeps its 5, while id 24 gets 7 and is cleared again below.
        both("UPDATE tracks SET missing_since = 7 WHERE id % " + std::to_string(kept_one_in) +
             " <> 0 AND missing_since IS NULL");
        compare_all("all but one in " + std::to_string(kept_one_in) + " gone");
        // Needed before the next round, which counts on the present tracks being back, and for the
        // tests that share these files.
        both("UPDATE tracks SET missing_since = NULL WHERE missing_since = 7");
    }
}

TEST_F(EquivalentQueries, RadioPicksForEverySeedAndGenerator) {
    std::mt19937_64 seeds(3);
    for (int round = 0; round < 12; ++round) {
        RadioRequest request;
        // Gives an id from 1 to 2'500. The first seed is also excluded, so it cannot be picked
        // itself.
        const auto first = static_cast<std::int64_t>(seeds() % 2'500) + 1;
        request.seed_ids = {first};
        request.exclude_ids = {first};
        // The round number mixes the options: rounds 1, 4, 7 and 10 have a second seed, 2, 6 and
        // 10 add recent plays, 4 and 9 ask for 700 tracks. Round 10 therefore has two seeds and
        // recent plays together.
        if (round % 3 == 1)
            request.seed_ids.push_back(static_cast<std::int64_t>(seeds() % 2'500) + 1);
        request.seed_recent = round % 4 == 2;
        // Long picks run into the second and third passes and past the per-artist cap.
        request.count = round % 5 == 4 ? 700 : 20;
        // Excludes 13 more ids in the long rounds, first + 1, first + 4 and so on to first + 37.
        if (round % 5 == 4)
            for (std::int64_t id = first + 1; id < first + 40; id += 3)
                request.exclude_ids.push_back(id);
        // Each side gets its own generator from the same seed. A shared one would be advanced by
        // the first pick, and the second would draw other numbers. Equal results also need both
        // sides to draw in the same order.
        auto plain_random = RandomSource::from_seed(static_cast<std::uint64_t>(round));
        auto our_random = RandomSource::from_seed(static_cast<std::uint64_t>(round));
        auto expected = literal::radio_pick(plain(), request, plain_random);
        ASSERT_TRUE(expected) << expected.error().text();
        auto actual = choose_radio_tracks(ours(), request, our_random);
        ASSERT_TRUE(actual) << actual.error().message();
        EXPECT_EQ(*actual, *expected) << "round " << round;
        // Two equally short lists would pass the comparison above, so the ordinary rounds must
        // also be full. The rounds of 700 may come back with fewer.
        if (request.count == 20) {
            EXPECT_EQ(actual->size(), 20u) << "round " << round;
        }
    }
}

TEST_F(EquivalentQueries, SmartShuffleOrdersForEveryModeAndGenerator) {
    // A fixed time goes to both sides, so nothing that depends on the age of a play can shift
    // between the two calls.
    const std::int64_t now = 1'765'800'000'000;
    for (int mode = 0; mode <= 3; ++mode)
        for (std::uint64_t seed : {1u, 2u}) {
            const auto shuffle = static_cast<domain::ShuffleMode>(mode);
            auto plain_random = RandomSource::from_seed(seed);
            auto our_random = RandomSource::from_seed(seed);
            std::optional<tracks::TrackRecordDecoder> decoder;
            auto rows = literal::shuffle_rows(
                plain(), kTrackRecordColumns, shuffle, now, plain_random,
                [&](const sqlite::Statement& s) -> std::expected<TrackRecordRow, sqlite::Error> {
                    // The decoder is built from a statement, which exists only once the first row
                    // arrives; the later rows of this mode and seed reuse it.
                    if (!decoder)
                        decoder.emplace(*tracks::track_record_decoder(s));
                    return decoder->decode(s);
                });
            ASSERT_TRUE(rows) << rows.error().text();
            std::vector<domain::Track> expected;
            for (auto& row : *rows)
                expected.push_back(track_from_row(std::move(row)));
            auto actual = smart_shuffle_tracks(ours(), shuffle, now, our_random);
            ASSERT_TRUE(actual) << actual.error().message();
            // Guards against two empty orders counting as equal.
            ASSERT_FALSE(actual->empty());
            // The sizes must agree before the loop, which indexes both lists by the expected
            // length. Whole tracks are compared there, not just ids, and one at a time so that a
            // failure names the first position that differs.
            ASSERT_EQ(actual->size(), expected.size()) << "mode " << mode;
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ((*actual)[i], expected[i]) << "mode " << mode << ", position " << i;
        }
}

}  // namespace
}  // namespace zuno::store
