// The duplicates part of the health report: one pass over the present tracks forms both candidate
// lists, the member rows of the tracks holding a candidate are read by id, then grouped, and the
// groups cut to the first ones.
#include <utility>
#include <vector>

#include "health/duplicate_candidates.hpp"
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
    sqlite::Connection& connection) {
    std::vector<std::int64_t> ids;
    {
        auto pass = health_candidates::CandidatePass::read(connection);
        if (!pass) {
            return std::unexpected(pass.error());
        }
        const auto lists = pass->candidates(static_cast<std::size_t>(kDuplicateCandidateCap));
        if (lists.keys.empty() && lists.pairs.empty()) {
            return std::vector<DuplicateCandidate>{};
        }
        ids = pass->members(lists);
    }
    return sqlite::collect_rows(connection, health_sql::kMembersByIds, &health_rows::member_row,
                                ids_json_array(ids));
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
