// The exact statements of the track list: each row is a request (and a search plan), the SQL it
// must give and the values bound, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuno/store/folder_paths.hpp"
#include "zuno/store/search_syntax.hpp"
#include "zuno/store/track_query.hpp"

namespace zuno::store {
namespace {

using domain::FolderScopeDto;
using domain::MissingFilterDto;
using domain::SortDirDto;
using domain::TrackPageArgs;
using domain::TrackSortDto;

// Writes the bound values in binding order as one line, so a row of the tables can state them as
// text. The format keeps the types apart: text in single quotes, 64-bit integers bare, and what is
// left read as a 32-bit integer with the suffix i32. A limit of 50 gives 50 and a year of 1960
// gives 1960i32, so a value bound at the wrong width fails the comparison.
std::string bound_text(const SqlBuilder& sql) {
    std::string out;
    for (const auto& v : sql.values()) {
        // An empty result is enough to spot the first value, because even an empty string is
        // written as two quotes.
        if (!out.empty())
            out += ", ";
        if (const auto* s = std::get_if<std::string>(&v))
            out += "'" + *s + "'";
        else if (const auto* i = std::get_if<std::int64_t>(&v))
            out += std::to_string(*i);
        else
            out += std::to_string(std::get<std::int32_t>(v)) + "i32";
    }
    return out;
}

// The defaults explain the "50, 0" that ends most expected bindings. The filter stays as
// constructed, which the first case below shows to hide missing tracks.
TrackPageArgs request(TrackSortDto sort, SortDirDto dir, std::int64_t limit = 50,
                      std::int64_t offset = 0) {
    TrackPageArgs args;
    args.sort = sort;
    args.dir = dir;
    args.limit = limit;
    args.offset = offset;
    return args;
}

// Sets only the kind and the match expression; the search terms stay empty, so the plan adds no
// conditions besides the match.
SearchPlan fts(std::string expression) {
    SearchPlan plan;
    plan.kind = SearchPlanKind::Fts;
    plan.expression = std::move(expression);
    return plan;
}

// In SQLite a unary plus leaves the value alone but keeps the term from being answered by an
// index. The condition for only missing tracks is written without it, so the two must not be
// unified.
const std::string kPresent = "+t.missing_since IS NULL AND +t.root_offline = 0";
// Ends in t.id, which is unique, so the order is total. With ties left open, LIMIT and OFFSET
// could repeat or skip a track between pages. The relevance sort without text expects this same
// order.
const std::string kArtistAsc =
    "t.artist_text COLLATE NOCASE ASC, t.album_title COLLATE NOCASE ASC, t.disc_no ASC, "
    "t.track_no ASC, t.title COLLATE NOCASE ASC, t.id ASC";

// One row of the statement table: the inputs, the full SQL text and the bindings as bound_text
// writes them. The reason is printed when the row fails.
struct SqlCase {
    std::string reason;
    TrackPageArgs args;
    SearchPlan plan;
    std::string sql;
    std::string bound;
};

TEST(TrackQuerySql, BuildsTheExactStatement) {
    // Takes the arguments by value, so a row can change its copy while base stays as it is for the
    // others.
    auto args_with = [](TrackPageArgs args, auto fill) {
        fill(args);
        return args;
    };
    const auto base = request(TrackSortDto::Artist, SortDirDto::Asc);
    // The ids are out of order and one is negative, so sorting them or losing a sign would show.
    // They travel as one bound text, '[7,3,-2]', and j.key, the position in that array, restores
    // their order.
    SearchPlan ids;
    ids.kind = SearchPlanKind::Ids;
    ids.ids = {7, 3, -2};

    // The SQL is compared character by character, spaces included. The placeholders are bare
    // question marks, so values must be bound in the order in which their marks appear in the
    // text: match expression or id list first, then the filter's values, then limit and offset.
    const std::vector<SqlCase> cases = {
        {"the default filter hides missing tracks; artist order",
         base,
         {},
         "SELECT t.id FROM tracks t WHERE " + kPresent + " ORDER BY " + kArtistAsc +
             " LIMIT ? OFFSET ?",
         "50, 0"},
        {"no filter at all: no WHERE",
         args_with(request(TrackSortDto::Title, SortDirDto::Desc),
                   [](auto& a) { a.filter.missing = MissingFilterDto::Include; }),
         {},
         "SELECT t.id FROM tracks t ORDER BY t.title COLLATE NOCASE DESC, t.id DESC LIMIT ? "
         "OFFSET ?",
         "50, 0"},
        {"only missing tracks",
         args_with(base, [](auto& a) { a.filter.missing = MissingFilterDto::Only; }),
         {},
         "SELECT t.id FROM tracks t WHERE (t.missing_since IS NOT NULL OR t.root_offline = 1) "
         "ORDER BY " +
             kArtistAsc + " LIMIT ? OFFSET ?",
         "50, 0"},
        {"limit 0 counts as 1, offset -5 as 0",
         request(TrackSortDto::Added, SortDirDto::Asc, 0, -5),
         {},
         "SELECT t.id FROM tracks t WHERE " + kPresent +
             " ORDER BY t.added_at ASC, t.id ASC LIMIT ? OFFSET ?",
         "1, 0"},
        {"limit 20000 counts as 10000",
         request(TrackSortDto::Duration, SortDirDto::Desc, 20000, 7),
         {},
         "SELECT t.id FROM tracks t WHERE " + kPresent +
             " ORDER BY t.duration_ms DESC, t.id DESC LIMIT ? OFFSET ?",
         "10000, 7"},
        {"relevance without text sorts as artist",
         request(TrackSortDto::Relevance, SortDirDto::Asc),
         {},
         "SELECT t.id FROM tracks t WHERE " + kPresent + " ORDER BY " + kArtistAsc +
             " LIMIT ? OFFSET ?",
         "50, 0"},
        {"relevance with an fts plan joins the index and ranks",
         request(TrackSortDto::Relevance, SortDirDto::Asc), fts("\"rock\"*"),
         "SELECT t.id FROM tracks_fts JOIN tracks t ON t.id = tracks_fts.rowid WHERE tracks_fts "
         "MATCH ? AND " +
             kPresent +
             " ORDER BY bm25(tracks_fts, 10.0, 6.0, 4.0, 3.0, 1.0, 1.0) ASC, t.id ASC LIMIT ? "
             "OFFSET ?",
         "'\"rock\"*', 50, 0"},
        {"another sort with an fts plan matches in a subquery",
         request(TrackSortDto::Year, SortDirDto::Desc), fts("\"rock\"*"),
         "SELECT t.id FROM tracks t WHERE t.id IN (SELECT rowid FROM tracks_fts WHERE tracks_fts "
         "MATCH ?) AND " +
             kPresent +
             " ORDER BY t.year DESC, t.artist_text COLLATE NOCASE DESC, t.id DESC LIMIT ? OFFSET ?",
         "'\"rock\"*', 50, 0"},
        {"an id plan reads the list through json_each and keeps its order",
         request(TrackSortDto::Relevance, SortDirDto::Asc), ids,
         "SELECT t.id FROM json_each(?) j JOIN tracks t ON t.id = j.value WHERE " + kPresent +
             " ORDER BY j.key ASC LIMIT ? OFFSET ?",
         "'[7,3,-2]', 50, 0"},
        {"the rating sort reads the table in turn and joins ratings",
         request(TrackSortDto::Rating, SortDirDto::Desc),
         {},
         "SELECT t.id FROM tracks t NOT INDEXED LEFT JOIN ratings r ON r.track_id = t.id WHERE " +
             kPresent +
             " ORDER BY COALESCE(r.stars, 0) DESC, t.artist_text COLLATE NOCASE DESC, "
             "t.album_title COLLATE NOCASE DESC, t.track_no DESC, t.id DESC LIMIT ? OFFSET ?",
         "50, 0"},
        {"every other condition, in table order",
         args_with(base,
                   [](auto& a) {
                       a.filter.root_id = 2;
                       // Tested through EXISTS rather than a join, so a track linked to several
                       // genres still gives one row.
                       a.filter.genre = "Jazz";
                       // Both year bounds are inclusive and are the two values here bound as
                       // 32-bit integers.
                       a.filter.year_min = 1960;
                       a.filter.year_max = 1969;
                       // The liked and lossless flags put constants into the SQL and bind nothing,
                       // which is why the label ids follow 1969i32 directly in the expected
                       // values.
                       a.filter.liked = true;
                       a.filter.lossless = true;
                       // Each label becomes an IN condition of its own, joined by AND, so a track
                       // must carry both. A label counts when it sits on the track or on its
                       // album; the two halves of the UNION ALL each need the id, hence 5, 5, 6,
                       // 6.
                       a.filter.label_ids = {5, 6};
                       // The scale ends at 10, so 12 is lowered to 10 and the range becomes
                       // BETWEEN 10 AND 10. The condition also brings in the LEFT JOIN on ratings,
                       // where COALESCE turns a track without a rating row into 0.
                       a.filter.rating_min = 12;
                   }),
         {},
         "SELECT t.id FROM tracks t LEFT JOIN ratings r ON r.track_id = t.id WHERE " + kPresent +
             " AND t.root_id = ? AND EXISTS (SELECT 1 FROM track_genres tg JOIN genres g ON g.id "
             "= tg.genre_id WHERE tg.track_id = t.id AND g.name = ? COLLATE NOCASE) AND t.year >= "
             "? AND t.year <= ? AND EXISTS (SELECT 1 FROM favorites f WHERE f.entity = 'track' "
             "AND f.entity_id = t.id) AND t.codec IN ('flac', 'alac', 'ape', 'pcm', 'wavpack') AND "
             "t.id IN (SELECT lt.track_id FROM label_tracks lt JOIN labels l ON l.id = "
             "lt.label_id WHERE l.id = ? UNION ALL SELECT lat.id FROM label_albums la JOIN labels "
             "l ON l.id = la.label_id JOIN tracks lat ON lat.album_id = la.album_id WHERE l.id = "
             "?) AND "
             "t.id IN (SELECT lt.track_id FROM label_tracks lt JOIN labels l ON l.id = "
             "lt.label_id WHERE l.id = ? UNION ALL SELECT lat.id FROM label_albums la JOIN labels "
             "l ON l.id = la.label_id JOIN tracks lat ON lat.album_id = la.album_id WHERE l.id = "
             "?) AND "
             "COALESCE(r.stars, 0) BETWEEN ? AND ? ORDER BY " +
             kArtistAsc + " LIMIT ? OFFSET ?",
         "2, 'Jazz', 1960i32, 1969i32, 5, 5, 6, 6, 10, 10, 50, 0"},
        {"label names from the text compare without case",
         args_with(base, [](auto& a) { a.filter.missing = MissingFilterDto::Include; }),
         [] {
             // The kind keeps its default, so the label term is the only thing the text
             // contributes. Names are bound twice just as ids are, but compared with COLLATE
             // NOCASE.
             SearchPlan p;
             p.terms.labels = {"Chill"};
             return p;
         }(),
         "SELECT t.id FROM tracks t WHERE t.id IN (SELECT lt.track_id FROM label_tracks lt JOIN "
         "labels l ON l.id = lt.label_id WHERE l.name = ? COLLATE NOCASE UNION ALL SELECT lat.id "
         "FROM label_albums la JOIN labels l ON l.id = la.label_id JOIN tracks lat ON "
         "lat.album_id = la.album_id WHERE l.name = ? COLLATE NOCASE) ORDER BY " +
             kArtistAsc + " LIMIT ? OFFSET ?",
         "'Chill', 'Chill', 50, 0"},
    };
    // Both checks are EXPECT, so a failing row does not hide the results of later ones.
    for (const auto& c : cases) {
        const auto sql = track_ids_statement(c.args, c.plan);
        EXPECT_EQ(sql.sql(), c.sql) << c.reason;
        EXPECT_EQ(bound_text(sql), c.bound) << c.reason;
    }
}

// Holds only what varies: where is the SQL between the presence test and ORDER BY, and bound
// leaves out the limit and offset, which the loop appends.
struct FolderCase {
    std::string reason;
    // Without a root the folder is ignored altogether, as the last row shows.
    std::optional<std::int64_t> root;
    FolderScopeDto folder;
    std::string where;  // the conditions after the presence test
    std::string bound;
};

TEST(TrackQuerySql, FolderConditions) {
    // The C++ escape leaves one backslash in the SQL. Stored paths are read with "/" as separator,
    // so they can be compared with the normalized folder, which uses "/" too.
    const std::string column = "replace(t.rel_path, '\\', '/')";
    // The compared length is the folder plus its closing slash: "Rock/80s" has 8 characters, so 9.
    // The slash keeps a sibling such as "Rock/80s2" out. For the folder's own files, the rest from
    // character 10 on must hold no further slash: "Rock/80s/a.flac" passes, "Rock/80s/Live/b.flac"
    // does not. "Björk/" counts 6 although ö takes two bytes in UTF-8, since substr counts
    // characters of text.
    const std::vector<FolderCase> cases = {
        {"a recursive folder: a prefix of n characters",
         1,
         {"Rock/80s", true},
         " AND t.root_id = ? AND substr(" + column + ", 1, 9) = ?",
         "1, 'Rock/80s/'"},
        {"only the folder's own files",
         1,
         {"Rock\\80s//", false},
         " AND t.root_id = ? AND substr(" + column + ", 1, 9) = ? AND instr(substr(" + column +
             ", 9 + 1), '/') = 0",
         "1, 'Rock/80s/'"},
        {"a colon is an ordinary character of a folder name",
         1,
         {"AC:DC/Live", true},
         " AND t.root_id = ? AND substr(" + column + ", 1, 11) = ?",
         "1, 'AC:DC/Live/'"},
        {"n counts characters, not bytes",
         1,
         {"Björk", true},
         " AND t.root_id = ? AND substr(" + column + ", 1, 6) = ?",
         "1, 'Björk/'"},
        {"the whole root", 1, {"", true}, " AND t.root_id = ? AND 1", "1"},
        {"only the root's own files",
         1,
         {"", false},
         " AND t.root_id = ? AND instr(" + column + ", '/') = 0",
         "1"},
        {"a path that climbs matches nothing",
         1,
         {"a/../b", true},
         " AND t.root_id = ? AND 0",
         "1"},
        {"a folder without a root adds nothing", std::nullopt, {"Rock", true}, "", ""},
    };
    for (const auto& c : cases) {
        auto args = request(TrackSortDto::Title, SortDirDto::Asc);
        args.filter.root_id = c.root;
        args.filter.folder = c.folder;
        const auto sql = track_ids_statement(args, {});
        EXPECT_EQ(sql.sql(), "SELECT t.id FROM tracks t WHERE " + kPresent + c.where +
                                 " ORDER BY t.title COLLATE NOCASE ASC, t.id ASC LIMIT ? OFFSET ?")
            << c.reason;
        // The separator is added only when the row binds something; otherwise the expected text
        // would begin with a comma.
        EXPECT_EQ(bound_text(sql), c.bound + (c.bound.empty() ? "" : ", ") + "50, 0") << c.reason;
    }
}

// The filter counts ratings from 0 to 10, while the search text counts stars in halves, so the
// text's numbers are doubled before the two are combined.
TEST(TrackQuerySql, MergesTheFilterWithTheSearchTerms) {
    struct Case {
        std::string reason;
        std::optional<std::uint8_t> rating_min;
        std::string text;
        std::optional<std::pair<std::uint8_t, std::uint8_t>> rating;
    };
    using P = std::pair<std::uint8_t, std::uint8_t>;
    // The larger minimum and the smaller maximum win. For the crossing row, 1..2.5 becomes 2..5;
    // against the filter's 7..10 that leaves 7..5. The crossed range is kept as it is, neither
    // swapped nor dropped, and BETWEEN 7 AND 5 matches no row.
    const std::vector<Case> cases = {
        {"no rating anywhere", std::nullopt, "", std::nullopt},
        {"rating_min 12 behaves as 10", 12, "", P{10, 10}},
        {"the filter alone reaches up to 10", 4, "", P{4, 10}},
        {"the text's range when it is narrower", 4, "rating:3..4", P{6, 8}},
        {"the larger minimum, the text's maximum: may match nothing", 7, "rating:1..2.5", P{7, 5}},
        {"the text alone", std::nullopt, "rating:<=1", P{0, 2}},
    };
    for (const auto& c : cases) {
        domain::TrackFilterDto filter;
        filter.rating_min = c.rating_min;
        EXPECT_EQ(merge_track_filter(filter, parse_search_syntax(c.text)).rating, c.rating)
            << c.reason;
    }
    domain::TrackFilterDto filter;
    filter.year_min = 1990;
    filter.year_max = 2010;
    filter.lossless = true;
    // The open range "1995.." gives a lower bound only, so 1995 beats the filter's 1990 while 2010
    // stays. Liked comes from the text and lossless from the filter.
    const auto merged = merge_track_filter(filter, parse_search_syntax("year:1995.. is:liked"));
    EXPECT_EQ(merged.year_min, 1995) << "the larger lower bound";
    EXPECT_EQ(merged.year_max, 2010) << "the filter's bound when the text has none";
    EXPECT_TRUE(merged.liked && merged.lossless) << "flags from either side";
}

TEST(FolderPaths, NormalizesOrRefuses) {
    // An absent result means refusal and differs from the empty text, which is the accepted root.
    // Empty pieces are dropped in the middle or at the end, but a leading separator is refused
    // instead of being trimmed.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Rock\\80s//", "Rock/80s"},  // backslashes and empty pieces
        {"", ""},                     // the root itself
        {"AC:DC", "AC:DC"},           // a colon is part of a name
        {"C:/x", "C:/x"},             // even where it looks like a drive letter
        {"../x", std::nullopt},       // climbing out
        {"a/./b", std::nullopt},      // a "." piece
        {"/x", std::nullopt},         // leading separator
        {"\\x", std::nullopt},        // leading backslash is a separator too
        {"a\tb", std::nullopt},       // control character
        {"a\u0085b", std::nullopt},   // C1 control character
        {"a\\b", "a/b"},              // backslash read as "/"
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(normalize_folder_path(path), expected) << path;
}

TEST(FolderPaths, ComparesNaturallyAndNeverEqualForDifferentTexts) {
    // Each pair is listed smaller first. Plain byte order would put "Disc 10" before "Disc 2" and
    // "B" before "a"; bytes are consulted only once the natural comparison finds a tie, as with
    // "a01" and "a1", where "0" comes before "1".
    const std::vector<std::pair<std::string, std::string>> ascending = {
        {"Disc 2", "Disc 10"},      // digit runs by value
        {"ABC", "abc"},             // equal without case: bytes decide, capitals first
        {"a01", "a1"},              // equal by value: bytes decide
        {"a", "B"},                 // case-insensitive
        {"abc", "abcd"},            // a text that ends first is smaller
        {"track 9b", "track 10a"},  // the run decides before the letters
        {"x007", "x8"},             // leading zeros are skipped
    };
    // Checked in both directions, since a sort needs the comparison to be the exact reverse when
    // its arguments are swapped.
    for (const auto& [a, b] : ascending) {
        EXPECT_EQ(folder_path_compare(a, b), std::strong_ordering::less) << a << " < " << b;
        EXPECT_EQ(folder_path_compare(b, a), std::strong_ordering::greater) << b << " > " << a;
    }
    EXPECT_EQ(folder_path_compare("Éa", "éa"), std::strong_ordering::less)
        << "É lowers to é; the bytes of É come first";
    // Letters are ordered by code point after lowering, not by a language's alphabet, so é does
    // not sort beside e.
    EXPECT_EQ(folder_path_compare("zed", "émile"), std::strong_ordering::less)
        << "é (U+00E9) is above z";
    EXPECT_EQ(folder_path_compare("same", "same"), std::strong_ordering::equal);
}

TEST(FolderPaths, LikeContainsPattern) {
    // Outer blanks are trimmed, then %, _ and the backslash each get a backslash in front, so they
    // match literally between the outer wildcards. SQLite's LIKE has no escape character by
    // default, so a query using this pattern has to name the backslash in an ESCAPE clause.
    EXPECT_EQ(like_contains_pattern("  50%_off "), "%50\\%\\_off%");
    EXPECT_EQ(like_contains_pattern("a\\b"), "%a\\\\b%");
    // A no-break space counts as blank too. Blank input gives no pattern at all, because "%%"
    // would match every text.
    EXPECT_EQ(like_contains_pattern(" \u00a0 "), std::nullopt);
    EXPECT_EQ(like_contains_pattern(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace zuno::store
