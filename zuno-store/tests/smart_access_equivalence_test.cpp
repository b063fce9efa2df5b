// The smart playlists' statements that read the ratings or the play statistics first, or a
// narrow range through its index, against the plain statements they replace: the same
// generated library is written into a database with the newest schema and into one that stops
// before the play-count index, and every window of ids and rows, every total and every cover
// mosaic of ours must equal, row for row and in order, what the plain statement (every track
// read from the track table, left-joined to what the document needs) gives on the older one.
// The library has missing and offline tracks that are rated and played, stored zero ratings,
// statistics rows without a play, tracks without a year or a codec, and many ties in plays,
// ratings and titles. A third copy has its catalogue index read: its answers from the index (and
// from the statements while the index is behind) must equal the plain statements' too.
#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "index/current_snapshot.hpp"
#include "index/smart_matches.hpp"
#include "playlists/playlist_row_decode.hpp"
#include "playlists/playlist_rows_sql.hpp"
#include "query/bind_builder.hpp"
#include "smart/smart_query.hpp"
#include "smart_documents.hpp"
#include "store_test_support.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/library_roots.hpp"
#include "zuno/store/playlist_items.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/ratings.hpp"
#include "zuno/store/smart_playlist_writes.hpp"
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
    // Titles LIKE must read as SQLite does: letters outside ASCII (never folded), LIKE's own
    // characters, long texts, a malformed UTF-8 byte and a NUL byte.
    testing::exec(db, "UPDATE tracks SET title = 'Ärger ' || title || ' RAß' WHERE id % 37 = 0");
    testing::exec(db, "UPDATE tracks SET title = 'ärger 100% a_b É' WHERE id % 41 = 0");
    testing::exec(db,
                  "UPDATE tracks SET title = replace(hex(zeroblob(1500)), '0', 'r') || 'A' "
                  "WHERE id % 43 = 0");
    testing::exec(db,
                  "UPDATE tracks SET title = CAST(X'72C3A1C3' AS TEXT) || title WHERE id % 53 = 0");
    testing::exec(db, "UPDATE tracks SET title = CAST(X'5261006162' AS TEXT) WHERE id % 59 = 0");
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

