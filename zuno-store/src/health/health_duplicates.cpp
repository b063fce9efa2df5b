// The duplicates part of the health report: two candidate lists, their member rows, the
// grouping, and the cut to the first groups.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "health/health_report_sql.hpp"
#include "health/member_rows.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/domain/wire/json_text.hpp"
#include "zuno/store/health_report.hpp"

namespace zuno::store {

namespace {

using health_rows::kHealthReadCode;
using TagPair = std::tuple<std::string, std::string>;

std::string key_candidates_json(const std::vector<std::string>& keys) {
    std::string out = "[";
    for (const auto& key : keys) {
        if (out.size() > 1) {
            out += ',';
        }
        domain::wire::append_json_string(out, key);
    }
    out += ']';
    return out;
}

std::string tag_candidates_json(const std::vector<TagPair>& pairs) {
    std::string out = "[";
    for (const auto& [artist, title] : pairs) {
        if (out.size() > 1) {
            out += ',';
        }
        out += '[';
        domain::wire::append_json_string(out, artist);
        out += ',';
        domain::wire::append_json_string(out, title);
        out += ']';
    }
    out += ']';
    return out;
}

// Both member lists in one, by path (bytes) then id, each track once.
std::vector<DuplicateCandidate> merged_members(std::vector<DuplicateCandidate> by_key,
                                               std::vector<DuplicateCandidate> by_tags) {
    std::vector<DuplicateCandidate> all = std::move(by_key);
    all.insert(all.end(), std::make_move_iterator(by_tags.begin()),
               std::make_move_iterator(by_tags.end()));
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return std::tie(a.path, a.id) < std::tie(b.path, b.id);
    });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const auto& a, const auto& b) { return a.id == b.id; }),
              all.end());
    return all;
}

std::expected<std::vector<DuplicateCandidate>, sqlite::Error> duplicate_members(
    sqlite::Connection& connection) {
    auto keys = sqlite::collect_rows(connection, health_sql::kFileKeyCandidates,
                                     sqlite::column<std::string>(0), kDuplicateCandidateCap);
    if (!keys) {
        return std::unexpected(keys.error());
    }
    auto pairs =
        sqlite::collect_rows(connection, health_sql::kTagCandidates,
                             sqlite::columns<std::string, std::string>(), kDuplicateCandidateCap);
    if (!pairs) {
        return std::unexpected(pairs.error());
    }
    if (keys->empty() && pairs->empty()) {
        return std::vector<DuplicateCandidate>{};
    }
    auto by_key = sqlite::collect_rows(connection, health_sql::kMembersByKey,
                                       &health_rows::member_row, key_candidates_json(*keys));
    if (!by_key) {
        return std::unexpected(by_key.error());
    }
    auto by_tags = sqlite::collect_rows(connection, health_sql::kMembersByTags,
                                        &health_rows::member_row, tag_candidates_json(*pairs));
    if (!by_tags) {
        return std::unexpected(by_tags.error());
    }
    return merged_members(std::move(*by_key), std::move(*by_tags));
}

}  // namespace

std::expected<DuplicateList, StoreError> read_health_duplicates(const Store& store) {
    auto members = ops::read(store, kHealthReadCode, &duplicate_members);
    if (!members) {
        return std::unexpected(std::move(members.error()));
    }
    DuplicateList list = group_duplicate_tracks(*members);
    if (list.rows.size() > static_cast<std::size_t>(kHealthListCap)) {
        list.rows.resize(static_cast<std::size_t>(kHealthListCap));
    }
    return list;
}

}  // namespace zuno::store
