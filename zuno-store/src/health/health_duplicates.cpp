// The duplicates part of the health report: one pass over the present tracks forms both candidate
// lists, the member rows of the tracks holding a candidate are read by id, then grouped, and the
// groups cut to the first ones.
#include <algorithm>
#include <utility>
#include <vector>

#include "health/duplicate_candidates.hpp"
#include "health/health_report_parts.hpp"
#include "health/health_report_sql.hpp"
#include "health/member_rows.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/health_report.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {

namespace {

using health_rows::kHealthReadCode;

// The member rows of both candidate lists, by path (bytes) then id, each track once.
std::expected<std::vector<DuplicateCandidate>, sqlite::Error> duplicate_members(
    sqlite::Connection& connection, const health_candidates::CandidatePass& pass) {
    const auto [lists, ids] =
        pass.candidates_with_members(static_cast<std::size_t>(kDuplicateCandidateCap));
    if (lists.keys.empty() && lists.pairs.empty()) {
        return std::vector<DuplicateCandidate>{};
    }
    return health_parts::read_members(connection, ids);
}

}  // namespace

namespace health_parts {

std::expected<health_candidates::CandidatePass, sqlite::Error> read_candidate_range(
    sqlite::Connection& connection, IdRange range) {
    return health_candidates::CandidatePass::read(connection, range.first, range.last);
}

std::expected<std::vector<DuplicateCandidate>, sqlite::Error> read_members(
    sqlite::Connection& connection, std::span<const std::int64_t> ids) {
    return sqlite::collect_rows(connection, health_sql::kMembersByIds, &health_rows::member_row,
                                ids_json_array(ids));
}

DuplicateList duplicates_from(const std::vector<DuplicateCandidate>& members) {
    DuplicateList list = group_duplicate_tracks(members);
    if (list.rows.size() > static_cast<std::size_t>(kHealthListCap)) {
        list.rows.resize(static_cast<std::size_t>(kHealthListCap));
    }
    return list;
}

std::expected<DuplicateList, sqlite::Error> duplicates_of(
    sqlite::Connection& connection, const health_candidates::CandidatePass& pass) {
    auto members = duplicate_members(connection, pass);
    if (!members) {
        return std::unexpected(std::move(members.error()));
    }
    return duplicates_from(*members);
}

}  // namespace health_parts

std::expected<DuplicateList, StoreError> read_health_duplicates(const Store& store) {
    return ops::read(
        store, kHealthReadCode,
        [](sqlite::Connection& connection) -> std::expected<DuplicateList, sqlite::Error> {
            auto pass = health_candidates::CandidatePass::read(connection);
            if (!pass) {
                return std::unexpected(pass.error());
            }
            return health_parts::duplicates_of(connection, *pass);
        });
}

}  // namespace zuno::store
