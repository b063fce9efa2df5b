// What a smart playlist's rules match on a real library: each edge of the rules' meaning on a
// small library, generated documents against a reference written in plain C++, and hostile
// values that must stay values.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "lib/sqlite/rows.hpp"
#include "query/bind_builder.hpp"
#include "smart/smart_query.hpp"
#include "smart_documents.hpp"
#include "smart_library.hpp"
#include "smart_reference.hpp"
#include "zuno/store/smart_playlists.hpp"

namespace zuno::store {
namespace {

using domain::Field;
using domain::Op;
using domain::Rule;
using domain::RuleValue;
using domain::SmartRules;
using testing::kSmartNow;
using Range = std::array<std::int64_t, 2>;

// Checks the rules by three routes over one library: hand-written cases name the expected tracks,
// generated documents compare the SQL with a plain C++ reference, and extreme or SQL-like values
// go through both. sql_ids takes the public query, unchecked_ids builds and runs the statement
// without validation, and reference evaluates facts read once at set-up. All of them use the
// instant this clock returns, so rules that count days give the same answer on each run. The tests
// must leave the library unchanged, because the facts are not read again.
const SmartClock kMeaningClock = [] { return kSmartNow; };

// Match and sort stay at their defaults, so documents made here differ only in their rule.
SmartRules one_rule(Rule rule) {
    SmartRules doc;
    doc.rules.emplace_back(std::move(rule));
    return doc;
}

class SmartMeaning : public ::testing::Test {
  protected:
    // The library comes first because the facts are read from its file, over a separate read-only
    // connection. They are a snapshot: a later change to the tracks would reach the SQL but not
    // the reference.
    static void SetUpTestSuite() {
        library_ = new testing::SmartLibrary();
        auto db = testing::connect(library_->path(), sqlite::OpenMode::ReadOnly);
        facts_ = new std::vector<testing::TrackFacts>(testing::read_track_facts(db));
    }
    static void TearDownTestSuite() {
        // The facts are plain values and hold no connection. Deleting the library runs its
        // destructor, which closes the store's pools.
        delete facts_;
        delete library_;
    }

    // Asks for the widest window from offset 0, so that the list can be compared whole with the
    // reference.
    static std::vector<std::int64_t> sql_ids(const SmartRules& rules) {
        auto ids =
            smart_playlist_track_ids(library_->pool(), rules, 0, kSmartIdsWindowMax, kMeaningClock);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns
        // void. A failed query is recorded here and then compared as an empty list.
        EXPECT_TRUE(ids) << ids.error().debug();
        return ids ? *ids : std::vector<std::int64_t>{};
    }
    // The built statement run as it stands, without the validation of the queries.
    static std::vector<std::int64_t> unchecked_ids(const SmartRules& rules) {
        SqlBuilder sql;
        // The instant is passed directly, as no clock is involved on this route; it must equal the
        // one the reference uses.
        smart::build_smart_query(sql, "t.id", rules, kSmartNow, false);
        // The order is added by hand because callers compare ordered lists; without it SQLite
        // could return the rows in another order than the reference.
        sql.push(" ORDER BY ").push(smart::smart_playlist_order(rules.sort.by, rules.sort.dir));
        auto db = testing::connect(library_->path(), sqlite::OpenMode::ReadOnly);
        auto statement = query::prepare_built(db, sql);
        EXPECT_TRUE(statement);
        auto ids = sqlite::collect_rows(*statement, sqlite::column<std::int64_t>(0));
        EXPECT_TRUE(ids);
        return *ids;
    }
    // Evaluates the snapshot of facts without SQL, and returns the ids in the document's order.
    static std::vector<std::int64_t> reference(const SmartRules& rules) {
        return testing::SmartReference(*facts_, kSmartNow).ids(rules);
    }

