// The track search over a real library file: full-text plans, the trigram fallback for
// misspellings, and the page of ids that the filter, the plan and the sort give together.
#include <gtest/gtest.h>

#include <algorithm>

#include "track_library.hpp"
#include "zuno/store/search_text.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store {
namespace {

using testing::exec;

using domain::MissingFilterDto;
using domain::SortDirDto;
using domain::TrackPageArgs;
using domain::TrackSortDto;

// The limit of 500 is far above the number of rows these tests add, so an absent id was dropped by
// the filter or the plan, not cut off by the window.
TrackPageArgs page(std::optional<std::string> text, TrackSortDto sort = TrackSortDto::Title) {
    TrackPageArgs args;
    args.filter.text = std::move(text);
    args.sort = sort;
    args.dir = SortDirDto::Asc;
    args.limit = 500;
    return args;
}

TEST(SearchText, FoldsTrigramsAndScores) {
    EXPECT_EQ(fold_search_text("Beyoncé"), "beyonce");
    EXPECT_EQ(fold_search_text("ÅNGSTRÖM"), "angstrom");
    EXPECT_EQ(fold_search_text("İ"), "i") << "the dot above is a combining mark of the NFD form";
    EXPECT_EQ(word_trigrams("ab"), std::unordered_set<std::string>{});
    EXPECT_EQ(word_trigrams("abab"), (std::unordered_set<std::string>{"aba", "bab"}));
    // The word is one window of three characters but, precomposed, five bytes of UTF-8; a window
    // over bytes would give three pieces and cut letters in half.
    EXPECT_EQ(word_trigrams("ñañ").size(), 1u) << "characters, not bytes";
    // Each word has five trigrams and they share bey, eyo and yon, so the coefficient is 2 * 3 /
    // (5 + 5) = 0.6.
    EXPECT_DOUBLE_EQ(dice_coefficient(word_trigrams("beyonse"), word_trigrams("beyonce")), 0.6);

    // An empty score means that the row does not match at all, which is different from a low
    // score: one query word below the threshold is enough to drop the row.
    struct Case {
        std::string reason;
        std::vector<std::string> words;
        std::string text;
        std::optional<double> score;
    };
    // A word of three or more characters scores 1 when the text contains it and otherwise takes
    // its Dice coefficient; a shorter one must begin a text word. The row gets the mean, so "halo"
    // (1) and "beyonse" (0.6) give 0.8, while "zzzzzz" shares no trigram and fails the row in
    // spite of "halo".
    const std::vector<Case> cases = {
        {"a misspelling passes on its Dice coefficient", {"beyonse"}, "Halo Beyoncé", 0.6},
        {"containing the word scores 1", {"lo"}, "Halo", std::nullopt},
        {"a short word must start some text word", {"ha"}, "Halo Beyoncé", 1.0},
        {"a short word inside a text word fails", {"al"}, "Halo", std::nullopt},
        {"contained long word", {"alo"}, "Halo", 1.0},
        {"every word must reach 0.3", {"halo", "zzzzzz"}, "Halo Beyoncé", std::nullopt},
        {"the mean of the words", {"halo", "beyonse"}, "Halo Beyoncé", 0.8},
        {"no query words fail the row", {}, "Halo", std::nullopt},
        {"text words split at punctuation", {"love"}, "all-you-need-is-love!", 1.0},
    };
    for (const auto& c : cases) {
        auto score = trigram_row_score(c.words, c.text);
        ASSERT_EQ(score.has_value(), c.score.has_value()) << c.reason;
        if (score) {
            EXPECT_NEAR(*score, *c.score, 1e-12) << c.reason;
        }
    }
}

TEST(SearchText, TrigramExpressionTakesAtMost48DistinctTrigrams) {
    std::string word;
    // The characters run from 'A' to 'z', then start again with A and B. None is a double quote
    // and the 58 windows of three are all distinct, so it is the cap that leaves 48, or 96 quote
    // marks.
    for (int i = 0; i < 60; ++i)
        word += static_cast<char>('A' + (i % 58));
    const auto expression = trigram_match_expression({word});
    EXPECT_EQ(std::count(expression.begin(), expression.end(), '"'), 96);
    EXPECT_TRUE(expression.starts_with("\"ABC\" OR \"BCD\""));
    // A quote inside an FTS5 string is written twice; left single, it would end the string early.
    EXPECT_EQ(trigram_match_expression({"a\"bc"}), "\"a\"\"b\" OR \"\"\"bc\"");
    EXPECT_EQ(trigram_match_expression({"abab", "bab"}), "\"aba\" OR \"bab\"");
}

TEST(SearchPlans, ExpressionsOfTheTerms) {
    EXPECT_EQ(track_fts_expression(parse_search_syntax("rock")), "\"rock\"*");
    EXPECT_EQ(track_fts_expression(parse_search_syntax("pink floyd")), "\"pink\"* \"floyd\"*");
    EXPECT_EQ(track_fts_expression(parse_search_syntax("live artist:\"pink floyd\" album:x "
                                                       "genre:\"art rock\"")),
              "\"live\"* {artists album_artist} : \"pink\"* \"floyd\"* {album} : \"x\"* "
              "{genre} : \"art\"* \"rock\"*");
    EXPECT_EQ(track_fts_expression(parse_search_syntax("year:1990")), "");
}

class TrackSearch : public testing::TrackLibrary {};

TEST_F(TrackSearch, PlansByWhatTheTextHolds) {
    for (int i = 0; i < 6; ++i)
        add({"Rock Song " + std::to_string(i), "Band", "Album"});
    // "ab cd" has one full-text hit, fewer than the five that make a result sufficient, so it is
    // the lack of trigrams in two-letter words that keeps its plan on Fts.
    add({"ab cd", "Other"});

    struct Case {
        std::string reason;
        std::optional<std::string> text;
        SearchPlanKind kind;
        std::string expression;
    };
    // "zzqx" and "qqqzzz" are both long enough for trigrams and have no hits. The first stays Fts
    // as a field value, the second because the fallback finds nothing either; its expression then
    // gives an empty page where None would give the whole list.
    const std::vector<Case> cases = {
        {"no text", std::nullopt, SearchPlanKind::None, ""},
        {"blanks only", "   ", SearchPlanKind::None, ""},
        {"only a year: the filter carries it", "year:1990", SearchPlanKind::None, ""},
        {"a lone quote", "\"", SearchPlanKind::None, ""},
        {"a key without value", "artist:", SearchPlanKind::None, ""},
        {"five or more full-text hits stay fts", "rock", SearchPlanKind::Fts, "\"rock\"*"},
        {"field values never take the fallback", "artist:zzqx", SearchPlanKind::Fts,
         "{artists album_artist} : \"zzqx\"*"},
        {"short words give no trigram: no probe", "ab cd", SearchPlanKind::Fts, "\"ab\"* \"cd\"*"},
        {"nothing found anywhere stays fts (an empty page)", "qqqzzz", SearchPlanKind::Fts,
         "\"qqqzzz\"*"},
    };
    for (const auto& c : cases) {
        auto plan = search_tracks(*store().reader, page(c.text));
        ASSERT_TRUE(plan) << plan.error().debug();
        EXPECT_EQ(plan->kind, c.kind) << c.reason;
        EXPECT_EQ(plan->expression, c.expression) << c.reason;
    }
}

TEST_F(TrackSearch, AMisspellingFindsTheAccentedNameThroughTheFallback) {
    const auto halo = add({"Halo", "Beyoncé", "I Am... Sasha Fierce"});
    const auto crazy = add({"Crazy in Love", "Beyoncé", "Dangerously in Love"});
    const auto beyond = add({"Beyond the Sea", "Bobby Darin"});
    add({"Unrelated", "Nobody"});

    auto plan = search_tracks(*store().reader, page("beyonse"));
    ASSERT_TRUE(plan) << plan.error().debug();
    ASSERT_EQ(plan->kind, SearchPlanKind::Ids);
    // "beyond" shares three trigrams of four with "beyonse" (0.67), "beyonce" three of five (0.6).
    EXPECT_EQ(plan->ids.front(), beyond);
    // The two Beyoncé tracks tie at 0.6, so only the first place is checked by order and the rest
    // as a set. Sorting a copy keeps plan->ids intact for the comparison below.
    auto found = plan->ids;
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::int64_t>{halo, crazy, beyond}));

    auto ids = query_track_ids(*store().reader, page("beyonse", TrackSortDto::Relevance));
    ASSERT_TRUE(ids) << ids.error().debug();
    EXPECT_EQ(*ids, plan->ids) << "the relevance order of an id plan is the list's order";
}

