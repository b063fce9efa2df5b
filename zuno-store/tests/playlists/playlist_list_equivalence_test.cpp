// The sidebar's fast reads against the plain statements they replace, on a real library.db
// with present, missing and offline tracks: the rows' item counts against the playlist query
// over every playlist, the totals of many live smart playlists read together against each
// one's own totals query, and every completed row either way.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "playlists/playlist_row_decode.hpp"
#include "playlists/playlist_rows_sql.hpp"
#include "smart_documents.hpp"
#include "smart_library.hpp"
#include "zuno/domain/wire/io.hpp"
#include "zuno/store/playlists.hpp"
#include "zuno/store/stored_rules.hpp"
#include "zuno/testing/smart_preview_documents.hpp"

namespace zuno::store {
namespace {

using domain::Field;
using domain::Op;
using domain::Rule;
using domain::RuleValue;
using domain::SmartRules;
using testing::kSmartNow;

// A clock that stands still at kSmartNow. Both sides of a comparison must judge day rules such as
// InLastDays at the same instant; with a moving clock a track near the edge could count in one
// read and not in the other.
const SmartClock kListClock = [] { return kSmartNow; };

SmartRules preset(std::vector<domain::Node> nodes, domain::SortBy by, domain::SortDirection dir,
                  std::optional<std::uint32_t> limit = std::nullopt) {
    SmartRules doc;
    doc.rules = std::move(nodes);
    doc.sort = {by, dir, limit, true};
    return doc;
}

// The rule kinds of the starting documents the rule editor offers.
std::vector<SmartRules> preset_shapes() {
    using domain::SortBy;
    using domain::SortDirection;
    // Only the Gte play count shape has a limit, 100; the others take the default of no limit. The
    // totals tests therefore meet limited and unlimited documents even among these six.
    return {
        preset({Rule{Field::Added, Op::InLastDays, RuleValue{std::int64_t{30}}}}, SortBy::Added,
               SortDirection::Desc),
        preset({Rule{Field::PlayCount, Op::Gte, RuleValue{std::int64_t{1}}}}, SortBy::PlayCount,
               SortDirection::Desc, 100),
        preset({Rule{Field::PlayCount, Op::Is, RuleValue{std::int64_t{0}}}}, SortBy::Added,
               SortDirection::Desc),
        preset({Rule{Field::Liked, Op::Is, RuleValue{true}},
                Rule{Field::LastPlayed, Op::NotInLastDays, RuleValue{std::int64_t{182}}}},
               SortBy::LastPlayed, SortDirection::Asc),
        preset({Rule{Field::Rating, Op::Gte, RuleValue{std::int64_t{9}}}}, SortBy::Rating,
               SortDirection::Desc),
        preset({Rule{Field::Lossless, Op::Is, RuleValue{true}}}, SortBy::Artist,
               SortDirection::Asc),
    };
}

// The library is built once and shared by every test of the suite. A test that needs its own
// playlists deletes the stored ones first, and a test that changes a track must put it back before
// it can return.
class ListEquivalence : public ::testing::Test {
  protected:
    // The library comes first because both connections open its path. The track facts are read
    // once into memory through a connection that ends with this function, while the writer stays
    // open for the whole suite.
    static void SetUpTestSuite() {
        library_ = new testing::SmartLibrary();
        auto db = testing::connect(library_->path(), sqlite::OpenMode::ReadOnly);
        facts_ = new std::vector<testing::TrackFacts>(testing::read_track_facts(db));
        writer_ =
            new sqlite::Connection(testing::connect(library_->path(), sqlite::OpenMode::ReadWrite));
    }
    // The reverse of the set-up order, so the writing connection is gone before the library whose
    // file it has open.
    static void TearDownTestSuite() {
        delete writer_;
        delete facts_;
        delete library_;
    }