    // Owned by the suite: made in SetUpTestSuite, shared by its tests and freed in
    // TearDownTestSuite.
    static testing::SmartLibrary* library_;
    static std::vector<testing::TrackFacts>* facts_;
};

testing::SmartLibrary* SmartMeaning::library_ = nullptr;
std::vector<testing::TrackFacts>* SmartMeaning::facts_ = nullptr;

// Takes a copy, so the caller's list keeps its order. Duplicates stay, so a track matched twice
// still fails the comparison.
std::vector<std::string> sorted_names(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(SmartMeaning, EachEdgeOfTheRulesMatchesWhatItMeans) {
    // The library also has the tracks "missing" and "offline"; they are left out here because no
    // rule may match them.
    const std::vector<std::string> present = {
        "abc",      "lower",      "special",        "composed",
        "labelled", "at_instant", "before_instant", "other_root"};
    // The complement within the present tracks: all_but({"abc"}) gives the other seven. A
    // misspelled name would exclude nothing, and the case would then expect one track too many.
    auto all_but = [&](std::vector<std::string> out) {
        std::vector<std::string> left;
        for (const auto& n : present)
            if (std::find(out.begin(), out.end(), n) == out.end())
                left.push_back(n);
        return left;
    };
    // The numbers sit on the edges. Duration gt 300 means more than 300,000 ms, so abc at 300,000
    // stays out and lower at 300,001 is in. Added in the last 10 days still holds abc, added
    // exactly 10 days before now. Rating lt 6 holds special with 3 and the unrated tracks, but not
    // abc with 8. In the backslash case the raw string leaves the escape to JSON, so the value is
    // w, one backslash and x.
    const struct {
        const char* why;
        const char* rule;
        std::vector<std::string> matched;
    } cases[] = {
        {"is folds ASCII case", R"({"field":"title","op":"is","value":"abc"})", {"abc", "lower"}},
        {"is_not matches an album artist that is NULL",
         R"({"field":"album_artist","op":"is_not","value":"Ann"})", all_but({"abc"})},
        {"year is_not matches a track with no year",
         R"({"field":"year","op":"is_not","value":1990})", all_but({"abc", "other_root"})},
        {"between includes both ends",
         R"({"field":"year","op":"between","value":[1990,1999]})",
         {"abc", "special", "other_root"}},
        {"rating not_set takes a stored 0 as unrated",
         R"({"field":"rating","op":"not_set","value":null})", all_but({"abc", "special"})},
        {"rating lt matches the unrated", R"({"field":"rating","op":"lt","value":6})",
         all_but({"abc"})},
        {"not_in_last_days matches tracks never played",
         R"({"field":"last_played","op":"not_in_last_days","value":30})", all_but({"abc"})},
        {"in_last_days never matches a track never played",
         R"({"field":"last_played","op":"in_last_days","value":30})",
         {"abc"}},
        {"after holds the instant itself",
         R"({"field":"added","op":"after","value":1600000000000})", all_but({"before_instant"})},
        {"before does not hold the instant",
         R"({"field":"added","op":"before","value":1600000000000})",
         {"before_instant"}},
        {"added in the last days counts back from now",
         R"({"field":"added","op":"in_last_days","value":10})",
         {"abc", "composed", "labelled", "other_root"}},
        {"an artist featured only still is the artist",
         R"({"field":"artist","op":"is","value":"ann"})",
         {"abc", "special"}},
        {"is_not excludes a featured-only artist",
         R"({"field":"artist","op":"is_not","value":"Ann"})", all_but({"abc", "special"})},
        {"a composer is not an artist of the rule",
         R"({"field":"artist","op":"contains","value":"an"})",
         {"abc", "special", "labelled"}},
        {"label is holds through the album",
         R"({"field":"label","op":"is","value":7})",
         {"labelled"}},
        {"label is_not excludes through the album", R"({"field":"label","op":"is_not","value":7})",
         all_but({"labelled"})},
        {"a percent sign is matched literally",
         R"({"field":"title","op":"contains","value":"0% o"})",
         {"special"}},
        {"an underscore is matched literally",
         R"({"field":"title","op":"contains","value":"f_n"})",
         {"special"}},
        {"a lone underscore matches only itself",
         R"({"field":"title","op":"contains","value":"_"})",
         {"special"}},
        {"a backslash is matched literally",
         R"({"field":"title","op":"contains","value":"w\\x"})",
         {"special"}},
        {"starts_with anchors at the start",
         R"({"field":"title","op":"starts_with","value":"50%"})",
         {"special"}},
        {"contains with a blank keeps the blank",
         R"({"field":"title","op":"contains","value":" "})",
         {"special", "composed", "labelled", "at_instant", "before_instant", "other_root"}},
        {"a quote in the value is a quote",
         R"({"field":"title","op":"contains","value":"\"One\" l'"})",
         {"composed"}},
        {"the path is the path below the folder",
         R"({"field":"path","op":"starts_with","value":"rock/"})",
         {"abc", "special"}},
        {"the absolute path is never matched",
         R"({"field":"path","op":"contains","value":"/m/"})",
         {}},
        {"lossless by codec",
         R"({"field":"lossless","op":"is","value":true})",
         {"abc", "labelled", "at_instant", "before_instant", "other_root"}},
        {"not lossless holds a track without a codec",
         R"({"field":"lossless","op":"is","value":false})",
         {"lower", "special", "composed"}},
        {"format not_set holds a track without a codec",
         R"({"field":"format","op":"not_set","value":null})",
         {"lower"}},
        {"genre not_set holds the tracks without a genre",
         R"({"field":"genre","op":"not_set","value":null})",
         {"lower", "labelled", "at_instant", "before_instant"}},
        {"duration in seconds", R"({"field":"duration","op":"gt","value":300})", {"lower"}},
        {"liked", R"({"field":"liked","op":"is","value":true})", {"abc"}},
        {"play count of the never played is 0", R"({"field":"play_count","op":"is","value":0})",
         all_but({"abc", "lower", "labelled"})},
        {"root", R"({"field":"root","op":"is","value":2})", {"other_root"}},
    };
    for (const auto& c : cases) {
        const auto rule = domain::wire::read_json_text<Rule>(c.rule);
        // The rule is dereferenced below, so text that cannot be read as a rule has to end the
        // test here.
        ASSERT_TRUE(rule) << c.why << ": " << rule.error();
        const auto doc = one_rule(*rule);
        // Names are sorted because the table states membership only. A matched missing or offline
        // track would also show up, as the library knows their names too.
        EXPECT_EQ(sorted_names(library_->names(sql_ids(doc))), sorted_names(c.matched)) << c.why;
        // Compared unsorted, so the order must agree with the reference as well.
        EXPECT_EQ(sql_ids(doc), reference(doc)) << c.why << " (reference)";
    }
}

TEST_F(SmartMeaning, AMissingTrackOrAnOfflineFolderIsNeverMatched) {
    // Both hidden tracks are liked, titled ABC and rated 8, so each of these rules would hold for
    // them. With Any, one true rule is enough, so the exclusion has to apply outside the group of
    // rules.
    SmartRules any;
    any.match = domain::Match::Any;
    any.rules = {Rule{Field::Liked, Op::Is, RuleValue{true}},
                 Rule{Field::Title, Op::Is, RuleValue{std::string("ABC")}},
                 Rule{Field::Rating, Op::IsSet, std::nullopt}};
    const auto names = library_->names(sql_ids(any));
    EXPECT_EQ(std::count(names.begin(), names.end(), "missing"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "offline"), 0);
    // abc meets all three rules, lower only the title, in another case, as its stored 0 is
    // unrated, and special only the rating, with 3.
    EXPECT_EQ(sorted_names(names), sorted_names({"abc", "lower", "special"}));
}

TEST_F(SmartMeaning, GeneratedDocumentsMatchTheReferenceInOrder) {
    testing::SmartDocuments documents(*facts_, kSmartNow, 20261217);
    for (int i = 0; i < 400; ++i) {
        const auto doc = documents.next();
        // Both lists are compared as they come, so ties must be ordered alike too. The first
        // difference ends the test and prints the document as JSON.
        ASSERT_EQ(sql_ids(doc), reference(doc)) << domain::wire::write_json(doc);
    }
}

TEST_F(SmartMeaning, HostileValuesStayValues) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Taken before the first hostile value and compared at the end: text that ran as SQL could
    // change the schema or the number of tracks.
    const auto tables_before = library_->sql().rows("SELECT type, name, sql FROM sqlite_master");
    const auto tracks_before = library_->sql().one("SELECT COUNT(*) FROM tracks");
    // The texts try to end a string literal, act as LIKE wildcards or its escape, look like a
    // numbered parameter, or are very long.
    const std::string texts[] = {"'); DROP TABLE tracks; --", "%", "_", "\\", "'", "\"", "?1",
                                 std::string(10'000, 'a')};
    const Op text_ops[] = {Op::Is, Op::IsNot, Op::Contains, Op::NotContains, Op::StartsWith};
    std::vector<SmartRules> checked, unchecked;
    for (const auto& text : texts)
        for (const auto field : {Field::Title, Field::Artist, Field::Genre, Field::AlbumArtist})
            for (const auto op : text_ops) {
                // The check itself sorts each document into one of the lists. std::move is only a
                // cast here; the document is moved inside push_back, after validate_rules has read
                // it.
                auto doc = one_rule(Rule{field, op, RuleValue{text}});
                (domain::validate_rules(doc) ? checked : unchecked).push_back(std::move(doc));
            }
    // A NUL byte is refused by the check; unchecked, equality still treats it as a byte.
    const std::string nul("a\0b", 3);
    for (const auto op : {Op::Is, Op::IsNot})
        unchecked.push_back(one_rule(Rule{Field::Title, op, RuleValue{nul}}));
    // kMax / 1000 + 1 is the first number of seconds that no longer fits in 64 bits as
    // milliseconds: 9,223,372,036,854,776 times 1000 is just above the maximum of
    // 9,223,372,036,854,775,807.
    for (const auto field : {Field::Year, Field::Duration, Field::Rating, Field::PlayCount}) {
        for (const auto op : {Op::Gt, Op::Lt, Op::Is, Op::IsNot})
            for (const auto n : {kMin, kMax, kMax / 1000 + 1})
                unchecked.push_back(one_rule(Rule{field, op, RuleValue{n}}));
        // The second range is reversed, its lower end above its upper one, and the third holds a
        // single value.
        for (const auto range : {Range{kMin, kMax}, Range{kMax, kMin}, Range{kMin, kMin}})
            unchecked.push_back(one_rule(Rule{field, Op::Between, RuleValue{range}}));
    }
    // As a number of days these overflow once turned into milliseconds or subtracted from now; for
    // before and after they are instants at the ends of the range.
    for (const auto field : {Field::Added, Field::LastPlayed})
        for (const auto op : {Op::InLastDays, Op::NotInLastDays, Op::Before, Op::After})
            for (const auto n : {kMin, kMax, kMin + 1, kMax - 1})
                unchecked.push_back(one_rule(Rule{field, op, RuleValue{n}}));
    // The two ends differ: the smallest id is refused by the check, while the largest passes it
    // and has to run as an ordinary query.
    for (const auto op : {Op::Is, Op::IsNot}) {
        unchecked.push_back(one_rule(Rule{Field::Label, op, RuleValue{kMin}}));
        checked.push_back(one_rule(Rule{Field::Label, op, RuleValue{kMax}}));
    }

    // The JSON is cut to 300 characters because one of the texts is 10,000 long.
    for (const auto& doc : checked)
        EXPECT_EQ(sql_ids(doc), reference(doc)) << domain::wire::write_json(doc).substr(0, 300);
    // Empties the log of the queries just run, so that what it holds at the end can only come from
    // the refused documents.
    library_->statements();
    for (const auto& doc : unchecked) {
        // The queries refuse these before any statement; the statement itself still reads them
        // as values.
        auto refused = smart_playlist_track_ids(library_->pool(), doc, 0, 10, kMeaningClock);
        ASSERT_FALSE(refused);
        EXPECT_EQ(store_error_code(refused.error()), "SMART_RULES_INVALID");
        // unchecked_ids opens its own connection, outside the store's pools, so its statements do
        // not enter the log that must stay empty.
        EXPECT_EQ(unchecked_ids(doc), reference(doc))
            << domain::wire::write_json(doc).substr(0, 300);
    }
    // Only equality was run unchecked with the NUL; for a pattern the refusal itself is tested,
    // together with its kind.
    const auto nul_pattern = smart_playlist_track_ids(
        library_->pool(), one_rule(Rule{Field::Title, Op::Contains, RuleValue{nul}}), 0, 10,
        kMeaningClock);
    ASSERT_FALSE(nul_pattern);
    EXPECT_EQ(nul_pattern.error().rules_error()->kind, domain::SmartRulesError::Kind::BadValue);
    // Covers each refused call since the log was emptied: validation has to come before the first
    // statement.
    EXPECT_TRUE(library_->statements().empty());
    EXPECT_EQ(library_->sql().rows("SELECT type, name, sql FROM sqlite_master"), tables_before);
    EXPECT_EQ(library_->sql().one("SELECT COUNT(*) FROM tracks"), tracks_before);
}

}  // namespace
}  // namespace zuno::store
