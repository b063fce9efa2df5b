// The incomplete-tags part of the health report: every present track read in pages by id,
// counted, and the first flagged ones kept.
#include <algorithm>
#include <tuple>
#include <utility>

#include "health/health_report_parts.hpp"
#include "health/health_report_sql.hpp"
#include "health/member_rows.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/health_report.hpp"

namespace zuno::store {

namespace {

using health_rows::kHealthReadCode;

// The file name after the last "/" or "\", up to its last ".".
std::string_view path_stem(std::string_view path) {
    // A plain walk from the end: find_last_of looks each byte up in the set with a call.
    std::size_t start = path.size();
    // Both separators count on every platform. For "music/a.b.mp3" the walk stops before
    // "a.b.mp3"; a path without a separator is walked down to 0 and taken whole.
    while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\') {
        --start;
    }
    const std::string_view name = path.substr(start);
    const auto dot = name.rfind('.');
    // Only the last dot cuts, so "a.b.mp3" gives "a.b", a name without a dot stays whole and
    // ".mp3" gives an empty stem.
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// The placeholder must match exactly once the white space is cut: " Unknown Artist " counts as
// blank, "unknown artist" does not.
bool blank_or(std::string_view text, std::string_view placeholder) {
    const auto trimmed = domain::text::trim_white_space(text);
    return trimmed.empty() || trimmed == placeholder;
}

void count_row(std::int64_t id, std::string_view path, std::string_view title,
               std::string_view artist, std::string_view album, HealthIncompleteList& list) {
    const auto tags = incomplete_tags(path, title, artist, album);
    if (!tags.no_title && !tags.no_artist && !tags.no_album) {
        return;
    }
    // A track counts once in the total and once for each tag it lacks: one without title and album
    // adds 1 to total, no_title and no_album, so those three counts may add up to more than the
    // total.
    ++list.total;
    list.no_title += tags.no_title ? 1 : 0;
    list.no_artist += tags.no_artist ? 1 : 0;
    list.no_album += tags.no_album ? 1 : 0;
    // The cap limits only the rows kept; the counts above go on for every flagged track.
    if (list.rows.size() < static_cast<std::size_t>(kHealthListCap)) {
        list.rows.push_back(HealthIncompleteRow{id, std::string(path), std::string(title),
                                                std::string(artist), std::string(album),
                                                tags.no_title, tags.no_artist, tags.no_album});
    }
}

// Counts the member rows `sql` gives in place, copying only the rows it keeps. Gives the number
// of rows and leaves the last id read in `after`.
template <class... Args>
std::expected<std::size_t, sqlite::Error> count_rows(sqlite::Connection& connection,
                                                     std::string_view sql, std::int64_t& after,
                                                     HealthIncompleteList& list,
                                                     const Args&... args) {
    return sqlite::visit_rows(
        connection, sql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            // Column 1 is not read here, so the statements must keep id at 0 and the texts at 2 to
            // 5.
            auto id = row.int64_at(0);
            auto path = row.text_view_at(2);
            auto title = row.text_view_at(3);
            auto artist = row.text_view_at(4);
            // A NULL album becomes an empty text in place of an error, and is then counted as no
            // album.
            auto album = row.is_null(5) ? std::expected<std::string_view, sqlite::Error>()
                                        : row.text_view_at(5);
            for (const auto* text : {&path, &title, &artist, &album}) {
                if (!*text) {
                    return std::unexpected(text->error());
                }
            }
            if (!id) {
                return std::unexpected(id.error());
            }
            // Moves on for unflagged rows too, so the next page starts after the last row read,
            // not after the last one kept.
            after = *id;
            count_row(*id, *path, *title, *artist, *album, list);
            return {};
        },
        args...);
}

// Counts one page of member rows after id `after`.
std::expected<std::size_t, sqlite::Error> count_page(sqlite::Connection& connection,
                                                     std::int64_t& after,
                                                     HealthIncompleteList& list) {
    // A copy, because count_rows takes its arguments by reference and changes `after` while the
    // rows are visited.
    const std::int64_t from = after;
    return count_rows(connection, health_sql::kIncompletePage, after, list, from,
                      kIncompletePageSize);
}

void sort_by_path(HealthIncompleteList& list) {
    std::sort(list.rows.begin(), list.rows.end(), [](const auto& a, const auto& b) {
        // The id settles equal paths, so the order does not depend on the order the rows came in.
        return std::tie(a.path, a.id) < std::tie(b.path, b.id);
    });
}

}  // namespace

IncompleteTags incomplete_tags(std::string_view path, std::string_view title,
                               std::string_view artist, std::string_view album) {
    IncompleteTags tags;
    // The title is compared with the file name untrimmed and by case: for "song.mp3", "song" is
    // flagged and "Song" is not.
    tags.no_title = domain::text::trim_white_space(title).empty() || title == path_stem(path);
    tags.no_artist = blank_or(artist, "Unknown Artist");
    tags.no_album = blank_or(album, "Unknown Album");
    return tags;
}

std::expected<HealthIncompleteList, StoreError> read_health_incomplete(const Store& store) {
    HealthIncompleteList list;
    std::int64_t after = 0;
    // Each page is an ops::read of its own, while `after` and the list carry over from one to the
    // next. A failed page drops what was counted before it.
    for (;;) {
        auto page = ops::read(store, kHealthReadCode, [&](sqlite::Connection& connection) {
            return count_page(connection, after, list);
        });
        if (!page) {
            return std::unexpected(std::move(page.error()));
        }
        // A short page is the last one. When the tracks exactly fill their pages, one more read
        // gives 0 rows and ends the loop.
        if (*page < static_cast<std::size_t>(kIncompletePageSize)) {
            break;
        }
    }
    // Sorting comes after the cap, so it orders the rows kept and does not choose them.
    sort_by_path(list);
    return list;
}

namespace health_parts {

// Unsorted: the rows stay in id order until the pieces are joined.
std::expected<HealthIncompleteList, sqlite::Error> read_incomplete_range(
    sqlite::Connection& connection, IdRange range) {
    HealthIncompleteList list;
    // Only there because count_rows writes to it; the range itself bounds the read.
    std::int64_t after = 0;
    auto read =
        count_rows(connection, health_sql::kIncompleteRange, after, list, range.first, range.last);
    if (!read) {
        return std::unexpected(read.error());
    }
    return list;
}

// The pieces must come in id order, since the cap keeps the first rows met. With a cap of 3, two
// pieces of 2 rows give both rows of the first and one of the second.
HealthIncompleteList join_incomplete(std::vector<HealthIncompleteList> pieces) {
    HealthIncompleteList list;
    const auto cap = static_cast<std::size_t>(kHealthListCap);
    for (auto& piece : pieces) {
        list.total += piece.total;
        list.no_title += piece.no_title;
        list.no_artist += piece.no_artist;
        list.no_album += piece.no_album;
        for (auto& row : piece.rows) {
            if (list.rows.size() == cap) {
                // Leaves only the inner loop, so the counts of later pieces are still added once
                // the list is full.
                break;
            }
            list.rows.push_back(std::move(row));
        }
    }
    sort_by_path(list);
    return list;
}

}  // namespace health_parts

}  // namespace zuno::store
