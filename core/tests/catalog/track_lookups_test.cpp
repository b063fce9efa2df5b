// The track lookups over a real library.db: the present track of an id with its main-artist
// text, the refusals of absent tracks, the list rows of a list of ids, and real failures.
#include <gtest/gtest.h>

#include <array>

#include "catalog_library.hpp"
#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/testing/repeated_text.hpp"
#include "zuno/testing/sql_failures.hpp"

namespace zuno::core::catalog {
namespace {

using nlohmann::json;
using zuno::testing::TrackSpec;

// Tracks, credits, covers and ratings are written through library() and read back through
// find_track_by_id and load_track_rows on the same database. The single lookup refuses a missing
// or offline track, while the list lookup returns such a track flagged as unavailable, so the
// tests pin the two down separately. Failures are made on the raw connection from sql() once a
// track is stored. The checks on executed SQL rely on statements() handing over what has run since
// it was last called.
class TrackLookups : public CatalogLibrary {};

TEST_F(TrackLookups, APresentTrackWithItsMainArtistsInCreditOrder) {
    struct Credit {
        std::string name;
        std::string role;
        std::int64_t position;
    };
    struct Case {
        std::vector<Credit> credits;  // artists are made in this order, so ids ascend with it
        std::string artist;
        const char* reason;
    };
    // The first row tells the two orderings apart: A1 is made first and has the lower id, but B1
    // holds position 0, so ordering by artist id would give "A1, B1" and fail. The second row
    // gives both credits position 0, so the id decides.
    const std::vector<Case> cases = {
        {{{"A1", "main", 1}, {"B1", "main", 0}}, "B1, A1", "position first, not artist id"},
        {{{"A2", "main", 0}, {"B2", "main", 0}}, "A2, B2", "equal positions by artist id"},
        {{{"A3", "feat", 0}, {"B3", "composer", 0}}, "", "no main credit: empty, not null"},
        {{{"A4", "main", 0}, {"B4", "feat", 1}}, "A4", "featured credits never join in"},
    };
    for (const auto& c : cases) {
        // Each case gets a track of its own, so the credits of one row cannot leak into the artist
        // text of the next.
        const auto id = library().add(TrackSpec("Song"));
        for (const auto& credit : c.credits) {
            library().credit(id, credit.name, credit.role, credit.position);
        }
        auto found = find_track_by_id(catalog(), id);
        ASSERT_TRUE(found) << found.error().message();
        EXPECT_EQ(found->artist, c.artist) << c.reason;
    }
}

TEST_F(TrackLookups, TheTrackJsonCarriesTheSeventeenKeysInOrder) {
    const auto id = library().add(TrackSpec("Title", "Singer", "Record", "", 1999, "Jazz"));
    // A featured credit on top of the main one: the artist expected below is still "Singer" alone.
    library().credit(id, "Guest", "feat", 1);
    library().cover(id, "0123456789abcdef0123456789abcdef.jpg", "#112233");
    auto found = find_track_by_id(catalog(), id);
    ASSERT_TRUE(found) << found.error().message();
    const auto written = json::parse(domain::wire::write_json(*found));
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) {
        keys.push_back(key);
    }
    // nlohmann::json sorts keys; the order is checked on the text itself.
    const std::string text = domain::wire::write_json(*found);
    const std::array<const char*, 17> order = {
        "id",        "path",    "title",      "artist",    "album",      "albumArtist",
        "composer",  "genre",   "year",       "trackNum",  "trackTotal", "discNum",
        "discTotal", "comment", "durationMs", "coverHash", "createdAt"};
    // The loop below looks up expected names only, so an extra key would pass it. The count
    // catches that.
    EXPECT_EQ(keys.size(), order.size()) << text;
    std::size_t last = 0;
    for (const char* key : order) {
        // The quotes and the colon belong to the search: without them "album" would also match
        // inside "albumArtist".
        const auto at = text.find("\"" + std::string(key) + "\":");
        ASSERT_NE(at, std::string::npos) << key;
        // The opening brace of the object puts the first key at offset 1 or later, so starting
        // from 0 lets it pass. After that each key must stand further right than the one before.
        EXPECT_GT(at, last == 0 ? 0 : last) << key << " out of order in " << text;
        last = at;
    }
    EXPECT_EQ(written["artist"], "Singer");
    EXPECT_EQ(written["album"], "Record");
    EXPECT_EQ(written["albumArtist"], "Singer") << "the album's artist, not a credit";
    EXPECT_EQ(written["genre"], "Jazz");
    EXPECT_EQ(written["year"], 1999);
    EXPECT_EQ(written["coverHash"], "0123456789abcdef0123456789abcdef.jpg");
    EXPECT_EQ(written["createdAt"], "1970-01-01T00:00:00.001Z") << "added_at 1 ms";

