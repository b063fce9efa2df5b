// The smart playlists' statements that read the ratings or the play statistics first, or a
// narrow range through its index, against the plain statements they replace: the same
// generated library is written into a database with the newest schema and into one that stops
// before the play-count index, and every window of ids and rows, every total and every cover
// mosaic of ours must equal, row for row and in order, what the plain statement (every track
// read from the track table, left-joined to what the document needs) gives on the older one.
// The library has missing and offline tracks that are rated and played, stored zero ratings,
// statistics rows without a play, tracks without a year or a codec, and many ties in plays,
// ratings and titles.
#include <gtest/gtest.h>

#include <random>

#include "query/bind_builder.hpp"
#include "smart/smart_query.hpp"
#include "smart_documents.hpp"
#include "store_test_support.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/stored_rules.hpp"
#include "zuno/testing/smart_preview_documents.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace zuno::store {
namespace {

using domain::Field;
using domain::Match;
using domain::Op;
using domain::Rule;
using domain::RuleValue;
using domain::SmartRules;
using domain::SortBy;
using domain::SortDirection;
using Range = std::array<std::int64_t, 2>;

constexpr std::int64_t kSchemaBeforePlayCountOrder = 28;
// The generated library's newest plays and additions are just before this.
constexpr std::int64_t kAccessNow = 1'766'000'000'000;
const SmartClock kAccessClock = [] { return kAccessNow; };

zuno::testing::LibraryShape access_shape() {
    return zuno::testing::small_library_shape();
}

// The same changes in both databases: tracks gone and offline (some of them rated and played),
// stored zero ratings, statistics rows left without a play, NULL years and codecs, and titles
// shared in another case so that the play orders' title ties are broken by id.
void shape_access_edges(sqlite::Connection& db) {
    testing::exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    testing::exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    testing::exec(db, "UPDATE tracks SET year = NULL WHERE id % 17 = 0");
    testing::exec(db, "UPDATE tracks SET codec = NULL WHERE id % 29 = 0");
    testing::exec(db, "UPDATE tracks SET title = upper(title) WHERE id % 7 = 0");
    testing::exec(db,
                  "UPDATE tracks SET title = (SELECT title FROM tracks WHERE id = 1) "
                  "WHERE id % 11 = 0");
    testing::exec(db,
                  "INSERT OR REPLACE INTO ratings (track_id, stars, updated_at) "
                  "SELECT id, CASE WHEN id % 13 = 0 THEN 0 ELSE id % 11 END, 1 FROM tracks "
                  "WHERE id % 3 = 0");
    testing::exec(db,
                  "UPDATE track_play_stats SET play_count = 0, last_played_at = NULL "
                  "WHERE track_id % 19 = 0");
}

SmartRules access_document(Match match, std::vector<domain::Node> nodes, SortBy by = SortBy::Artist,
                           SortDirection dir = SortDirection::Asc,
                           std::optional<std::uint32_t> limit = std::nullopt) {
    SmartRules doc;
    doc.match = match;
    doc.rules = std::move(nodes);
    doc.sort = {by, dir, limit, true};
    return doc;
}

RuleValue bound(std::int64_t n) {
    return RuleValue{n};
}

// Documents on each path: every operator of the ratings and the play statistics with bounds on
// both sides of the unrated and unplayed value, alone, beside other rules, in groups and in an
// any-document (which reads the track table); ranges of the added date, the year and the
// duration narrow and wide; each under every sort and both directions, some with a limit.
std::vector<SmartRules> path_documents() {
    std::vector<Rule> rules;
    for (const Field field : {Field::Rating, Field::PlayCount, Field::SkipCount}) {
        for (const Op op : {Op::Is, Op::IsNot, Op::Gt, Op::Gte, Op::Lt, Op::Lte})
            for (const std::int64_t n : {-1, 0, 1, 2, 9})
                rules.push_back(Rule{field, op, bound(n)});
        for (const Range range : {Range{0, 3}, Range{1, 4}, Range{-2, -1}, Range{2, 10}})
            rules.push_back(Rule{field, Op::Between, RuleValue{range}});
        rules.push_back(Rule{field, Op::IsSet, std::nullopt});
        rules.push_back(Rule{field, Op::NotSet, std::nullopt});
    }
    for (const Op op : {Op::InLastDays, Op::NotInLastDays})
        for (const std::int64_t days : {0, 30, 3650})
            rules.push_back(Rule{Field::LastPlayed, op, bound(days)});
    rules.push_back(Rule{Field::LastPlayed, Op::Before, bound(kAccessNow - 40 * 86'400'000LL)});
    rules.push_back(Rule{Field::LastPlayed, Op::After, bound(kAccessNow - 40 * 86'400'000LL)});
    rules.push_back(
        Rule{Field::LastPlayed, Op::Between, RuleValue{Range{0, kAccessNow - 10 * 86'400'000LL}}});
    rules.push_back(Rule{Field::LastPlayed, Op::IsSet, std::nullopt});
    rules.push_back(Rule{Field::LastPlayed, Op::NotSet, std::nullopt});
    for (const std::int64_t days : {1, 30, 365, 100'000})
        rules.push_back(Rule{Field::Added, Op::InLastDays, bound(days)});
    rules.push_back(Rule{Field::Added, Op::After, bound(kAccessNow - 90 * 86'400'000LL)});
    rules.push_back(Rule{Field::Added, Op::Before, bound(kAccessNow - 3000 * 86'400'000LL)});
    rules.push_back(Rule{Field::Added, Op::Between, RuleValue{Range{0, kAccessNow}}});
    for (const Op op : {Op::Is, Op::Gt, Op::Lt})
        rules.push_back(Rule{Field::Year, op, bound(1995)});
    rules.push_back(Rule{Field::Year, Op::Between, RuleValue{Range{1970, 1999}}});
    rules.push_back(Rule{Field::Duration, Op::Gt, bound(400)});
    rules.push_back(Rule{Field::Duration, Op::Between, RuleValue{Range{0, 100'000}}});

    const Rule contains_a{Field::Title, Op::Contains, RuleValue{std::string("a")}};
    const Rule lossless{Field::Lossless, Op::Is, RuleValue{true}};
    std::vector<SmartRules> out;
    std::size_t turn = 0;
    for (const Rule& rule : rules) {
        const auto sort = [&turn] {
            const auto at = turn++;
            return std::pair{static_cast<SortBy>(at % 9),
                             at % 2 == 0 ? SortDirection::Desc : SortDirection::Asc};
        };
        auto [by, dir] = sort();
        out.push_back(access_document(Match::All, {rule}, by, dir));
        std::tie(by, dir) = sort();
        out.push_back(access_document(Match::All, {contains_a, rule}, by, dir, 7));
        std::tie(by, dir) = sort();
        out.push_back(
            access_document(Match::Any, {domain::Group{Match::All, {rule, lossless}}}, by, dir));
        std::tie(by, dir) = sort();
        out.push_back(access_document(Match::Any, {rule, lossless}, by, dir));
        std::tie(by, dir) = sort();
        out.push_back(
            access_document(Match::All, {domain::Group{Match::Any, {rule}}, lossless}, by, dir,
                            turn % 3 == 0 ? std::optional<std::uint32_t>(40) : std::nullopt));
    }
    // Every play-count sort over a statistics-driven document, both ways, with and without a
    // limit.
    for (const auto dir : {SortDirection::Asc, SortDirection::Desc})
        for (const std::optional<std::uint32_t> limit :
             {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{100}})
            out.push_back(access_document(Match::All, {Rule{Field::PlayCount, Op::Gte, bound(1)}},
                                          SortBy::PlayCount, dir, limit));
    return out;
}

// The starting documents the rule editor offers.
std::vector<SmartRules> preset_documents() {
    return {
        access_document(Match::All, {Rule{Field::Added, Op::InLastDays, bound(30)}}, SortBy::Added,
                        SortDirection::Desc),
        access_document(Match::All, {Rule{Field::PlayCount, Op::Gte, bound(1)}}, SortBy::PlayCount,
                        SortDirection::Desc, 100),
        access_document(Match::All, {Rule{Field::PlayCount, Op::Is, bound(0)}}, SortBy::Artist,
                        SortDirection::Asc),
        access_document(Match::All,
                        {Rule{Field::Liked, Op::Is, RuleValue{true}},
                         Rule{Field::LastPlayed, Op::NotInLastDays, bound(182)}},
                        SortBy::LastPlayed, SortDirection::Asc),
        access_document(Match::All, {Rule{Field::Rating, Op::Gte, bound(9)}}, SortBy::Rating,
                        SortDirection::Desc),
        access_document(Match::All, {Rule{Field::Lossless, Op::Is, RuleValue{true}}},
                        SortBy::Artist, SortDirection::Asc),
    };
}

// The statements as they were: every track read from the track table (in turn for the orders
// no index gives, and for totals with a condition), left-joined to the ratings, the album artist
// and the play statistics the document reads.
class PlainStatements {
  public:
    explicit PlainStatements(const SmartRules& rules) : rules_(rules) {}

    void head(SqlBuilder& sql, std::string_view select, bool row_columns, bool table) const {
        bool ratings = row_columns || rules_.sort.by == SortBy::Rating;
        bool album_artist = row_columns;
        bool plays = rules_.sort.by == SortBy::PlayCount || rules_.sort.by == SortBy::LastPlayed;
        const auto note = [&](const Rule& rule) {
            ratings = ratings || rule.field == Field::Rating;
            album_artist = album_artist || rule.field == Field::AlbumArtist;
            plays = plays || rule.field == Field::PlayCount || rule.field == Field::SkipCount ||
                    rule.field == Field::LastPlayed;
        };
        for (const auto& node : rules_.rules) {
            if (const auto* rule = std::get_if<Rule>(&node))
                note(*rule);
            else
                for (const auto& inner : std::get<domain::Group>(node).rules)
                    note(inner);
        }
        sql.push("SELECT ").push(select).push(" FROM tracks t").push(table ? " NOT INDEXED" : "");
        if (ratings)
            sql.push(" LEFT JOIN ratings r ON r.track_id = t.id");
        if (album_artist)
            sql.push(
                " LEFT JOIN albums al ON al.id = t.album_id"
                " LEFT JOIN artists aa ON aa.id = al.album_artist_id");
        if (plays)
            sql.push(" LEFT JOIN track_play_stats pc ON pc.track_id = t.id");
        sql.push(" WHERE +t.missing_since IS NULL AND +t.root_offline = 0");
        if (smart::has_smart_conditions(rules_)) {
            sql.push(" AND ");
            smart::push_smart_condition(sql, rules_, kAccessNow);
        }
    }

    bool unindexed_order() const {
        return rules_.sort.by == SortBy::Rating || rules_.sort.by == SortBy::PlayCount ||
               rules_.sort.by == SortBy::LastPlayed;
    }

    std::string order() const {
        return " ORDER BY " + smart::smart_playlist_order(rules_.sort.by, rules_.sort.dir);
    }

    // The window of the ids or rows, cut as the store cuts it.
    SqlBuilder window(std::string_view select, bool row_columns, std::int64_t offset,
                      std::int64_t count, std::int64_t largest) const {
        offset = std::max<std::int64_t>(offset, 0);
        const std::int64_t cap = rules_.sort.limit ? *rules_.sort.limit : INT64_MAX;
        const std::int64_t size = std::min(
            {std::max<std::int64_t>(count, 1), std::max<std::int64_t>(cap - offset, 0), largest});
        SqlBuilder sql;
        head(sql, select, row_columns, unindexed_order());
        sql.push(order())
            .push(" LIMIT ")
            .push(std::to_string(size))
            .push(" OFFSET ")
            .push(std::to_string(offset));
        return sql;
    }

    SqlBuilder totals() const {
        SqlBuilder sql("SELECT COUNT(*), COALESCE(SUM(d), 0) FROM (");
        head(sql, "t.duration_ms AS d", false, smart::has_smart_conditions(rules_));
        if (rules_.sort.limit)
            sql.push(order()).push(" LIMIT ").push(std::to_string(*rules_.sort.limit));
        sql.push(")");
        return sql;
    }

  private:
    const SmartRules& rules_;
};

class SmartAccessEquivalence : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { shared_ = std::make_unique<Shared>(); }
    static void TearDownTestSuite() { shared_.reset(); }

    struct Shared {
        testing::TempFolder folder{"zuno-smart-access"};
        Store ours;
        std::filesystem::path ours_path = folder / "ours.db";
        std::optional<sqlite::Connection> plain;
        std::vector<testing::TrackFacts> facts;
        std::vector<SmartRules> library_documents;

        Shared() {
            const auto plain_path = folder / "plain.db";
            std::filesystem::copy_file(
                zuno::testing::track_library_path(std::nullopt, access_shape()), ours_path);
            std::filesystem::copy_file(
                zuno::testing::track_library_path(kSchemaBeforePlayCountOrder, access_shape()),
                plain_path);
            {
                auto db = testing::connect(ours_path);
                shape_access_edges(db);
            }
            plain.emplace(testing::connect(plain_path));
            shape_access_edges(*plain);
            facts = testing::read_track_facts(*plain);
            library_documents = zuno::testing::smart_preview_documents(*plain);
            auto opened = open_store(ours_path);
            if (!opened)
                throw std::runtime_error(opened.error().debug());
            ours = opened->store;
        }
        ~Shared() {
            close_store_pools(ours);
            plain.reset();
        }
    };
    static std::unique_ptr<Shared> shared_;

    static std::vector<SmartRules> all_documents() {
        std::vector<SmartRules> docs;
        // The bounds the rules refuse (a negative rating or play count) are left out.
        for (auto doc : path_documents())
            if (domain::validate_rules(doc))
                docs.push_back(std::move(doc));
        for (auto doc : preset_documents())
            docs.push_back(std::move(doc));
        // The benchmark's documents under every sort.
        for (const auto& base : shared_->library_documents) {
            for (int by = 0; by < 9; ++by) {
                SmartRules doc = base;
                doc.sort.by = static_cast<SortBy>(by);
                doc.sort.dir = by % 2 == 0 ? SortDirection::Asc : SortDirection::Desc;
                docs.push_back(std::move(doc));
            }
        }
        testing::SmartDocuments generated(shared_->facts, kAccessNow, 20261219);
        for (int i = 0; i < 300; ++i)
            docs.push_back(generated.next());
        return docs;
    }

    template <class Decode>
    static auto plain_rows(const SqlBuilder& sql, Decode decode) {
        auto statement = query::prepare_built(*shared_->plain, sql);
        EXPECT_TRUE(statement) << sql.sql();
        auto rows = decode(*statement);
        EXPECT_TRUE(rows) << sql.sql();
        return *rows;
    }

    static std::vector<std::int64_t> plain_ids(const SmartRules& doc, std::int64_t offset,
                                               std::int64_t count) {
        return plain_rows(PlainStatements(doc).window("t.id", false, offset, count, 10'000),
                          [](sqlite::Statement& s) {
                              return sqlite::collect_rows(s, sqlite::column<std::int64_t>(0));
                          });
    }

    static SmartTotals plain_totals(const SmartRules& doc) {
        const auto row = plain_rows(PlainStatements(doc).totals(), [](sqlite::Statement& s) {
            return sqlite::one_row(s, "totals", sqlite::columns<std::int64_t, std::int64_t>());
        });
        return SmartTotals{std::get<0>(row), std::get<1>(row)};
    }

    // The first four distinct non-empty covers of the first 64 matches (at most the limit).
    static std::vector<std::string> plain_covers(const SmartRules& doc) {
        const auto texts =
            plain_rows(PlainStatements(doc).window("COALESCE(t.cover_hash, '')", false, 0, 64, 64),
                       [](sqlite::Statement& s) {
                           return sqlite::collect_rows(s, sqlite::column<std::string>(0));
                       });
        std::vector<std::string> covers;
        for (const auto& text : texts)
            if (covers.size() < 4 && !text.empty() &&
                std::find(covers.begin(), covers.end(), text) == covers.end())
                covers.push_back(text);
        return covers;
    }

    static ReaderPool& pool() { return *shared_->ours.reader; }
};

std::unique_ptr<SmartAccessEquivalence::Shared> SmartAccessEquivalence::shared_;

TEST_F(SmartAccessEquivalence, WindowsOfIdsAndRowsAreThoseOfThePlainStatement) {
    const struct {
        std::int64_t offset, count;
    } windows[] = {{0, 10'000}, {0, 1}, {3, 7}, {-5, 50}, {95, 10}, {1'000, 500}};
    for (const auto& doc : all_documents()) {
        const auto what = domain::wire::write_json(doc);
        for (const auto& w : windows) {
            auto ids = smart_playlist_track_ids(pool(), doc, w.offset, w.count, kAccessClock);
            ASSERT_TRUE(ids) << what << ": " << ids.error().debug();
            EXPECT_EQ(*ids, plain_ids(doc, w.offset, w.count))
                << what << " at " << w.offset << "+" << w.count;
        }
        auto rows = smart_playlist_rows(pool(), doc, 0, 500, kAccessClock);
        ASSERT_TRUE(rows) << what << ": " << rows.error().debug();
        EXPECT_EQ(
            *rows,
            plain_rows(PlainStatements(doc).window(kTrackListColumns, true, 0, 500, 500),
                       [](sqlite::Statement& s) { return tracks::collect_track_list_rows(s); }))
            << what;
    }
}

TEST_F(SmartAccessEquivalence, TotalsAreThoseOfThePlainStatementAloneAndTogether) {
    const auto docs = all_documents();
    std::vector<SmartTotals> plain;
    for (const auto& doc : docs) {
        plain.push_back(plain_totals(doc));
        auto own = smart_playlist_totals(pool(), doc, kAccessClock);
        ASSERT_TRUE(own) << own.error().debug();
        EXPECT_EQ(*own, plain.back()) << domain::wire::write_json(doc);
    }
    // In batches, as the sidebar reads its live smart playlists.
    for (std::size_t from = 0; from < docs.size(); from += 40) {
        std::vector<const SmartRules*> batch;
        for (std::size_t i = from; i < std::min(docs.size(), from + 40); ++i)
            batch.push_back(&docs[i]);
        auto together = smart_playlists_totals(pool(), batch, kAccessClock);
        ASSERT_TRUE(together) << together.error().debug();
        for (std::size_t i = 0; i < batch.size(); ++i)
            EXPECT_EQ((*together)[i], plain[from + i]) << domain::wire::write_json(*batch[i]);
    }
}

TEST_F(SmartAccessEquivalence, CoversOfALiveSmartPlaylistAreThoseOfThePlainStatement) {
    for (const auto& doc : all_documents()) {
        const auto texts = serialize_stored_rules(doc);
        ASSERT_TRUE(texts);
        PlaylistRow row;
        row.id = 1;
        row.name = "Smart";
        row.smart = true;
        row.rules_json = texts->rules_json;
        row.sort_json = texts->sort_json;
        auto summary = playlist_summary(shared_->ours, row, kAccessClock);
        ASSERT_TRUE(summary) << summary.error().debug();
        const auto what = domain::wire::write_json(doc);
        EXPECT_EQ(summary->cover_hashes, plain_covers(doc)) << what;
        EXPECT_EQ((SmartTotals{summary->track_count, summary->duration_ms}), plain_totals(doc))
            << what;
    }
}

// The narrower reads are taken where they apply: the ratings or the statistics first for a
// condition that needs their row, the added date's index for a narrow range, the play-count
// index for the play order, and the track table otherwise.
TEST_F(SmartAccessEquivalence, EachStatementReadsTheTracksFromWhereItsConditionsAllow) {
    using smart::SmartDriver;
    using smart::SmartTrackScan;
    const struct {
        const char* why;
        SmartRules doc;
        SmartTrackScan scan;
        SmartDriver driver;
    } cases[] = {
        {"a rating of at least 9", preset_documents()[4], SmartTrackScan::Table,
         SmartDriver::Ratings},
        {"a rating under an indexed order",
         access_document(Match::All, {Rule{Field::Rating, Op::Gt, bound(0)}}),
         SmartTrackScan::Planner, SmartDriver::Ratings},
        {"a rating below 3 holds the unrated",
         access_document(Match::All, {Rule{Field::Rating, Op::Lt, bound(3)}}),
         SmartTrackScan::Table, SmartDriver::Tracks},
        {"played at least once", preset_documents()[1], SmartTrackScan::Table,
         SmartDriver::PlayStats},
        {"played, under an indexed order: the walk of the index stays open", preset_documents()[1],
         SmartTrackScan::Planner, SmartDriver::Tracks},
        {"never played holds the tracks without statistics", preset_documents()[2],
         SmartTrackScan::Table, SmartDriver::Tracks},
        {"played lately",
         access_document(Match::All, {Rule{Field::LastPlayed, Op::InLastDays, bound(3)}}),
         SmartTrackScan::Table, SmartDriver::PlayStats},
        {"not played lately holds the never played",
         access_document(Match::All, {Rule{Field::LastPlayed, Op::NotInLastDays, bound(3)}}),
         SmartTrackScan::Table, SmartDriver::Tracks},
        {"the rating among any rules",
         access_document(Match::Any, {Rule{Field::Rating, Op::Gte, bound(9)},
                                      Rule{Field::Year, Op::Gt, bound(1)}}),
         SmartTrackScan::Table, SmartDriver::Tracks},
        {"the rating in an all-group of an any-document of one entry",
         access_document(Match::Any, {domain::Group{Match::All,
                                                    {Rule{Field::Rating, Op::Gte, bound(9)},
                                                     Rule{Field::Year, Op::Gt, bound(1)}}}}),
         SmartTrackScan::Table, SmartDriver::Ratings},
        {"the ratings before the statistics",
         access_document(Match::All, {Rule{Field::PlayCount, Op::Gt, bound(2)},
                                      Rule{Field::Rating, Op::IsSet, std::nullopt}}),
         SmartTrackScan::Table, SmartDriver::Ratings},
    };
    for (const auto& c : cases)
        EXPECT_EQ(smart::smart_driver(c.doc, c.scan), c.driver) << c.why;

    // The plans of the statements the store runs, on the library.
    const auto plan = [](const SqlBuilder& explain) {
        std::string out;
        auto db = testing::connect(shared_->ours_path, sqlite::OpenMode::ReadOnly);
        auto statement = query::prepare_built(db, explain);
        EXPECT_TRUE(statement);
        auto details = sqlite::collect_rows(*statement, sqlite::column<std::string>(3));
        EXPECT_TRUE(details);
        for (const auto& detail : *details)
            out += detail + "; ";
        return out;
    };
    const auto most_played = preset_documents()[1];
    SqlBuilder walk("EXPLAIN QUERY PLAN ");
    smart::build_smart_query(
        walk, "t.id", most_played, kAccessNow, false,
        smart::SmartAccess{
            .scan = SmartTrackScan::Table, .driver = SmartDriver::PlayStats, .index = {}});
    walk.push(" ORDER BY ")
        .push(smart::smart_playlist_order(most_played.sort.by, most_played.sort.dir,
                                          SmartDriver::PlayStats))
        .push(" LIMIT 100");
    const auto walked = plan(walk);
    EXPECT_NE(walked.find("SCAN pc USING COVERING INDEX idx_track_play_stats_count"),
              std::string::npos)
        << walked;
}

}  // namespace
}  // namespace zuno::store