// Every rule kind the catalogue index answers, with the values whose outcome NULL, a missing
// ratings or statistics row, or NOCASE decides: each alone, beside a lossless rule in an
// any-document and in a group, under every sort both ways, every third with a limit.
std::vector<SmartRules> index_documents(const std::string& genre, const std::string& title) {
    std::string shouted = genre;
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::vector<Rule> rules = {
        Rule{Field::Title, Op::Contains, RuleValue{std::string("RA")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string()}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("%")}},
        Rule{Field::Title, Op::NotContains, RuleValue{std::string("a_")}},
        Rule{Field::Title, Op::StartsWith, RuleValue{std::string("t")}},
        Rule{Field::Title, Op::Is, RuleValue{title}},
        Rule{Field::Title, Op::IsNot, RuleValue{title}},
        Rule{Field::Title, Op::IsSet, std::nullopt},
        Rule{Field::Title, Op::NotSet, std::nullopt},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("\xC3\xA9")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("\xC3\x89")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("\xC3\xA4rger")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("rA\xC3\x9F")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("0% A_B")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("_")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string("\xC3")}},
        Rule{Field::Title, Op::Contains, RuleValue{std::string(1200, 'R') + "a"}},
        Rule{Field::Title, Op::NotContains, RuleValue{std::string("\xC3\x84")}},
        Rule{Field::Title, Op::StartsWith, RuleValue{std::string("ra")}},
        Rule{Field::Album, Op::Contains, RuleValue{std::string("E")}},
        Rule{Field::AlbumArtist, Op::NotSet, std::nullopt},
        Rule{Field::AlbumArtist, Op::NotContains, RuleValue{std::string("a")}},
        Rule{Field::Format, Op::Is, RuleValue{std::string("FLAC")}},
        Rule{Field::Format, Op::IsNot, RuleValue{std::string("mp3")}},
        Rule{Field::Format, Op::NotSet, std::nullopt},
        Rule{Field::Bitrate, Op::Gt, bound(300)},
        Rule{Field::SampleRate, Op::IsSet, std::nullopt},
        Rule{Field::Root, Op::Is, bound(1)},
        Rule{Field::Root, Op::IsNot, bound(1)},
        Rule{Field::Artist, Op::Contains, RuleValue{std::string("a")}},
        Rule{Field::Artist, Op::NotSet, std::nullopt},
        Rule{Field::Genre, Op::StartsWith, RuleValue{shouted.substr(0, 2)}},
        Rule{Field::Genre, Op::Is, RuleValue{shouted}},
        Rule{Field::Genre, Op::IsNot, RuleValue{genre}},
        Rule{Field::Genre, Op::Is, RuleValue{std::string("no such genre")}},
        Rule{Field::Genre, Op::IsSet, std::nullopt},
        Rule{Field::Genre, Op::NotSet, std::nullopt},
        Rule{Field::Lossless, Op::Is, RuleValue{false}},
        Rule{Field::Liked, Op::Is, RuleValue{true}},
        Rule{Field::Liked, Op::Is, RuleValue{false}},
        Rule{Field::Year, Op::IsNot, bound(1995)},
        Rule{Field::Year, Op::IsSet, std::nullopt},
        Rule{Field::Year, Op::NotSet, std::nullopt},
        Rule{Field::Year, Op::Lte, bound(1980)},
        Rule{Field::Duration, Op::Lt, bound(200)},
        Rule{Field::Duration, Op::IsNot, bound(0)},
        Rule{Field::Duration, Op::Gte, bound(INT64_MAX / 100)},
        Rule{Field::Rating, Op::IsSet, std::nullopt},
        Rule{Field::Rating, Op::NotSet, std::nullopt},
        Rule{Field::Rating, Op::Is, bound(0)},
        Rule{Field::Added, Op::InLastDays, bound(INT64_MAX / 1000)},
        Rule{Field::Added, Op::NotInLastDays, bound(365)},
        Rule{Field::LastPlayed, Op::NotInLastDays, bound(30)},
        Rule{Field::SkipCount, Op::Gt, bound(0)},
    };
    const Rule lossless{Field::Lossless, Op::Is, RuleValue{true}};
    std::vector<SmartRules> out = {access_document(Match::All, {}, SortBy::Title)};
    std::size_t turn = 0;
    const auto sorted = [&turn](SmartRules doc) {
        const auto at = turn++;
        doc.sort.by = static_cast<SortBy>(at % 9);
        doc.sort.dir = (at / 9) % 2 == 0 ? SortDirection::Asc : SortDirection::Desc;
        if (at % 3 == 0)
            doc.sort.limit = static_cast<std::uint32_t>(1 + at % 60);
        return doc;
    };
    // A text test beside rules that leave it few tracks, or most of them, to look at.
    const Rule contains{Field::Title, Op::Contains, RuleValue{std::string("rA")}};
    const Rule not_contains{Field::Title, Op::NotContains, RuleValue{std::string("E")}};
    const Rule rare{Field::Rating, Op::Gte, bound(9)};
    const Rule common{Field::Year, Op::IsSet, std::nullopt};
    const Rule liked{Field::Liked, Op::Is, RuleValue{true}};
    for (int sort = 0; sort < 9; ++sort) {
        out.push_back(sorted(access_document(Match::All, {contains, rare})));
        out.push_back(sorted(access_document(Match::All, {not_contains, common, liked})));
        out.push_back(sorted(access_document(Match::Any, {contains, rare, not_contains})));
        out.push_back(sorted(
            access_document(Match::Any, {common, domain::Group{Match::All, {contains, rare}}})));
        out.push_back(sorted(
            access_document(Match::All, {domain::Group{Match::Any, {not_contains, liked}}, rare})));
    }
    for (const Rule& rule : rules)
        for (int sort = 0; sort < 18; ++sort) {
            out.push_back(sorted(access_document(Match::All, {rule})));
            if (sort % 3 == 0) {
                out.push_back(sorted(access_document(Match::Any, {rule, lossless})));
                out.push_back(sorted(access_document(
                    Match::All, {domain::Group{Match::Any, {rule, lossless}}, domain::Group{}})));
            }
        }
    return out;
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
        std::filesystem::path pristine_path = folder / "pristine.db";  // ours, never opened
        std::optional<sqlite::Connection> plain;
        std::vector<testing::TrackFacts> facts;
        std::vector<SmartRules> library_documents;
        // A copy of `ours` with its catalogue index read.
        Store indexed;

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
            // Copied before any store opens it, so that the file holds every write.
            std::filesystem::copy_file(ours_path, pristine_path);
            indexed = open_indexed_copy(folder / "indexed.db", CatalogIndexTiming{});
            auto opened = open_store(ours_path);
            if (!opened)
                throw std::runtime_error(opened.error().debug());
            ours = opened->store;
        }
        ~Shared() {
            close_store_pools(indexed);
            close_store_pools(ours);
            plain.reset();
        }
    };
    static std::unique_ptr<Shared> shared_;

    // A copy of the shaped library at `path`, with its catalogue index started and read.
    static Store open_indexed_copy(const std::filesystem::path& path, CatalogIndexTiming timing) {
        std::filesystem::copy_file(path.parent_path() / "pristine.db", path);
        auto opened = open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        start_catalog_index(opened->store, timing);
        if (!opened->store.index->wait_until_current(std::chrono::seconds(60)))
            throw std::runtime_error("the catalogue index was not read");
        return opened->store;
    }

    // The documents the index is checked with: all the others, those made for its rule kinds,
    // and 200 more generated ones that it holds.
    static std::vector<SmartRules> indexed_documents() {
        auto docs = all_documents();
        auto genre = sqlite::one_value<std::string>(*shared_->plain,
                                                    "SELECT name FROM genres LIMIT 1", "a genre");
        EXPECT_TRUE(genre);
        // The title the edges give many tracks, in lower case.
        auto title = sqlite::one_value<std::string>(
            *shared_->plain, "SELECT lower(title) FROM tracks WHERE id = 1", "a title");
        EXPECT_TRUE(title);
        // Bounds the rules refuse are left out.
        for (auto& doc :
             index_documents(genre ? *genre : std::string(), title ? *title : std::string()))
            if (domain::validate_rules(doc))
                docs.push_back(std::move(doc));
        testing::SmartDocuments generated(shared_->facts, kAccessNow, 20261220);
        for (int held = 0, drawn = 0; held < 200 && drawn < 200'000; ++drawn) {
            auto doc = generated.next();
            if (!index::index_answers_smart_rules(doc))
                continue;
            docs.push_back(std::move(doc));
            ++held;
        }
        return docs;
    }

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