    // A track with nothing but a title shows which absent values are empty text and which are
    // null: album and coverHash are "", albumArtist is null.
    const auto bare = find_track_by_id(catalog(), library().add(TrackSpec("Loose")));
    ASSERT_TRUE(bare);
    const auto bare_json = json::parse(domain::wire::write_json(*bare));
    EXPECT_EQ(bare_json["album"], "") << "no album: empty text";
    EXPECT_TRUE(bare_json["albumArtist"].is_null());
    EXPECT_EQ(bare_json["coverHash"], "");
}

TEST_F(TrackLookups, AnAbsentTrackIsNotFound) {
    // The two flags are set on separate tracks, so each one must lead to the refusal by itself.
    TrackSpec missing("Gone");
    missing.missing = true;
    TrackSpec offline("Unplugged");
    offline.offline = true;
    const struct {
        std::int64_t id;
        const char* reason;
    } cases[] = {
        {library().add(missing), "missing on disk"},
        {library().add(offline), "in an offline root"},
        {4242, "no such track"},
    };
    for (const auto& c : cases) {
        auto found = find_track_by_id(catalog(), c.id);
        ASSERT_FALSE(found) << c.reason;
        // The three causes share one code and message, so a caller cannot tell a deleted file from
        // an unplugged root or an unknown id.
        EXPECT_EQ(found.error().code(), "TRACK_NOT_FOUND") << c.reason;
        EXPECT_EQ(found.error().message(), "This track no longer exists");
        EXPECT_EQ(found.error().severity(), domain::Severity::Warning);
        EXPECT_FALSE(found.error().context().has_value());
        EXPECT_EQ(found.error().source(), nullptr) << "no source";
    }
}

TEST_F(TrackLookups, AFailingLookupKeepsTheDatabaseErrorAsItsSource) {
    const auto id = library().add(TrackSpec("Song"));
    // The track is stored before reads of tracks.title begin to fail. The id therefore exists, and
    // the error below cannot be mistaken for TRACK_NOT_FOUND.
    zuno::testing::fail_reads(sql(), "tracks", "title");
    auto found = find_track_by_id(catalog(), id);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().code(), "DB_FIND_TRACK_BY_ID_FAILED");
    EXPECT_EQ(found.error().severity(), domain::Severity::High);
    // The message names just the code; the database's own text is reached through the source chain
    // checked below.
    EXPECT_EQ(found.error().message(), "database operation failed (DB_FIND_TRACK_BY_ID_FAILED)");
    EXPECT_FALSE(found.error().context().has_value());
    EXPECT_NE(found.error().source_chain_text().find("malformed JSON"), std::string::npos)
        << found.error().source_chain_text();

    // The list lookup meets the same broken column but reports a code of its own, and the whole
    // call fails instead of leaving the row out.
    auto rows = load_track_rows(catalog(), std::vector<std::int64_t>{id});
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.error().code(), "DB_FIND_TRACKS_FAILED");
    EXPECT_EQ(rows.error().severity(), domain::Severity::High);
}