TEST_F(TrackSearch, ProbeHitsComeFirstThenTheTrigramHits) {
    const auto a = add({"Zephyr", "Nobody"});
    const auto b = add({"Zephyrus", "Nobody"});
    const auto c = add({"Zephir", "Nobody"});
    // The prefix search finds Zephyr and Zephyrus, fewer than five hits, which brings in the
    // fallback. Zephir shares zep and eph with the query: 2 * 2 / (4 + 4) = 0.5, above the 0.3
    // threshold. The fallback matches the first two as well, so a size of 3 also shows that
    // repeated ids are dropped.
    auto plan = search_tracks(*store().reader, page("zephyr"));
    ASSERT_TRUE(plan) << plan.error().debug();
    ASSERT_EQ(plan->kind, SearchPlanKind::Ids);
    ASSERT_EQ(plan->ids.size(), 3u);
    auto probed = std::vector<std::int64_t>(plan->ids.begin(), plan->ids.begin() + 2);
    std::sort(probed.begin(), probed.end());
    EXPECT_EQ(probed, (std::vector<std::int64_t>{a, b})) << "the two full-text hits first";
    EXPECT_EQ(plan->ids[2], c) << "then the misspelling, listed once";
}

TEST_F(TrackSearch, PunctuationFindsNothingWithoutAnError) {
    add({"Song", "Band"});
    // Punctuation still counts as a search, one that matches no track, whereas the texts of the
    // second loop hold no term and so filter nothing. With one track in the library, sizes 0 and 1
    // tell the two apart.
    for (const std::string text : {"!!!", "-", "*"}) {
        auto ids = query_track_ids(*store().reader, page(text));
        ASSERT_TRUE(ids) << text << ": " << ids.error().debug();
        EXPECT_TRUE(ids->empty()) << text;
    }
    for (const std::string text : {"\"", "\"\"\"", "artist:"}) {
        auto ids = query_track_ids(*store().reader, page(text));
        ASSERT_TRUE(ids) << text << ": " << ids.error().debug();
        EXPECT_EQ(ids->size(), 1u) << text << " gives the whole list";
    }
}