    // The rows as the playlist query over every playlist gives them.
    static std::expected<std::vector<PlaylistRow>, std::string> plain_rows() {
        // A new read-only connection for each call, apart from the store's pool, so the reference
        // sees only what has been committed to the file.
        auto db = testing::connect(library_->path(), sqlite::OpenMode::ReadOnly);
        auto statement =
            db.prepare(playlists::playlist_rows_sql(playlists::PlaylistRowsScope::All));
        if (!statement)
            return std::unexpected(statement.error().message);
        auto rows = playlists::collect_playlist_rows(*statement);
        if (!rows)
            return std::unexpected(rows.error().message);
        return *rows;
    }
    // The same rows through the store's own entry point. Its error text comes from debug() and the
    // plain read's from the statement's message, so tests look for a shared phrase instead of
    // comparing the two texts.
    static std::expected<std::vector<PlaylistRow>, std::string> fast_rows() {
        auto rows = list_playlist_rows(library_->store());
        if (!rows)
            return std::unexpected(rows.error().debug());
        return *rows;
    }

    // A statement with bound values, on a connection kept for the writes.
    template <class... Args>
    static void write(const std::string& text, const Args&... args) {
        // A fatal assertion inside a helper returns from the helper only: the test is marked
        // failed but continues with its next statement.
        auto done = writer_->run(text, args...);
        ASSERT_TRUE(done) << text << ": " << done.error().text();
    }

    // The rules go through the store's own serializer, so the row holds texts in the form the
    // store reads back. The caller chooses the id and must keep it distinct from the other rows'.
    static void add_smart(std::int64_t id, const SmartRules& rules, std::int64_t position) {
        const auto texts = serialize_stored_rules(rules);
        ASSERT_TRUE(texts);
        write(
            "INSERT INTO playlists (id, name, kind, rules_json, sort_json, position, created_at, "
            "updated_at) VALUES (?1, 'Smart', 'smart', ?2, ?3, ?4, 1, 1)",
            id, texts->rules_json, texts->sort_json, position);
    }

