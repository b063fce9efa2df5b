#pragma once
// The one match run of the program: a pass over every track that needs a lookup, one track at
// a time, started and stopped by the user. The record of the current or last run sits under
// one lock, held only for short updates and copies; the stop request is an atomic flag beside
// it. No event is emitted: the page asks for the status.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "zuno/core/online/online_context.hpp"
#include "zuno/domain/app_error.hpp"
#include "zuno/domain/mb_match.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::core::mb_match {

// Tracks read per batch, and failures in a row that end a run.
inline constexpr std::int64_t kMatchBatchSize = 25;
inline constexpr std::uint32_t kMatchFailuresInARow = 5;

// The counts and state of the current or last run.
struct MatchRunRecord {
    domain::MatchRunDto run;
    bool running = false;
    bool operator==(const MatchRunRecord&) const = default;
};

class MatchRunner : public std::enable_shared_from_this<MatchRunner> {
  public:
    // One lookup of one track with the client the gate gave.
    using Matcher = std::function<std::expected<store::matches::MatchOutcome, domain::AppError>(
        zuno::online::OnlineClient& client, const store::matches::MatchTrackRow& track)>;
    // Queues the run's task; false when it could not be queued.
    using Spawn = std::function<bool(std::function<void()> task)>;

    struct Options {
        Matcher matcher;  // `musicbrainz_match_track` over the context when empty
        Spawn spawn;
        // The wall clock in milliseconds since 1970; the system's when empty.
        std::function<std::int64_t()> now_ms;
        // Runs after a start has claimed the run and let go of the lock, before the task is
        // queued (tests put a stop there).
        std::function<void()> after_start_claimed;
    };

    MatchRunner(std::shared_ptr<online::OnlineContext> context, Options options);

    // Starts a run: ONLINE_DISABLED when tag matching may not go online; false when a run is
    // already going.
    std::expected<bool, domain::AppError> start();
    // Asks the run to stop before its next lookup; with no run going it has no effect.
    void stop() noexcept { stop_requested_.store(true); }

    MatchRunRecord record() const;
    bool running() const;
    const online::OnlineContext& context() const { return *context_; }
    std::int64_t now_ms() const;

    // The run task; it leaves its result in the record.
    friend void match_run(const std::shared_ptr<MatchRunner>& runner);
    friend std::expected<domain::MatchStatusDto, domain::AppError> read_match_status(
        const MatchRunner& runner);

  private:
    void finish(domain::MatchStop reason);
    void count(store::matches::MatchOutcome outcome);
    void count_failure();

    std::shared_ptr<online::OnlineContext> context_;
    Options options_;
    mutable std::mutex mutex_;
    MatchRunRecord record_;
    std::atomic<bool> stop_requested_{false};
};

void match_run(const std::shared_ptr<MatchRunner>& runner);

// Where matching stands: the store's counts (saturated to 32 bits) and a copy of the run
// record, with whether tag matching may go online now. DB_MATCHES_READ_FAILED when a count
// fails.
std::expected<domain::MatchStatusDto, domain::AppError> read_match_status(
    const MatchRunner& runner);

// A count as an unsigned 32-bit number: negative as 0, above 4,294,967,295 as that.
std::uint32_t saturate_u32(std::int64_t value) noexcept;

}  // namespace zuno::core::mb_match
