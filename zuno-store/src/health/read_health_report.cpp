// The whole health report over one committed state: the two passes over the tracks split into
// ranges of ids, and every piece read side by side on several connections.
#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "health/health_report_parts.hpp"
#include "health/member_rows.hpp"
#include "lib/sqlite/side_by_side_read.hpp"
#include "lib/sqlite/transaction.hpp"
#include "ops/operation.hpp"

namespace zuno::store::health_parts {
namespace {

constexpr std::string_view kListRootsCode = "DB_LIST_ROOTS_FAILED";

// About this many ids per range of a pass, and at most so many ranges each.
constexpr std::int64_t kIdsPerRange = 25'000;
constexpr std::size_t kCandidateRanges = 3;
constexpr std::size_t kIncompleteRanges = 3;
// The member rows are read in pieces of at least this many ids.
constexpr std::size_t kMembersPerRead = 2'000;

// The parts in the order the one-connection report read them; the failure reported is that of
// the first failed in this order, as that report stopped at it.
enum class Order : std::size_t { IssuesAndMissing, Duplicates, Incomplete, Roots, Count };

// The last attempt's failure of each part, kept for the report's code: a part given back by
// another connection and read again on the first clears its failure there.
class Failures {
  public:
    explicit Failures(std::vector<Order> orders)
        : orders_(std::move(orders)), failures_(orders_.size()) {}

    // Keeps `read`'s outcome for part `part` and gives it back.
    template <class T>
    std::expected<void, sqlite::Error> keep(std::size_t part,
                                            const std::expected<T, sqlite::Error>& read,
                                            bool roots_failed = false) {
        std::lock_guard lock(mutex_);
        if (read) {
            failures_[part].reset();
            return {};
        }
        failures_[part] = Failure{read.error(), roots_failed};
        return std::unexpected(read.error());
    }

    StoreError first() const {
        std::lock_guard lock(mutex_);
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < failures_.size(); ++i)
            if (failures_[i] && (!found || orders_[i] < orders_[*found]))
                found = i;
        if (!found)
            return StoreError::failed(health_rows::kHealthReadCode, make_cause("no part failed"));
        const auto& failure = *failures_[*found];
        return ops::failed(failure.roots ? kListRootsCode : health_rows::kHealthReadCode,
                           failure.error);
    }

  private:
    struct Failure {
        sqlite::Error error;
        bool roots = false;
    };
    mutable std::mutex mutex_;
    std::vector<Order> orders_;
    std::vector<std::optional<Failure>> failures_;
};

std::vector<IdRange> first_ranges(const std::vector<IdRange>& ranges, std::size_t most) {
    if (ranges.size() <= most)
        return ranges;
    // Fewer ranges: neighbours joined.
    std::vector<IdRange> joined;
    const std::size_t each = (ranges.size() + most - 1) / most;
    for (std::size_t i = 0; i < ranges.size(); i += each)
        joined.push_back(
            IdRange{ranges[i].first, ranges[std::min(i + each, ranges.size()) - 1].last});
    return joined;
}

// The member rows read in pieces of ids side by side on the same state (the first connection
// is still in its read), then put in the one read's order.
std::expected<DuplicateList, sqlite::Error> read_duplicates(
    sqlite::Connection& first, std::span<sqlite::Connection* const> others,
    const health_candidates::CandidatePass& pass) {
    const auto [lists, ids] =
        pass.candidates_with_members(static_cast<std::size_t>(kDuplicateCandidateCap));
    if (lists.keys.empty() && lists.pairs.empty())
        return DuplicateList{};
    const std::size_t pieces =
        std::clamp<std::size_t>(ids.size() / kMembersPerRead, 1, others.size() + 1);
    const std::span<const std::int64_t> all(ids);
    std::vector<std::vector<DuplicateCandidate>> read(pieces);
    std::vector<sqlite::ReadPart> parts;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t from = all.size() * i / pieces;
        const std::size_t to = all.size() * (i + 1) / pieces;
        parts.emplace_back(
            [&, i, from, to](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
                auto rows = read_members(connection, all.subspan(from, to - from));
                if (!rows)
                    return std::unexpected(rows.error());
                read[i] = std::move(*rows);
                return {};
            });
    }
    if (auto done = sqlite::read_side_by_side(
            first, pieces > 1 ? others : std::span<sqlite::Connection* const>{}, parts);
        !done)
        return std::unexpected(done.error());
    std::vector<DuplicateCandidate> members = std::move(read.front());
    for (std::size_t i = 1; i < pieces; ++i) {
        const auto middle = static_cast<std::ptrdiff_t>(members.size());
        std::move(read[i].begin(), read[i].end(), std::back_inserter(members));
        merge_members(members, middle);
    }
    return duplicates_from(members);
}

}  // namespace

