// The whole health report over one committed state: the two passes over the tracks split into
// ranges of ids, and every piece read side by side on several connections.
#include <algorithm>
#include <array>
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

// Which ranges of the candidate pass are read, so that the part reading the last of them goes
// on to the rest of the duplicates part on its own connection while the others read on.
class CandidateTail {
  public:
    explicit CandidateTail(std::size_t ranges) : read_(ranges, false) {}

    // Marks range `i` read; true when the rest is now this caller's to do.
    bool read(std::size_t i) {
        std::lock_guard lock(mutex_);
        read_[i] = true;
        if (started_ || std::find(read_.begin(), read_.end(), false) != read_.end())
            return false;
        started_ = true;
        return true;
    }
    // The rest failed: the range's part is read again, and that read does the rest.
    void failed() {
        std::lock_guard lock(mutex_);
        started_ = false;
    }
    void done() {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    bool is_done() {
        std::lock_guard lock(mutex_);
        return done_;
    }

  private:
    std::mutex mutex_;
    std::vector<bool> read_;
    bool started_ = false;
    bool done_ = false;
};

// The pieces of the pass joined in id order, and the duplicates part formed from it; the member
// rows are read on `connection`, which reads the same state.
std::expected<DuplicateList, sqlite::Error> duplicates_of_pieces(
    sqlite::Connection& connection,
    const std::vector<std::optional<health_candidates::CandidatePass>>& passes) {
    std::vector<const health_candidates::CandidatePass*> pieces;
    for (const auto& piece : passes)
        pieces.push_back(&*piece);
    const auto pass = health_candidates::CandidatePass::joined(pieces);
    return duplicates_of(connection, pass);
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
    CandidateTail tail(candidate_ranges.size());
    for (std::size_t i = 0; i < candidate_ranges.size(); ++i) {
        parts.emplace_back([&, i, part = parts.size()](sqlite::Connection& connection)
                               -> std::expected<void, sqlite::Error> {
            auto pass = read_candidate_range(connection, candidate_ranges[i]);
            if (!pass)
                return failures->keep(part, pass);
            passes[i].emplace(std::move(*pass));
            if (!tail.read(i))
                return failures->keep(part, std::expected<void, sqlite::Error>{});
            auto duplicates = duplicates_of_pieces(connection, passes);
            if (!duplicates) {
                tail.failed();
                return failures->keep(part, duplicates);
            }
            report.duplicates = std::move(*duplicates);
            tail.done();
            return failures->keep(part, duplicates);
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
    if (!tail.is_done())
        return std::unexpected(kept.first());

    report.incomplete = join_incomplete(std::move(incomplete));
    if (auto ended = transaction->commit(); !ended)
        return std::unexpected(ops::failed(kHealthReadCode, ended.error()));
    return report;
}

}  // namespace zuno::store::health_parts