    static testing::SmartLibrary* library_;
    static std::vector<testing::TrackFacts>* facts_;
    static sqlite::Connection* writer_;
};

testing::SmartLibrary* ListEquivalence::library_ = nullptr;
std::vector<testing::TrackFacts>* ListEquivalence::facts_ = nullptr;
sqlite::Connection* ListEquivalence::writer_ = nullptr;

TEST_F(ListEquivalence, RowsCountTheItemsAsThePlainQuery) {
    auto& sql = library_->sql();
    // Items go before the playlists they name, so no item is left pointing at a deleted playlist.
    sql.exec("DELETE FROM playlist_items; DELETE FROM playlists;");
    const auto max_track = std::stoll(sql.one("SELECT MAX(id) FROM tracks"));
    // A fixed seed draws the same positions, item counts and tracks on every run, so a mismatch
    // can be repeated.
    std::mt19937_64 random(20261219);
    // Playlists in folders and out, positions tied, one soft-deleted, one empty, one smart row
    // with stored items; items repeat tracks, name missing and offline ones, and one names a
    // track that is gone from the table.
    for (std::int64_t id = 1; id <= 24; ++id) {
        // Positions are drawn from 0 to 5 for 24 playlists, so ties are certain and the order
        // among tied rows is compared too. Id 5 becomes the smart row and id 7 the soft-deleted
        // one.
        write(
            "INSERT INTO playlists (id, name, kind, position, created_at, updated_at, deleted_at) "
            "VALUES (?1, 'P' || ?1, CASE WHEN ?1 = 5 THEN 'smart' ELSE 'manual' END, ?2, 1, 1, "
            "CASE WHEN ?1 = 7 THEN 9 END)",
            id, static_cast<std::int64_t>(random() % 6));
        if (id == 3)
            continue;
        // The count is drawn once, in the loop's initializer, and lies between 0 and 39. Positions
        // are 0 to n - 1, so they never reach the 50 used for the entry added below.
        for (std::uint64_t k = 0, n = random() % 40; k < n; ++k)
            write(
                "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
                "VALUES (?1, ?2, ?3, 1)",
                id, static_cast<std::int64_t>(1 + random() % max_track), static_cast<double>(k));
    }
    // Enforcement is switched off just for this entry, whose track 999999 has no row, and on again
    // because later tests write through the same connection.
    sql.exec(
        "PRAGMA foreign_keys = OFF; INSERT INTO playlist_items (playlist_id, track_id, position, "
        "added_at) VALUES (2, 999999, 50, 1); PRAGMA foreign_keys = ON;");
    const auto plain = plain_rows();
    ASSERT_TRUE(plain) << plain.error();
    const auto fast = fast_rows();
    ASSERT_TRUE(fast) << fast.error();
    // Comparing the vectors checks the order of the rows as well as every field the row's equality
    // covers.
    EXPECT_EQ(*fast, *plain);
    // The fixture holds what the counts must tell apart.
    std::int64_t unavailable = 0;
    // If no row had an unavailable item, two reads that both ignored missing tracks would still
    // agree, so the sum must be above zero.
    for (const auto& row : *plain)
        unavailable += row.unavailable_count;
    EXPECT_GT(unavailable, 0);
    // 24 playlists were written and the soft-deleted one is left out, which leaves 23; the empty
    // playlist and the smart one are still listed.
    EXPECT_EQ(plain->size(), 23u);
}

TEST_F(ListEquivalence, AnOverflowingDurationFailsBothWays) {
    auto& sql = library_->sql();
    sql.exec("DELETE FROM playlist_items; DELETE FROM playlists;");
    sql.exec(
        "INSERT INTO playlists (id, name, kind, position, created_at, updated_at) VALUES "
        "(1, 'Long', 'manual', 1, 1, 1)");
    const auto id = library_->id("abc");
    // One track at the largest 64-bit value still fits a sum. The playlist holds it twice, and the
    // second addition passes the range, which SQLite's SUM over integers reports as an error.
    write("UPDATE tracks SET duration_ms = ?1 WHERE id = ?2",
          std::numeric_limits<std::int64_t>::max(), id);
    for (int k = 0; k < 2; ++k)
        write(
            "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
            "VALUES (1, ?1, ?2, 1)",
            id, static_cast<double>(k));
    const auto plain = plain_rows();
    const auto fast = fast_rows();
    // Both reads are finished and the duration restored before the first assertion, because a
    // failing ASSERT leaves the test at once and the shared library would keep the huge value.
    write("UPDATE tracks SET duration_ms = 300000 WHERE id = ?1", id);
    ASSERT_FALSE(plain);
    EXPECT_NE(plain.error().find("integer overflow"), std::string::npos);
    ASSERT_FALSE(fast);
    EXPECT_NE(fast.error().find("integer overflow"), std::string::npos);
}

TEST_F(ListEquivalence, TotalsReadTogetherEqualEachOnesOwn) {
    auto db = testing::connect(library_->path(), sqlite::OpenMode::ReadOnly);
    std::vector<SmartRules> documents = zuno::testing::smart_preview_documents(db);
    for (auto& doc : preset_shapes())
        documents.push_back(std::move(doc));
    // The generator works from the facts of the library's own tracks, with a fixed seed, so the
    // 300 documents are the same on every run.
    testing::SmartDocuments generated(*facts_, kSmartNow, 20261219);
    for (int i = 0; i < 300; ++i)
        documents.push_back(generated.next());
    // Batches of growing size, each a mix of limited and unlimited documents.
    std::size_t from = 0;
    std::size_t counted_together = 0;
    // Batch sizes run 1, 2, 3 and so on: document 0 alone, then 1 and 2, then 3 to 5. The last
    // batch is cut to what remains.
    for (std::size_t size = 1; from < documents.size(); ++size) {
        const std::size_t to = std::min(documents.size(), from + size);
        std::vector<const SmartRules*> batch;
        std::vector<SmartTotals> own;
        for (std::size_t i = from; i < to; ++i) {
            // The batch points into `documents`, so that vector must not grow while the batches
            // run.
            batch.push_back(&documents[i]);
            auto totals = smart_playlist_totals(library_->pool(), documents[i], kListClock);
            ASSERT_TRUE(totals) << totals.error().debug();
            own.push_back(*totals);
        }
        // The answers must come in the order of the batch, since they are compared place by place
        // with each document's own totals.
        auto all = smart_playlists_totals(library_->pool(), batch, kListClock);
        ASSERT_TRUE(all) << all.error().debug();
        ASSERT_EQ(*all, own) << "documents " << from << " to " << to;
        auto together = smart_totals_read_together(library_->pool(), batch, kListClock);
        ASSERT_TRUE(together) << together.error().debug();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // An empty place means this document was not counted in the shared read. Only filled
            // places are compared, and the counter records how many there were.
            if ((*together)[i]) {
                ++counted_together;
                ASSERT_EQ(*(*together)[i], own[i]) << domain::wire::write_json(*batch[i]);
            }
        }
        from = to;
    }
    // Most documents read every track on their own; those that look a few up by id do not.
    EXPECT_GT(counted_together, documents.size() / 2);
    // At least one document must be left out of the shared read, otherwise the batches above would
    // never have mixed the two kinds.
    EXPECT_LT(counted_together, documents.size());
}

TEST_F(ListEquivalence, CompletedRowsAreTheSameWithTheTotalsReadTogether) {
    auto& sql = library_->sql();
    sql.exec("DELETE FROM playlist_items; DELETE FROM playlists;");
    sql.exec(
        "INSERT INTO playlists (id, name, kind, position, created_at, updated_at) VALUES "
        "(1, 'Manual', 'manual', 1, 1, 1)");
    // One present and one missing track, so the manual row also has an unavailable item to carry
    // through its summary.
    write(
        "INSERT INTO playlist_items (playlist_id, track_id, position, added_at) "
        "VALUES (1, ?1, 1, 1), (1, ?2, 2, 1)",
        library_->id("abc"), library_->id("missing"));
    auto db = testing::connect(library_->path(), sqlite::OpenMode::ReadOnly);
    std::vector<SmartRules> documents = zuno::testing::smart_preview_documents(db);
    for (auto& doc : preset_shapes())
        documents.push_back(std::move(doc));
    testing::SmartDocuments generated(*facts_, kSmartNow, 7);
    for (int i = 0; i < 30; ++i) {
        auto doc = generated.next();
        // i = 0, 5, 10, 15, 20 and 25 are not live, which makes six of the thirty.
        doc.sort.live = i % 5 != 0;  // a few snapshots among them
        documents.push_back(std::move(doc));
    }
    // Ids start at 10 to stay clear of the manual row 1 and the unreadable row 2.
    for (std::size_t i = 0; i < documents.size(); ++i)
        add_smart(static_cast<std::int64_t>(10 + i), documents[i], static_cast<std::int64_t>(i));
    // A smart row whose texts do not read, and one whose rules read but fail their check.
    sql.exec(
        "INSERT INTO playlists (id, name, kind, rules_json, sort_json, position, created_at, "
        "updated_at) VALUES (2, 'Unread', 'smart', NULL, NULL, 99, 1, 1)");
    const auto rows = list_playlist_rows(library_->store());
    ASSERT_TRUE(rows) << rows.error().debug();
    const auto known = live_totals_read_together(library_->store(), *rows, kListClock);
    ASSERT_TRUE(known) << known.error().debug();
    std::size_t shared = 0;
    for (const auto& row : *rows) {
        const auto found = known->find(row.id);
        // A row without shared totals passes an empty optional. Such rows stay in the comparison,
        // so the summaries are also checked when nothing was read ahead.
        const std::optional<SmartTotals> totals =
            found == known->end() ? std::nullopt : std::optional(found->second);
        shared += totals ? 1 : 0;
        // Three ways to complete one row: without totals, with them given directly, and with
        // covers first and the totals fetched through a callback. The same clock serves all three.
        const auto alone = playlist_summary(library_->store(), row, kListClock);
        const auto together = playlist_summary(library_->store(), row, kListClock, totals);
        const auto covers_first = playlist_summary_covers_first(library_->store(), row, kListClock,
                                                                [&] { return totals; });
        // A row that cannot be completed must fail in every way alike; values are compared only
        // when there is one.
        ASSERT_EQ(alone.has_value(), together.has_value()) << row.id;
        ASSERT_EQ(alone.has_value(), covers_first.has_value()) << row.id;
        if (alone) {
            EXPECT_EQ(*together, *alone) << row.id;
            EXPECT_EQ(*covers_first, *alone) << row.id;
        }
    }
    // Without enough rows that really had shared totals, the three results could agree simply
    // because each was computed alone.
    EXPECT_GT(shared, 10u);
}

}  // namespace
}  // namespace zuno::store