std::expected<HealthReport, StoreError> read_health_report(
    sqlite::Connection& first, std::span<sqlite::Connection* const> others,
    std::optional<std::vector<RootRow>> known_roots,
    const std::function<void()>& before_others_open, std::size_t* side_connections) {
    using health_rows::kHealthReadCode;
    auto transaction = sqlite::Transaction::begin(first, sqlite::Transaction::Kind::Deferred);
    if (!transaction)
        return std::unexpected(ops::failed(kHealthReadCode, transaction.error()));
    auto ranges =
        track_id_ranges(first, kIdsPerRange, std::max(kCandidateRanges, kIncompleteRanges));
    if (!ranges)
        return std::unexpected(ops::failed(kHealthReadCode, ranges.error()));
    const auto candidate_ranges = first_ranges(*ranges, kCandidateRanges);
    const auto incomplete_ranges = first_ranges(*ranges, kIncompleteRanges);

    HealthReport report;
    std::vector<std::optional<health_candidates::CandidatePass>> passes(candidate_ranges.size());
    std::vector<HealthIncompleteList> incomplete(incomplete_ranges.size());
    // Longest first, so that the parts handed out last are short.
    std::vector<Order> orders;
    std::vector<sqlite::ReadPart> parts;
    Failures* failures = nullptr;  // set below, once every part is known
    for (std::size_t i = 0; i < candidate_ranges.size(); ++i) {
        parts.emplace_back([&, i, part = parts.size()](sqlite::Connection& connection) {
            auto pass = read_candidate_range(connection, candidate_ranges[i]);
            if (pass)
                passes[i].emplace(std::move(*pass));
            return failures->keep(part, pass);
        });
        orders.push_back(Order::Duplicates);
    }
    for (std::size_t i = 0; i < incomplete_ranges.size(); ++i) {
        parts.emplace_back([&, i, part = parts.size()](sqlite::Connection& connection) {
            auto piece = read_incomplete_range(connection, incomplete_ranges[i]);
            if (piece)
                incomplete[i] = std::move(*piece);
            return failures->keep(part, piece);
        });
        orders.push_back(Order::Incomplete);
    }
    parts.emplace_back([&, part = parts.size()](sqlite::Connection& connection) {
        bool roots_failed = false;
        auto roots = read_roots(connection, known_roots, roots_failed);
        if (roots)
            report.roots = std::move(*roots);
        return failures->keep(part, roots, roots_failed);
    });
    orders.push_back(Order::Roots);
    parts.emplace_back([&, part = parts.size()](sqlite::Connection& connection) {
        auto issues = read_issues(connection);
        if (!issues)
            return failures->keep(part, issues);
        auto missing = read_missing(connection);
        if (missing) {
            report.issues = std::move(*issues);
            report.missing = std::move(*missing);
        }
        return failures->keep(part, missing);
    });
    orders.push_back(Order::IssuesAndMissing);
    Failures kept(std::move(orders));
    failures = &kept;

    auto read = sqlite::read_side_by_side(first, others, parts, before_others_open);
    if (!read)
        return std::unexpected(kept.first());
    if (side_connections != nullptr)
        *side_connections = *read;

    // The pieces joined in id order; the member rows read on the same state.
    std::vector<health_candidates::CandidatePass> pieces;
    for (auto& piece : passes)
        pieces.push_back(std::move(*piece));
    const auto pass = health_candidates::CandidatePass::joined(std::move(pieces));
    passes.clear();
    auto duplicates = read_duplicates(first, others, pass);
    if (!duplicates)
        return std::unexpected(ops::failed(kHealthReadCode, duplicates.error()));
    report.duplicates = std::move(*duplicates);
    report.incomplete = join_incomplete(std::move(incomplete));
    if (auto ended = transaction->commit(); !ended)
        return std::unexpected(ops::failed(kHealthReadCode, ended.error()));
    return report;
}

}  // namespace zuno::store::health_parts
