// The SQL of a smart-rule document: the condition of each field and operator form, the order of
// each sort, the joins, the grouping, and the guard that no value ever becomes SQL text.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "smart/smart_query.hpp"
#include "smart_documents.hpp"

namespace zuno::store::smart {
namespace {

using domain::Field;
using domain::Op;
using domain::Rule;
using domain::RuleValue;
using Range = std::array<std::int64_t, 2>;

// The fixed clock the conditions are compiled against, in milliseconds, since the date cases count
// 86'400'000 to a day. A 30-day window binds 1'000'000'000'000 - 2'592'000'000 = 997'408'000'000,
// whatever the day the test runs on.
constexpr std::int64_t kNow = 1'000'000'000'000;
// The two ends of the 64-bit range drive the saturation cases: a scaled or subtracted value that
// would leave the range has to be bound as the nearest end. A duration of kMax / 10 seconds, times
// 1000, would overflow and is bound as kMax.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Leaving the value out gives a rule with an empty optional, the form the IsSet and NotSet cases
// use. That is not the same as a rule holding empty text.
Rule rule(Field f, Op op, std::optional<RuleValue> value = std::nullopt) {
    return Rule{f, op, std::move(value)};
}
// The explicit std::string matters: RuleValue also has a bool alternative, and which one a bare
// char pointer would pick depends on the variant conversion rules of the language revision.
RuleValue text(const char* s) {
    return RuleValue{std::string(s)};
}
RuleValue num(std::int64_t n) {
    return RuleValue{n};
}

// Each case compares both halves of a compiled rule, the text and the bound values in their order.
// An operator the field does not support compiles to the constant 0, which is false for every row,
// as with Title and Gt or Added and Is. A value of the wrong type is read as a default instead:
// empty text, 0, the range [0, 0] or false.
TEST(SmartQuerySql, EachFieldAndOperatorHasItsConditionAndBinds) {
    // The head stops after AND, so a case appends only its test on a.name and the closing
    // parenthesis. The inner test is positive even for IsNot and NotContains, which only turn IN
    // into NOT IN; a track without a main or featured artist therefore passes them.
    const std::string artist_head =
        "SELECT ta.track_id FROM track_artists ta JOIN artists a ON a.id = ta.artist_id WHERE "
        "ta.role IN ('main', 'feat') AND ";
    // There is no role to filter here, so the head ends at WHERE. IsSet and NotSet share the test
    // g.name <> '', which makes a track whose genres all have empty names count as not set.
    const std::string genre_head =
        "SELECT tg.track_id FROM track_genres tg JOIN genres g ON g.id = tg.genre_id WHERE ";
    // One branch finds a label on the track, the other a label on its album, and each has its own
    // placeholder. A single label id is therefore bound twice: label 7 gives the values {7, 7}.
    const std::string label_tracks =
        "(SELECT lt.track_id FROM label_tracks lt JOIN labels l ON l.id = lt.label_id WHERE "
        "l.id = ? UNION ALL SELECT lat.id FROM label_albums la JOIN labels l ON l.id = "
        "la.label_id JOIN tracks lat ON lat.album_id = la.album_id WHERE l.id = ?)";
    // NULL is handled by the form of the condition, since an ordinary comparison with NULL is not
    // true in SQL. Negative text operators add an IS NULL branch, so a track without a title
    // passes IsNot. Year and the other plain numbers use IS and IS NOT, which take NULL as an
    // ordinary operand. Ratings and counts go through COALESCE, so a track with no row there
    // counts as 0.
    const struct {
        Rule rule;
        std::string sql;
        // LIKE wildcards belong to the bound value: only the outer % signs act as wildcards, and
        // those in the user's text are escaped, so 50%_a\b is bound as %50\%\_a\\b%. Day windows
        // saturate at both steps: kMax days clamp to kMax milliseconds and bind kNow - kMax, which
        // still fits, while kMin days clamp to kMin and the subtraction then clamps to kMax.
        std::vector<SqlValue> binds;
    } cases[] = {
        {rule(Field::Title, Op::Is, text("abc")), "t.title = ? COLLATE NOCASE", {"abc"}},
        {rule(Field::Title, Op::IsNot, text("abc")),
         "(t.title IS NULL OR t.title <> ? COLLATE NOCASE)",
         {"abc"}},
        {rule(Field::Title, Op::Contains, text("50%_a\\b")),
         "t.title LIKE ? ESCAPE '\\'",
         {"%50\\%\\_a\\\\b%"}},
        {rule(Field::Title, Op::NotContains, text("x")),
         "(t.title IS NULL OR t.title NOT LIKE ? ESCAPE '\\')",
         {"%x%"}},
        {rule(Field::Title, Op::StartsWith, text(" a ")), "t.title LIKE ? ESCAPE '\\'", {" a %"}},
        {rule(Field::Album, Op::IsSet), "(t.album_title IS NOT NULL AND t.album_title <> '')", {}},
        {rule(Field::Album, Op::NotSet), "(t.album_title IS NULL OR t.album_title = '')", {}},
        {rule(Field::AlbumArtist, Op::Is, text("Ann")), "aa.name = ? COLLATE NOCASE", {"Ann"}},
        {rule(Field::Path, Op::Contains, text("Rock/")),
         "t.rel_path LIKE ? ESCAPE '\\'",
         {"%Rock/%"}},
        {rule(Field::Format, Op::Is, text("flac")), "t.codec = ? COLLATE NOCASE", {"flac"}},
        {rule(Field::Title, Op::Gt, num(3)), "0", {}},
        {rule(Field::Title, Op::Is, num(3)), "t.title = ? COLLATE NOCASE", {""}},
        {rule(Field::Artist, Op::Is, text("Ann")),
         "t.id IN (" + artist_head + "a.name = ? COLLATE NOCASE)",
         {"Ann"}},
        {rule(Field::Artist, Op::IsNot, text("Ann")),
         "t.id NOT IN (" + artist_head + "a.name = ? COLLATE NOCASE)",
         {"Ann"}},
        {rule(Field::Artist, Op::Contains, text("nn")),
         "t.id IN (" + artist_head + "a.name LIKE ? ESCAPE '\\')",
         {"%nn%"}},
        {rule(Field::Artist, Op::NotContains, text("nn")),
         "t.id NOT IN (" + artist_head + "a.name LIKE ? ESCAPE '\\')",
         {"%nn%"}},
        {rule(Field::Artist, Op::StartsWith, text("A")),
         "t.id IN (" + artist_head + "a.name LIKE ? ESCAPE '\\')",
         {"A%"}},
        {rule(Field::Genre, Op::IsSet), "t.id IN (" + genre_head + "g.name <> '')", {}},
        {rule(Field::Genre, Op::NotSet), "t.id NOT IN (" + genre_head + "g.name <> '')", {}},
        {rule(Field::Genre, Op::Is, text("Jazz")),
         "t.id IN (" + genre_head + "g.name = ? COLLATE NOCASE)",
         {"Jazz"}},
        {rule(Field::Lossless, Op::Is, RuleValue{true}),
         "t.codec IN ('flac', 'alac', 'ape', 'pcm', 'wavpack')",
         {}},
        {rule(Field::Lossless, Op::Is, RuleValue{false}),
         "(t.codec IS NULL OR t.codec NOT IN ('flac', 'alac', 'ape', 'pcm', 'wavpack'))",
         {}},
        {rule(Field::Lossless, Op::Is, text("true")),
         "(t.codec IS NULL OR t.codec NOT IN ('flac', 'alac', 'ape', 'pcm', 'wavpack'))",
         {}},
        {rule(Field::Year, Op::Is, num(1999)), "t.year IS ?", {std::int64_t{1999}}},
        {rule(Field::Year, Op::IsNot, num(1999)), "t.year IS NOT ?", {std::int64_t{1999}}},
        {rule(Field::Year, Op::Gt, num(1)), "t.year > ?", {std::int64_t{1}}},
        {rule(Field::Year, Op::Gte, num(1)), "t.year >= ?", {std::int64_t{1}}},
        {rule(Field::Year, Op::Lt, num(1)), "t.year < ?", {std::int64_t{1}}},
        {rule(Field::Year, Op::Lte, num(1)), "t.year <= ?", {std::int64_t{1}}},
        {rule(Field::Year, Op::Between, RuleValue{Range{1990, 1999}}),
         "t.year BETWEEN ? AND ?",
         {std::int64_t{1990}, std::int64_t{1999}}},
        {rule(Field::Year, Op::Between, num(5)),
         "t.year BETWEEN ? AND ?",
         {std::int64_t{0}, std::int64_t{0}}},
        {rule(Field::Year, Op::IsSet), "t.year IS NOT NULL", {}},
        {rule(Field::Year, Op::NotSet), "t.year IS NULL", {}},
        {rule(Field::Year, Op::Contains, text("x")), "0", {}},
        {rule(Field::Duration, Op::Gt, num(300)), "t.duration_ms > ?", {std::int64_t{300'000}}},
        {rule(Field::Duration, Op::Lt, num(kMax / 10)), "t.duration_ms < ?", {kMax}},
        {rule(Field::Duration, Op::Between, RuleValue{Range{kMin, kMax}}),
         "t.duration_ms BETWEEN ? AND ?",
         {kMin, kMax}},
        {rule(Field::Bitrate, Op::Gte, num(320)), "t.bitrate_kbps >= ?", {std::int64_t{320}}},
        {rule(Field::SampleRate, Op::Is, num(48000)),
         "t.sample_rate_hz IS ?",
         {std::int64_t{48000}}},
        {rule(Field::Rating, Op::Gte, num(8)), "COALESCE(r.stars, 0) >= ?", {std::int64_t{8}}},
        {rule(Field::Rating, Op::IsSet), "COALESCE(r.stars, 0) > 0", {}},
        {rule(Field::Rating, Op::NotSet), "COALESCE(r.stars, 0) = 0", {}},
        {rule(Field::PlayCount, Op::Gt, num(5)),
         "COALESCE(pc.play_count, 0) > ?",
         {std::int64_t{5}}},
        {rule(Field::SkipCount, Op::Lte, num(0)),
         "COALESCE(pc.skip_count, 0) <= ?",
         {std::int64_t{0}}},
        {rule(Field::Added, Op::InLastDays, num(30)),
         "t.added_at >= ?",
         {kNow - 30 * 86'400'000LL}},
        {rule(Field::Added, Op::InLastDays, num(kMax)), "t.added_at >= ?", {kNow - kMax}},
        {rule(Field::Added, Op::InLastDays, num(kMin)), "t.added_at >= ?", {kMax}},
        {rule(Field::LastPlayed, Op::NotInLastDays, num(90)),
         "(pc.last_played_at IS NULL OR pc.last_played_at < ?)",
         {kNow - 90 * 86'400'000LL}},
        {rule(Field::Added, Op::Before, num(77)), "t.added_at < ?", {std::int64_t{77}}},
        {rule(Field::Added, Op::After, num(77)), "t.added_at >= ?", {std::int64_t{77}}},
        {rule(Field::Added, Op::Between, RuleValue{Range{5, 9}}),
         "t.added_at BETWEEN ? AND ?",
         {std::int64_t{5}, std::int64_t{9}}},
        {rule(Field::LastPlayed, Op::IsSet), "pc.last_played_at IS NOT NULL", {}},
        {rule(Field::LastPlayed, Op::NotSet), "pc.last_played_at IS NULL", {}},
        {rule(Field::Added, Op::Is, num(1)), "0", {}},
        {rule(Field::Liked, Op::Is, RuleValue{true}),
         "t.id IN (SELECT f.entity_id FROM favorites f WHERE f.entity = 'track')",
         {}},
        {rule(Field::Liked, Op::Is, RuleValue{false}),
         "t.id NOT IN (SELECT f.entity_id FROM favorites f WHERE f.entity = 'track')",
         {}},
        {rule(Field::Label, Op::Is, num(7)),
         "t.id IN " + label_tracks,
         {std::int64_t{7}, std::int64_t{7}}},
        {rule(Field::Label, Op::IsNot, num(7)),
         "t.id NOT IN " + label_tracks,
         {std::int64_t{7}, std::int64_t{7}}},
        {rule(Field::Label, Op::Is, text("7")),
         "t.id IN " + label_tracks,
         {std::int64_t{0}, std::int64_t{0}}},
        {rule(Field::Root, Op::Is, num(2)), "t.root_id = ?", {std::int64_t{2}}},
        {rule(Field::Root, Op::IsNot, num(2)), "t.root_id <> ?", {std::int64_t{2}}},
    };
    for (const auto& c : cases) {
        // A new builder for each case, so that the text and values of one case do not run into the
        // next.
        SqlBuilder sql;
        compile_rule_condition(sql, c.rule, kNow);
        EXPECT_EQ(sql.sql(), c.sql);
        // The expected text is printed here because a mismatch in the values alone would not tell
        // which case it came from.
        EXPECT_EQ(sql.values(), c.binds) << c.sql;
    }
}

// Every order ends in t.id, which makes it total: tracks that tie on all earlier keys still have
// one fixed place, so a limit cuts the same tracks on each run.
TEST(SmartQuerySql, EachSortHasItsOrder) {
    using domain::SortBy;
    // The artist and album orders have the same six keys and swap only the first two. Disc and
    // track number come before the title, so an album reads in its playing order.
    const std::string artist =
        "t.artist_text COLLATE NOCASE ?, t.album_title COLLATE NOCASE ?, t.disc_no ?, t.track_no "
        "?, t.title COLLATE NOCASE ?, t.id ?";
    const std::string album =
        "t.album_title COLLATE NOCASE ?, t.artist_text COLLATE NOCASE ?, t.disc_no ?, t.track_no "
        "?, t.title COLLATE NOCASE ?, t.id ?";
    const struct {
        SortBy by;
        // A literal ASC marks a key that does not follow the direction. PlayCount descending gives
        // the count DESC but the title and id ASC, so tracks with equal counts stay alphabetical
        // either way.
        std::string order;  // "?" stands for the direction
    } cases[] = {
        {SortBy::Artist, artist},
        {SortBy::Album, album},
        {SortBy::Title, "t.title COLLATE NOCASE ?, t.id ?"},
        {SortBy::Year, "t.year ?, t.artist_text COLLATE NOCASE ?, t.id ?"},
        {SortBy::Duration, "t.duration_ms ?, t.id ?"},
        {SortBy::Added, "t.added_at ?, t.id ?"},
        {SortBy::Rating,
         "COALESCE(r.stars, 0) ?, t.artist_text COLLATE NOCASE ?, t.album_title COLLATE NOCASE ?, "
         "t.track_no ?, t.id ?"},
        {SortBy::PlayCount, "COALESCE(pc.play_count, 0) ?, t.title COLLATE NOCASE ASC, t.id ASC"},
        {SortBy::LastPlayed, "pc.last_played_at ?, t.title COLLATE NOCASE ASC, t.id ASC"},
    };
    for (const auto& c : cases) {
        for (const auto dir : {domain::SortDirection::Asc, domain::SortDirection::Desc}) {
            std::string want = c.order;
            const std::string word = dir == domain::SortDirection::Asc ? "ASC" : "DESC";
            // The search starts again from the front after each replacement and ends because
            // neither ASC nor DESC contains a question mark. Title with Desc becomes t.title
            // COLLATE NOCASE DESC, t.id DESC.
            for (auto at = want.find('?'); at != std::string::npos; at = want.find('?'))
                want.replace(at, 1, word);
            EXPECT_EQ(smart_playlist_order(c.by, dir), want);
        }
    }
}

// Returns the text only and drops the values, since the head cases compare the shape of the query
// and the values of single conditions are checked above.
std::string query_of(const domain::SmartRules& rules, bool row_columns = false) {
    SqlBuilder sql;
    build_smart_query(sql, "t.id", rules, kNow, row_columns);
    return sql.sql();
}

// A join can be asked for by a rule, by the sort or by the row columns, and it appears once
// however many of them ask. In the last case both the rating sort and the row columns need the
// ratings. The order is fixed: ratings, album artist, play statistics.
TEST(SmartQuerySql, TheHeadHasTheJoinsTheDocumentNeedsAndTheGroupsTheirParentheses) {
    // This filter is present even for a document without rules. The unary plus leaves the value as
    // it is but keeps SQLite from using an index for that term.
    const std::string filter = " WHERE +t.missing_since IS NULL AND +t.root_offline = 0";
    const std::string ratings = " LEFT JOIN ratings r ON r.track_id = t.id";
    // Two steps lead from a track to the name: the album by album_id, then the artist by
    // album_artist_id. Both are LEFT joins, so a track without an album stays in the result with
    // aa.name as NULL.
    const std::string album_artist =
        " LEFT JOIN albums al ON al.id = t.album_id LEFT JOIN artists aa ON aa.id = "
        "al.album_artist_id";
    const std::string plays = " LEFT JOIN track_play_stats pc ON pc.track_id = t.id";
    const Rule c1 = rule(Field::Title, Op::Is, text("a"));
    const Rule c2 = rule(Field::Year, Op::Gt, num(1));
    const Rule c3 = rule(Field::Rating, Op::Gte, num(8));
    // The sort defaults to Artist because that order reads only columns of tracks. Any join in a
    // case then comes from what the case itself names.
    auto doc = [](domain::Match match, std::vector<domain::Node> nodes,
                  domain::SortBy by = domain::SortBy::Artist) {
        domain::SmartRules d;
        d.match = match;
        d.rules = std::move(nodes);
        d.sort.by = by;
        return d;
    };
    using domain::Group;
    using domain::Match;
    using domain::SortBy;
    // All rules together stand in one outer pair of parentheses and each group that is kept has
    // its own, hence ((t.year > ?)) for a lone group of one. AND binds tighter than OR, so without
    // the outer pair a document of the Any kind would let missing or offline tracks through on its
    // second rule.
    const struct {
        const char* why;
        domain::SmartRules rules;
        bool row_columns;
        std::string sql;
    } cases[] = {
        {"no rules: every present track", doc(Match::All, {}), false,
         "SELECT t.id FROM tracks t" + filter},
        {"only empty groups count as no rules",
         doc(Match::Any, {Group{Match::All, {}}, Group{Match::Any, {}}}), false,
         "SELECT t.id FROM tracks t" + filter},
        {"any of a rule and a group of all",
         doc(Match::Any, {c1, Group{Match::All, {c2, rule(Field::Year, Op::Lt, num(9))}}}), false,
         "SELECT t.id FROM tracks t" + filter +
             " AND (t.title = ? COLLATE NOCASE OR (t.year > ? AND t.year < ?))"},
        {"an empty group between rules is dropped",
         doc(Match::All, {c1, Group{Match::Any, {}}, c2}), false,
         "SELECT t.id FROM tracks t" + filter + " AND (t.title = ? COLLATE NOCASE AND t.year > ?)"},
        {"a group of one keeps its parentheses", doc(Match::All, {Group{Match::Any, {c2}}}), false,
         "SELECT t.id FROM tracks t" + filter + " AND ((t.year > ?))"},
        {"a rating rule inside a group joins the ratings",
         doc(Match::All, {Group{Match::Any, {c2, c3}}}), false,
         "SELECT t.id FROM tracks t" + ratings + filter +
             " AND ((t.year > ? OR COALESCE(r.stars, 0) >= ?))"},
        {"a last-played sort joins the play statistics", doc(Match::All, {c1}, SortBy::LastPlayed),
         false, "SELECT t.id FROM tracks t" + plays + filter + " AND (t.title = ? COLLATE NOCASE)"},
        {"a rating sort joins the ratings", doc(Match::All, {}, SortBy::Rating), false,
         "SELECT t.id FROM tracks t" + ratings + filter},
        {"an album-artist rule joins the album artist",
         doc(Match::All, {rule(Field::AlbumArtist, Op::IsSet)}), false,
         "SELECT t.id FROM tracks t" + album_artist + filter +
             " AND ((aa.name IS NOT NULL AND aa.name <> ''))"},
        {"a skip-count rule joins the play statistics",
         doc(Match::All, {rule(Field::SkipCount, Op::Gt, num(1))}), false,
         "SELECT t.id FROM tracks t" + plays + filter + " AND (COALESCE(pc.skip_count, 0) > ?)"},
        {"the row columns join the ratings and the album artist", doc(Match::All, {}), true,
         "SELECT t.id FROM tracks t" + ratings + album_artist + filter},
        {"all three joins in their order",
         doc(Match::All, {rule(Field::PlayCount, Op::Gt, num(1))}, SortBy::Rating), true,
         "SELECT t.id FROM tracks t" + ratings + album_artist + plays + filter +
             " AND (COALESCE(pc.play_count, 0) > ?)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query_of(c.rules, c.row_columns), c.sql) << c.why;
}

// Every text value replaced by "x", every number by 0 (ranges by [0, 0]); the shape stays.
domain::SmartRules with_neutral_values(domain::SmartRules rules) {
    // Booleans are left as they are because they choose the SQL instead of being bound: Liked with
    // true gives IN and with false NOT IN, so changing one would rightly change the text. A rule
    // without a value stays without one.
    auto neutral = [](Rule& r) {
        if (!r.value)
            return;
        if (std::holds_alternative<std::string>(*r.value))
            r.value = text("x");
        else if (std::holds_alternative<std::int64_t>(*r.value))
            r.value = num(0);
        else if (std::holds_alternative<Range>(*r.value))
            r.value = RuleValue{Range{0, 0}};
    };
    // A node is either a rule or a group, and a group holds rules only, so one inner loop reaches
    // everything. The document was taken by value, which leaves the caller's copy intact.
    for (auto& node : rules.rules) {
        if (auto* r = std::get_if<Rule>(&node))
            neutral(*r);
        else
            for (auto& inner : std::get<domain::Group>(node).rules)
                neutral(inner);
    }
    return rules;
}

// Each generated document is compiled twice, with its own values and with neutral ones. Equal
// texts show that no value had a part in the SQL, and the checks on the values show that each
// placeholder has its counterpart.
TEST(SmartQuerySql, TheTextIsAFunctionOfTheShapeAloneAndEveryValueIsBound) {
    // Facts with hostile texts, so that the generated values carry quotes, semicolons and
    // comment marks as well as LIKE's special characters.
    std::vector<testing::TrackFacts> facts(3);
    facts[0].title = "'); DROP TABLE tracks; --";
    facts[0].artists = {"O'Brien \"Q\""};
    facts[0].genres = {"50%_off\\"};
    facts[1].title = "é -- /* */ ?";
    // SQLite reads these forms as parameters when they stand in SQL text, but as a bound value
    // they are plain characters. A question mark that slipped into the text would also upset the
    // placeholder count below.
    facts[1].album_title = "?1 :a @b $c";
    facts[1].album_artist = "x' OR '1'='1";
    facts[1].year = 1999;
    facts[1].labels = {4};
    facts[2].title = "plain";
    facts[2].rel_path = "a/b.flac";
    testing::SmartDocuments documents(facts, kNow, 7);
    for (int i = 0; i < 2000; ++i) {
        const auto doc = documents.next();
        SqlBuilder real, neutral;
        // The parity of i switches the row columns, so half the documents are compiled with them
        // and half without. Both builds of a pair must use the same setting, because it changes
        // the joins.
        build_smart_query(real, "t.id", doc, kNow, i % 2 == 0);
        // The shifted clock checks that the current time is bound as well: a date cutoff written
        // into the text would differ between the two builds.
        build_smart_query(neutral, "t.id", with_neutral_values(doc), kNow + 12345, i % 2 == 0);
        ASSERT_EQ(real.sql(), neutral.sql()) << domain::wire::write_json(doc);
        EXPECT_EQ(static_cast<std::size_t>(std::count(real.sql().begin(), real.sql().end(), '?')),
                  real.values().size());
        // This has to stop the test, not just record a failure, since the loop below indexes both
        // lists up to the size of the first.
        ASSERT_EQ(real.values().size(), neutral.values().size());
        // The values differ by design, so only the alternative each one holds is compared: a
        // number must stay a number and a text a text.
        for (std::size_t v = 0; v < real.values().size(); ++v)
            EXPECT_EQ(real.values()[v].index(), neutral.values()[v].index());
    }
}

}  // namespace
}  // namespace zuno::store::smart
