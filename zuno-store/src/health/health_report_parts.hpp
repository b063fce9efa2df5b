#pragma once
// The health report's parts as reads on one connection, so that the whole report can read them
// side by side on several connections over one committed state (read_health_report.hpp). The
// two long passes over the tracks also read a range of ids alone; their pieces joined in id
// order give what one pass over every id gives.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "health/duplicate_candidates.hpp"
#include "lib/sqlite/connection.hpp"
#include "zuno/store/health_report.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store::health_parts {

// The track ids from `first` through `last`, both included.
struct IdRange {
    std::int64_t first = std::numeric_limits<std::int64_t>::min();
    std::int64_t last = std::numeric_limits<std::int64_t>::max();
};

// Ranges of at most about `span` ids each that together hold every track id; one covering
// every id when the library is smaller.
std::expected<std::vector<IdRange>, sqlite::Error> track_id_ranges(sqlite::Connection& connection,
                                                                   std::int64_t span,
                                                                   std::size_t most);

std::expected<HealthIssueList, sqlite::Error> read_issues(sqlite::Connection& connection);
std::expected<HealthMissingList, sqlite::Error> read_missing(sqlite::Connection& connection);

// The roots with their counts; `known` (the catalogue index's list, when current) spares
// reading the roots themselves. A failure in reading the roots sets `roots_failed`, since it
// has a code of its own.
std::expected<std::vector<RootHealth>, sqlite::Error> read_roots(
    sqlite::Connection& connection, std::optional<std::vector<RootRow>> known, bool& roots_failed);

// The incomplete-tags counts of the present tracks in `range`, keeping the first flagged ones.
std::expected<HealthIncompleteList, sqlite::Error> read_incomplete_range(
    sqlite::Connection& connection, IdRange range);
// The pieces of consecutive ranges, in id order, joined into the part's list.
HealthIncompleteList join_incomplete(std::vector<HealthIncompleteList> pieces);

// The candidate pass over the present tracks in `range`.
std::expected<health_candidates::CandidatePass, sqlite::Error> read_candidate_range(
    sqlite::Connection& connection, IdRange range);
// The member rows of the tracks `ids`, by path (bytes) then id.
std::expected<std::vector<DuplicateCandidate>, sqlite::Error> read_members(
    sqlite::Connection& connection, std::span<const std::int64_t> ids);
// The duplicates part from its member rows: grouped and cut.
DuplicateList duplicates_from(const std::vector<DuplicateCandidate>& members);
// The duplicates part from the whole pass: its member rows read by id on `connection`, grouped
// and cut.
std::expected<DuplicateList, sqlite::Error> duplicates_of(
    sqlite::Connection& connection, const health_candidates::CandidatePass& pass);

// The other connections the whole report reads on beside its first.
inline constexpr std::size_t kSideConnections = 4;

// The whole report in one read transaction on `first`, its parts side by side on `others` (see
// sqlite::read_side_by_side) over the same committed state; `known_roots` as for `read_roots`.
// `side_connections`, when given, gets the number of others that read on that state.
std::expected<HealthReport, StoreError> read_health_report(
    sqlite::Connection& first, std::span<sqlite::Connection* const> others,
    std::optional<std::vector<RootRow>> known_roots,
    const std::function<void()>& before_others_open = {}, std::size_t* side_connections = nullptr);

}  // namespace zuno::store::health_parts