class TrackIdsPage : public testing::TrackLibrary {};

TEST_F(TrackIdsPage, FiltersFoldersPresenceAndLabels) {
    const auto acdc = add({"Back in Black", "AC/DC", "", "AC:DC/Back in Black.flac"});
    const auto live = add({"Live Wire", "AC/DC", "", "AC:DC/Live/Live Wire.flac"});
    const auto top = add({"Top", "X", "", "Top.flac"});
    // The last two arguments mark a track missing and offline, in that order. Each of these two
    // tracks sets a different one, and MissingFilterDto::Only must return both.
    const auto gone = add({"Gone", "X", "", "AC:DC/Gone.flac", std::nullopt, "", "mp3", true});
    const auto off = add({"Off", "X", "", "AC:DC/Off.flac", std::nullopt, "", "mp3", false, true});
    exec(db(),
         "INSERT INTO labels (id, name, color, created_at) VALUES (1, 'Gym', 'red', 1), "
         "(2, 'Chill', 'blue', 1)");
    exec(db(), "INSERT INTO label_tracks VALUES (1, " + std::to_string(acdc) + "), (2, " +
                   std::to_string(acdc) + "), (1, " + std::to_string(live) + ")");

    // Applies one change to a filter on root 1 and returns sorted ids, so the expectations depend
    // on membership and not on page order. A failed query yields an empty list after EXPECT, since
    // ASSERT cannot be used in a lambda that returns a value.
    auto ids_of = [&](auto fill) {
        auto args = page(std::nullopt);
        args.filter.root_id = 1;
        fill(args);
        auto ids = query_track_ids(*store().reader, args);
        EXPECT_TRUE(ids) << ids.error().debug();
        auto sorted = ids ? *ids : std::vector<std::int64_t>{};
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    using Ids = std::vector<std::int64_t>;
    EXPECT_EQ(ids_of([](auto& a) {
                  a.filter.folder = domain::FolderScopeDto{"AC:DC", true};
              }),
              (Ids{acdc, live}))
        << "a folder with a colon, recursively; missing and offline hidden";
    EXPECT_EQ(ids_of([](auto& a) {
                  a.filter.folder = domain::FolderScopeDto{"AC:DC", false};
              }),
              (Ids{acdc}));
    // The empty folder is the root itself; without recursion it holds Top.flac alone.
    EXPECT_EQ(ids_of([](auto& a) {
                  a.filter.folder = domain::FolderScopeDto{"", false};
              }),
              (Ids{top}));
    EXPECT_EQ(ids_of([](auto& a) {
                  a.filter.folder = domain::FolderScopeDto{"AC:DC", true};
                  a.filter.missing = MissingFilterDto::Only;
              }),
              (Ids{gone, off}));
    EXPECT_EQ(ids_of([](auto& a) {
                  a.filter.label_ids = {1, 2};
              }),
              (Ids{acdc}))
        << "two labels: a track needs both";
    // The label is named in the search text here, not by id, and "gym" finds 'Gym' in spite of the
    // different case.
    EXPECT_EQ(ids_of([](auto& a) { a.filter.text = "label:gym"; }), (Ids{acdc, live}));
}

TEST_F(TrackIdsPage, OrdersNaturallyPagesAndClampsTheWindow) {
    for (int i = 0; i < 12; ++i)
        add({"Song " + std::string(1, static_cast<char>('a' + i)), "A"});
    auto args = page(std::nullopt);
    args.limit = 5;
    args.offset = 10;
    auto tail = query_track_ids(*store().reader, args);
    ASSERT_TRUE(tail) << tail.error().debug();
    EXPECT_EQ(tail->size(), 2u);
    args.limit = 0;
    args.offset = -5;
    auto one_row = query_track_ids(*store().reader, args);
    ASSERT_TRUE(one_row);
    EXPECT_EQ(one_row->size(), 1u) << "limit 0 answers one id; a negative offset is 0";
}

TEST_F(TrackIdsPage, ADatabaseFailureCarriesItsCode) {
    add({"Song", "A"});
    // The liked filter makes the query need the dropped table, so SQLite itself fails, and the
    // caller must get an error with this code and not an empty page.
    exec(db(), "DROP TABLE favorites");
    auto args = page(std::nullopt);
    args.filter.liked = true;
    auto ids = query_track_ids(*store().reader, args);
    ASSERT_FALSE(ids);
    EXPECT_EQ(ids.error().code(), "DB_FIND_TRACKS_FAILED");
}

}  // namespace
}  // namespace zuno::store