TEST_F(SmartAccessEquivalence, TheCatalogueIndexAnswersAsThePlainStatement) {
    const Store& store = shared_->indexed;
    const auto snapshot = index::current_snapshot(store);
    ASSERT_NE(snapshot, nullptr);
    const struct {
        std::int64_t offset, count;
    } windows[] = {{0, 10'000}, {0, 1}, {3, 7}, {-5, 50}, {95, 10}, {1'000, 500}, {5'000, 10}};
    const auto docs = indexed_documents();
    std::size_t held = 0;
    std::vector<PlaylistRow> sidebar;
    std::unordered_map<std::int64_t, SmartTotals> plain_by_id;
    for (const auto& doc : docs) {
        const auto what = domain::wire::write_json(doc);
        const bool answers = index::index_answers_smart_rules(doc);
        held += answers ? 1 : 0;
        const auto plain = plain_totals(doc);
        const auto totals = index::indexed_smart_totals(*snapshot, doc, kAccessNow);
        ASSERT_EQ(totals.has_value(), answers) << what;
        if (totals) {
            EXPECT_EQ(*totals, plain) << what;
        }
        for (const auto& w : windows) {
            const auto ids =
                index::indexed_smart_ids(*snapshot, doc, kAccessNow, w.offset, w.count, 10'000);
            ASSERT_EQ(ids.has_value(), answers) << what;
            if (ids) {
                EXPECT_EQ(*ids, plain_ids(doc, w.offset, w.count))
                    << what << " at " << w.offset << "+" << w.count;
            }
            // The totals and the window from one pass.
            const auto both = index::indexed_smart_totals_and_ids(*snapshot, doc, kAccessNow,
                                                                  w.offset, w.count, 10'000);
            ASSERT_EQ(both.has_value(), answers) << what;
            if (both && ids) {
                EXPECT_EQ(both->totals, plain) << what;
                EXPECT_EQ(both->ids, *ids) << what << " at " << w.offset << "+" << w.count;
            }
        }
        // Through the store, as the commands read them.
        auto own = smart_playlist_totals(store, doc, kAccessClock);
        ASSERT_TRUE(own) << own.error().debug();
        EXPECT_EQ(*own, plain) << what;
        auto count = smart_playlist_count(store, doc, kAccessClock);
        ASSERT_TRUE(count) << count.error().debug();
        EXPECT_EQ(*count, plain.tracks) << what;
        auto ids = smart_playlist_track_ids(store, doc, 3, 40, kAccessClock);
        ASSERT_TRUE(ids) << ids.error().debug();
        EXPECT_EQ(*ids, plain_ids(doc, 3, 40)) << what;
        auto rows = smart_playlist_rows(store, doc, 0, 500, kAccessClock);
        ASSERT_TRUE(rows) << what << ": " << rows.error().debug();
        EXPECT_EQ(
            *rows,
            plain_rows(PlainStatements(doc).window(kTrackListColumns, true, 0, 500, 500),
                       [](sqlite::Statement& s) { return tracks::collect_track_list_rows(s); }))
            << what;
        auto both = smart_playlist_totals_and_rows(store, doc, 0, 500, kAccessClock);
        ASSERT_TRUE(both) << what << ": " << both.error().debug();
        EXPECT_EQ(both->totals, plain) << what;
        EXPECT_EQ(both->rows, *rows) << what;
        const auto texts = serialize_stored_rules(doc);
        ASSERT_TRUE(texts);
        PlaylistRow row;
        row.id = static_cast<std::int64_t>(sidebar.size()) + 1;
        row.name = "Smart";
        row.smart = true;
        row.rules_json = texts->rules_json;
        row.sort_json = texts->sort_json;
        auto summary = playlist_summary(store, row, kAccessClock);
        ASSERT_TRUE(summary) << summary.error().debug();
        EXPECT_EQ(summary->cover_hashes, plain_covers(doc)) << what;
        EXPECT_EQ((SmartTotals{summary->track_count, summary->duration_ms}), plain) << what;
        sidebar.push_back(std::move(row));
        plain_by_id.emplace(sidebar.back().id, plain);
    }
    // The index must have answered (a failed read of its facts would leave every document to
    // the statements, and the comparisons above would still pass).
    EXPECT_GE(held, 200U);
    // The sidebar's totals: every one the index or the shared pass gives is the plain one.
    for (std::size_t from = 0; from < sidebar.size(); from += 40) {
        const std::span<const PlaylistRow> batch(sidebar.data() + from,
                                                 std::min<std::size_t>(40, sidebar.size() - from));
        auto together = live_totals_read_together(store, batch, kAccessClock);
        ASSERT_TRUE(together) << together.error().debug();
        for (const auto& [id, totals] : *together)
            EXPECT_EQ(totals, plain_by_id.at(id))
                << *sidebar[static_cast<std::size_t>(id - 1)].rules_json;
        for (const auto& row : batch)
            if (index::index_answers_smart_rules(
                    *deserialize_stored_rules(*row.rules_json, *row.sort_json))) {
                EXPECT_TRUE(together->contains(row.id)) << *row.rules_json;
            }
    }
    EXPECT_EQ(index::current_snapshot(store), snapshot) << "nothing was written meanwhile";
}

// A commit the index has not read yet: the statements answer the new state, and once the index
// has read it, the index answers the same.
TEST_F(SmartAccessEquivalence, BehindItsLastCommitTheIndexLeavesTheAnswersToTheStatements) {
    testing::TempFolder folder{"zuno-smart-index-behind"};
    std::filesystem::copy_file(shared_->pristine_path, folder / "pristine.db");
    // Slow to read again, so that the answers right after the write come from the statements.
    CatalogIndexTiming slow;
    slow.quiet_before_read = std::chrono::seconds(5);
    slow.longest_behind = std::chrono::seconds(10);
    Store store = open_indexed_copy(folder / "library.db", slow);
    auto docs = preset_documents();
    docs.push_back(access_document(Match::All, {Rule{Field::Rating, Op::Is, bound(7)}},
                                   SortBy::Rating, SortDirection::Desc, 30));
    const auto answers = [&](const SmartRules& doc) {
        auto totals = smart_playlist_totals(store, doc, kAccessClock);
        auto rows = smart_playlist_rows(store, doc, 0, 100, kAccessClock);
        EXPECT_TRUE(totals && rows);
        auto both = smart_playlist_totals_and_rows(store, doc, 0, 100, kAccessClock);
        EXPECT_TRUE(both);
        if (both && totals && rows) {
            EXPECT_EQ(both->totals, *totals);
            EXPECT_EQ(both->rows, *rows);
        }
        return std::pair{totals.value_or(SmartTotals{}),
                         rows.value_or(std::vector<TrackListRow>{})};
    };
    const auto statements = [&](const SmartRules& doc) {
        auto totals = smart_playlist_totals(*store.reader, doc, kAccessClock);
        auto rows = smart_playlist_rows(*store.reader, doc, 0, 100, kAccessClock);
        EXPECT_TRUE(totals && rows);
        return std::pair{totals.value_or(SmartTotals{}),
                         rows.value_or(std::vector<TrackListRow>{})};
    };
    std::vector<std::int64_t> ids;
    for (std::int64_t id = 2; id <= 400; id += 3)
        ids.push_back(id);
    const auto before = answers(docs.back());
    ASSERT_TRUE(set_ratings(store, ids, 7));
    ASSERT_EQ(index::current_snapshot(store), nullptr);
    for (const auto& doc : docs)
        EXPECT_EQ(answers(doc), statements(doc)) << domain::wire::write_json(doc);
    EXPECT_NE(answers(docs.back()), before) << "the new ratings are seen";
    ASSERT_TRUE(store.index->wait_until_current(std::chrono::seconds(60)));
    for (const auto& doc : docs)
        EXPECT_EQ(answers(doc), statements(doc)) << domain::wire::write_json(doc);
    close_store_pools(store);
}

// The playlist store's commits write only the playlist tables, which the index never reads: the
// index read before them stays current through each (the very same read, not read again) and
// its answers stay those of the statements; a commit of track data still puts it behind, and a
// playlist commit then does not make it current again.
TEST_F(SmartAccessEquivalence,
       PlaylistCommitsLeaveTheIndexCurrentAndItsAnswersThoseOfTheStatements) {
    testing::TempFolder folder{"zuno-smart-index-playlists"};
    std::filesystem::copy_file(shared_->pristine_path, folder / "pristine.db");
    // Slow to read again, so that an index made stale stays so while the test looks.
    CatalogIndexTiming slow;
    slow.quiet_before_read = std::chrono::seconds(5);
    slow.longest_behind = std::chrono::seconds(10);
    Store store = open_indexed_copy(folder / "library.db", slow);
    auto docs = preset_documents();
    docs.push_back(access_document(Match::All, {Rule{Field::Rating, Op::Gte, bound(4)}},
                                   SortBy::LastPlayed, SortDirection::Desc, 300));
    docs.push_back(access_document(Match::Any, {Rule{Field::PlayCount, Op::Gt, bound(2)}},
                                   SortBy::Title, SortDirection::Asc, std::nullopt));
    const auto answers = [&](const std::string& step) {
        for (const auto& doc : docs) {
            auto ids = smart_playlist_track_ids(store, doc, 0, 10'000, kAccessClock);
            auto totals = smart_playlist_totals(store, doc, kAccessClock);
            auto rows = smart_playlist_rows(store, doc, 5, 100, kAccessClock);
            ASSERT_TRUE(ids && totals && rows) << step;
            EXPECT_EQ(*ids, plain_ids(doc, 0, 10'000)) << step << domain::wire::write_json(doc);
            EXPECT_EQ(*totals, plain_totals(doc)) << step << domain::wire::write_json(doc);
            auto plain = smart_playlist_rows(*store.reader, doc, 5, 100, kAccessClock);
            ASSERT_TRUE(plain) << step;
            EXPECT_EQ(*rows, *plain) << step << domain::wire::write_json(doc);
        }
    };
    const auto snapshot = index::current_snapshot(store);
    ASSERT_NE(snapshot, nullptr);
    const auto builds = store.index->figures().builds;
    const std::vector<std::int64_t> some = {3, 1, 4, 1, 5, 9, 2, 6};

    auto created = create_playlist(store, "Made", std::nullopt, some, kAccessNow);
    ASSERT_TRUE(created && std::holds_alternative<PlaylistCreated>(*created));
    const auto manual = std::get<PlaylistCreated>(*created).id;
    EXPECT_EQ(index::current_snapshot(store), snapshot) << "a created playlist";
    answers("a created playlist");

    const StoredRulesTexts texts{R"({"version":1,"match":"all","rules":[]})",
                                 R"({"by":"title","dir":"asc","live":false})"};
    auto smart = in_playlist_transaction_if(
        store, [&](PlaylistTransaction& t) -> std::expected<bool, StoreError> {
            auto id = insert_smart_playlist(t, "Snapshot", std::nullopt, texts, kAccessNow);
            if (!id)
                return std::unexpected(id.error());
            auto added =
                add_playlist_items(t, *id, some, std::nullopt, domain::OnDuplicateDto::Add, 1);
            if (!added)
                return std::unexpected(added.error());
            return true;
        });
    ASSERT_TRUE(smart && *smart);
    EXPECT_EQ(index::current_snapshot(store), snapshot) << "a smart snapshot";
    auto added = add_tracks_to_playlist(store, manual, some, 2, domain::OnDuplicateDto::Add, 2);
    ASSERT_TRUE(added && *added);
    std::vector<std::int64_t> entries;
    {
        auto db = testing::connect(folder / "library.db", sqlite::OpenMode::ReadOnly);
        auto read = sqlite::collect_rows(
            db, "SELECT id FROM playlist_items WHERE playlist_id = ?1 ORDER BY position, id",
            sqlite::column<std::int64_t>(0), manual);
        ASSERT_TRUE(read);
        entries = std::move(*read);
    }
    ASSERT_EQ(entries.size(), 16u);
    auto removed = remove_playlist_items(store, manual, std::span(entries).first(2), 3);
    ASSERT_TRUE(removed && *removed == 2);
    auto moved = move_playlist_items(store, manual, std::span(entries).subspan(2, 1), 5, 4);
    ASSERT_TRUE(moved && *moved == 1);
    EXPECT_EQ(index::current_snapshot(store), snapshot) << "added, removed and moved entries";
    answers("edited entries");
    EXPECT_EQ(store.index->figures().builds, builds) << "never read again";

    // A change of track data puts it behind; a playlist commit then leaves it behind.
    std::vector<std::int64_t> rated;
    for (std::int64_t id = 2; id <= 400; id += 3)
        rated.push_back(id);
    ASSERT_TRUE(set_ratings(store, rated, 9));
    ASSERT_EQ(index::current_snapshot(store), nullptr);
    created = create_playlist(store, "Later", std::nullopt, some, kAccessNow);
    ASSERT_TRUE(created && std::holds_alternative<PlaylistCreated>(*created));
    EXPECT_EQ(index::current_snapshot(store), nullptr) << "behind stays behind";
    ASSERT_TRUE(store.index->wait_until_current(std::chrono::seconds(60)));
    EXPECT_NE(index::current_snapshot(store), snapshot);
    close_store_pools(store);
}

// The sidebar's rows with the present tracks taken from the catalogue index: the playlist
// query's counts on the same file, and again once a commit the index has not read takes a
// library folder offline (its tracks are then unavailable, so a stale index would count them
// as present).
TEST_F(SmartAccessEquivalence, TheSidebarRowsFromTheIndexAreThoseOfThePlaylistQuery) {
    testing::TempFolder folder{"zuno-sidebar-rows-index"};
    {
        std::filesystem::copy_file(shared_->pristine_path, folder / "pristine.db");
        auto db = testing::connect(folder / "pristine.db");
        // Playlists holding present, missing and offline tracks, repeated, one of them empty.
        testing::exec(
            db,
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 12) "
            "INSERT INTO playlists (id, name, kind, position, created_at, updated_at) "
            "SELECT k, 'P' || k, 'manual', 13 - k, 1, 1 FROM n");
        testing::exec(
            db,
            "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 2999) "
            "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
            "SELECT 1 + k % 11, 1 + (k * 37) % (SELECT MAX(id) FROM tracks), k, 1 FROM n");
    }
    CatalogIndexTiming slow;
    slow.quiet_before_read = std::chrono::seconds(5);
    slow.longest_behind = std::chrono::seconds(10);
    Store store = open_indexed_copy(folder / "library.db", slow);
    const auto plain = [&] {
        auto db = testing::connect(folder / "library.db", sqlite::OpenMode::ReadOnly);
        auto statement =
            db.prepare(playlists::playlist_rows_sql(playlists::PlaylistRowsScope::All));
        EXPECT_TRUE(statement);
        auto rows = playlists::collect_playlist_rows(*statement);
        EXPECT_TRUE(rows);
        return rows.value_or(std::vector<PlaylistRow>{});
    };
    ASSERT_NE(index::current_snapshot(store), nullptr);
    auto rows = list_playlist_rows(store);
    ASSERT_TRUE(rows) << rows.error().debug();
    const auto before = plain();
    EXPECT_EQ(*rows, before);
    ASSERT_EQ(before.size(), 12u);
    std::int64_t unavailable = 0;
    for (const auto& row : before)
        unavailable += row.unavailable_count;
    EXPECT_GT(unavailable, 0) << "the items name tracks that are not present";

    ASSERT_TRUE(set_root_offline(store, 1, true));
    ASSERT_EQ(index::current_snapshot(store), nullptr);
    rows = list_playlist_rows(store);
    ASSERT_TRUE(rows) << rows.error().debug();
    const auto offline = plain();
    EXPECT_EQ(*rows, offline);
    EXPECT_NE(offline, before) << "the folder's tracks are counted as unavailable";
    ASSERT_TRUE(store.index->wait_until_current(std::chrono::seconds(60)));
    rows = list_playlist_rows(store);
    ASSERT_TRUE(rows) << rows.error().debug();
    EXPECT_EQ(*rows, offline);
    close_store_pools(store);
}

}  // namespace
}  // namespace zuno::store
