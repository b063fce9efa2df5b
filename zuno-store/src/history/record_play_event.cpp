/*
 * Turns a finished listen into a row of `play_events`, or into nothing when it is private, too
 * short or of a track that no longer exists. record_play_event filters the play, looks up the
 * track's duration, lets classify_play set the completed, counted and skipped flags from it, and
 * then inserts the row in a second store operation. A failure of either operation goes to the log
 * and not to the caller, which gets no result.
 */
#include <limits>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/store/play_history.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kRecordFailed = "DB_RECORD_PLAY_FAILED";
constexpr std::uint64_t kFourMinutesMs = 240'000;
constexpr std::uint64_t kShortSkipMs = 30'000;
constexpr std::uint64_t kShortestPlayMs = 999;

constexpr std::string_view kDurationSql = "SELECT duration_ms FROM tracks WHERE id = ?1";
// The values are selected from the track's own row, so if the track disappears after its duration
// was read, this inserts nothing and reports no error.
constexpr std::string_view kInsertSql = R"sql(INSERT INTO play_events
                 (track_id, started_at, played_ms, completed, skipped, counted, source_kind, source_id)
             SELECT id, ?1, ?2, ?3, ?4, ?5, ?6, ?7 FROM tracks WHERE id = ?8)sql";

// a * x >= b * y without overflow.
bool at_least(std::uint64_t a, std::uint64_t x, std::uint64_t b, std::uint64_t y) {
    // Cross-multiplying avoids the rounding of a division, and 128 bits hold the product of two
    // 64-bit values. 90 percent of 200,000 ms is reached at 180,000: 100 * 180,000 >= 90 *
    // 200,000.
    return static_cast<unsigned __int128>(a) * x >= static_cast<unsigned __int128>(b) * y;
}

// SQLite integers are signed 64-bit, so a larger value is stored as the largest i64 and does not
// turn negative.
std::int64_t bounded(std::uint64_t value) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(value > kMax ? kMax : value);
}

void log_failure(const StoreError& error, std::int64_t track_id) {
    domain::log::error(
        kHistoryTarget, "Failed to record track play history",
        {{"error", store_error_to_app_error(error).display()}, {"track_id", track_id}});
}

}  // namespace

PlayClass classify_play(std::uint64_t heard_ms, std::int64_t duration_ms, PlayReason reason) {
    PlayClass out;
    const bool ended = reason == PlayReason::Ended;
    // A duration of zero or less counts as unknown, which also keeps the cast below from wrapping
    // a negative value.
    if (duration_ms > 0) {
        const auto duration = static_cast<std::uint64_t>(duration_ms);
        out.completed = ended || at_least(100, heard_ms, 90, duration);
        if (at_least(100, heard_ms, 50, duration)) {
            out.counted = true;
        } else {
            // Under half of a long track still counts from four minutes: 240,000 ms of a 600,000
            // ms track counts. The skip needs less than that, so a play is never both counted and
            // skipped.
            out.counted = heard_ms >= kFourMinutesMs;
            out.skipped = reason == PlayReason::Replaced && heard_ms < kFourMinutesMs;
        }
        return out;
    }
    if (ended) {
        out.completed = true;
        out.counted = true;
        return out;
    }
    out.counted = heard_ms >= kFourMinutesMs;
    // With no duration to measure against, a replaced play is a skip only below 30 seconds; from
    // there up to four minutes it is neither skipped nor counted.
    out.skipped = reason == PlayReason::Replaced && heard_ms < kShortSkipMs;
    return out;
}

void record_play_event(const Store& store, const EndedPlay& play) {
    if (play.track_id < 0 || play.is_private) {
        return;
    }
    // A play of 999 ms is dropped and one of 1,000 ms is kept, but a track that ran to its end is
    // recorded however short it was.
    if (play.heard_ms <= kShortestPlayMs && play.reason != PlayReason::Ended) {
        return;
    }
    auto duration =
        ops::write(store, kRecordFailed,
                   [&](sqlite::Connection& connection)
                       -> std::expected<std::optional<std::int64_t>, sqlite::Error> {
                       return sqlite::optional_row(connection, kDurationSql,
                                                   sqlite::column<std::int64_t>(0), play.track_id);
                   });
    if (!duration) {
        log_failure(duration.error(), play.track_id);
        return;
    }
    if (!*duration) {
        return;  // the track is gone
    }
    const auto kind = classify_play(play.heard_ms, **duration, play.reason);
    std::optional<std::string> source_kind;
    std::optional<std::int64_t> source_id;
    if (play.source) {
        source_kind = std::string(domain::wire::wire_name(play.source->kind));
        source_id = play.source->id;
    }
    auto written = ops::write(store, kRecordFailed, [&](sqlite::Connection& connection) {
        return connection.run(kInsertSql, play.started_at, bounded(play.heard_ms),
                              std::int64_t{kind.completed}, std::int64_t{kind.skipped},
                              std::int64_t{kind.counted}, source_kind, source_id, play.track_id);
    });
    if (!written) {
        log_failure(written.error(), play.track_id);
    }
}

}  // namespace zuno::store