TEST_F(TrackLookups, RowsOfIdsInTheirOrder) {
    std::vector<std::int64_t> made;
    for (int i = 1; i <= 7; ++i) {
        TrackSpec spec("T" + std::to_string(i));
        spec.missing = i == 3;
        spec.offline = i == 7;
        made.push_back(library().add(spec));
    }
    // The lines below use the literal ids 1, 3 and 7, so the seven inserts must have been numbered
    // from 1.
    ASSERT_EQ(made.back(), 7);
    library().rate(1, 0);
    library().rate(7, 6);

    // Five ids give four rows: index 0 and 2 are track 7, index 1 is track 3 and index 3 is track
    // 1. The checks below use these indexes.
    auto rows = load_track_rows(catalog(), std::vector<std::int64_t>{7, 3, 7, 99, 1});
    ASSERT_TRUE(rows) << rows.error().message();
    std::vector<std::int64_t> ids;
    for (const auto& row : *rows) {
        ids.push_back(row.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int64_t>{7, 3, 7, 1})) << "99 has no track";
    EXPECT_TRUE((*rows)[0].unavailable) << "offline root";
    EXPECT_TRUE((*rows)[1].unavailable) << "missing file";
    EXPECT_FALSE((*rows)[3].unavailable);
    EXPECT_EQ((*rows)[0].rating, 6);
    EXPECT_EQ(json::parse(domain::wire::write_json((*rows)[3]))["rating"], json(nullptr))
        << "a stored 0 is no rating";
    // The pool checks an idle connection with "SELECT 1" before lending it again.
    auto run = [this] {
        std::vector<std::string> queries;
        for (auto& sql : statements()) {
            if (sql != "SELECT 1") {
                queries.push_back(std::move(sql));
            }
        }
        return queries;
    };
    // This also empties the statement log, so the later check for no ids does not see this query.
    const auto queries = run();
    ASSERT_EQ(queries.size(), 1u) << "one statement for any number of ids";
    // The ids travel as one JSON array in a single parameter, which SQLite's json_each unpacks, so
    // the SQL text is the same for one id or many.
    EXPECT_NE(queries[0].find("json_each(?1)"), std::string::npos) << queries[0];

    auto none = load_track_rows(catalog(), {});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // The unfiltered log is used here on purpose: a "SELECT 1" from the pool would also fail this
    // check.
    EXPECT_TRUE(statements().empty()) << "no ids, no statement, not even a connection";
}

TEST_F(TrackLookups, RowTextsAreCleanedAndCutAtTheDisplayBudget) {
    using zuno::testing::repeated_text;
    const std::string letters_160 = repeated_text("a", 160);
    // The text is 156 + 2 + 10 = 168 bytes, over the budget. A cut after 157 bytes would keep half
    // of the é, so the cut has to move back to 156.
    std::string accent_at_cut = repeated_text("a", 156);
    accent_at_cut += "\xC3\xA9";  // é, bytes 157 and 158
    accent_at_cut += repeated_text("b", 10);
    // The budget is counted in bytes: 157 kept bytes and the 3 bytes of the ellipsis make 160. In
    // the first title the escape \xAE ends because R is no hex digit; a letter from a to f there
    // would be read as part of it.
    const struct {
        std::string title;
        std::string shown;
        const char* reason;
    } cases[] = {
        {"Left\xE2\x80\xAERight", "LeftRight", "a right-to-left override is removed"},
        {"Tab\there", "Tabhere", "a tab is removed"},
        {repeated_text("a", 200), repeated_text("a", 157) + "\xE2\x80\xA6", "cut to 157 + …"},
        {letters_160, letters_160, "exactly 160 bytes stays whole"},
        {accent_at_cut, repeated_text("a", 156) + "\xE2\x80\xA6", "never splits a character"},
    };
    std::vector<std::int64_t> ids;
    for (const auto& c : cases) {
        ids.push_back(library().add(TrackSpec(c.title)));
    }
    auto rows = load_track_rows(catalog(), ids);
    ASSERT_TRUE(rows);
    // The loop pairs row i with case i, which holds only while no row is dropped, so a different
    // size must stop the test here.
    ASSERT_EQ(rows->size(), std::size(cases));
    for (std::size_t i = 0; i < rows->size(); ++i) {
        EXPECT_EQ((*rows)[i].title, cases[i].shown) << cases[i].reason;
    }
}

}  // namespace
}  // namespace zuno::core::catalog
