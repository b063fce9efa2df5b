// The incomplete-tags part of the health report: every present track read in pages by id,
// counted, and the first flagged ones kept.
#include <algorithm>
#include <tuple>
#include <utility>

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
    const auto slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

bool blank_or(std::string_view text, std::string_view placeholder) {
    const auto trimmed = domain::text::trim_white_space(text);
    return trimmed.empty() || trimmed == placeholder;
}

void count_page(const std::vector<DuplicateCandidate>& page, HealthIncompleteList& list) {
    for (const auto& row : page) {
        const std::string_view album = row.album_title ? *row.album_title : std::string_view();
        const auto tags = incomplete_tags(row.path, row.title, row.artist_text, album);
        if (!tags.no_title && !tags.no_artist && !tags.no_album) {
            continue;
        }
        ++list.total;
        list.no_title += tags.no_title ? 1 : 0;
        list.no_artist += tags.no_artist ? 1 : 0;
        list.no_album += tags.no_album ? 1 : 0;
        if (list.rows.size() < static_cast<std::size_t>(kHealthListCap)) {
            list.rows.push_back(HealthIncompleteRow{row.id, row.path, row.title, row.artist_text,
                                                    std::string(album), tags.no_title,
                                                    tags.no_artist, tags.no_album});
        }
    }
}

}  // namespace

IncompleteTags incomplete_tags(std::string_view path, std::string_view title,
                               std::string_view artist, std::string_view album) {
    IncompleteTags tags;
    tags.no_title = domain::text::trim_white_space(title).empty() || title == path_stem(path);
    tags.no_artist = blank_or(artist, "Unknown Artist");
    tags.no_album = blank_or(album, "Unknown Album");
    return tags;
}

std::expected<HealthIncompleteList, StoreError> read_health_incomplete(const Store& store) {
    HealthIncompleteList list;
    std::int64_t after = 0;
    for (;;) {
        auto page = ops::read(store, kHealthReadCode, [&](sqlite::Connection& connection) {
            return sqlite::collect_rows(connection, health_sql::kIncompletePage,
                                        &health_rows::member_row, after, kIncompletePageSize);
        });
        if (!page) {
            return std::unexpected(std::move(page.error()));
        }
        count_page(*page, list);
        if (std::ssize(*page) < kIncompletePageSize) {
            break;
        }
        after = page->back().id;
    }
    std::sort(list.rows.begin(), list.rows.end(), [](const auto& a, const auto& b) {
        return std::tie(a.path, a.id) < std::tie(b.path, b.id);
    });
    return list;
}

}  // namespace zuno::store
