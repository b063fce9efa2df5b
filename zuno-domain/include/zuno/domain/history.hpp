#pragma once
// The listening history as the History screen reads it: what one page request asks for, where
// the next page starts, one play, and the page with the rows of the tracks its plays are of.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/track_row.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// The position of a play in the newest-first order: its start, then its id breaking ties.
struct HistoryCursorDto {
    std::int64_t started_at = 0;
    std::int64_t event_id = 0;
    bool operator==(const HistoryCursorDto&) const = default;
};

struct HistoryPageArgs {
    std::optional<std::int64_t> since_ms;  // inclusive
    std::optional<std::int64_t> until_ms;  // exclusive
    std::optional<std::string> text;
    std::optional<HistoryCursorDto> after;
    std::int64_t limit = 0;  // required on the wire
    bool operator==(const HistoryPageArgs&) const = default;
};

struct HistoryEventDto {
    std::int64_t event_id = 0;
    std::int64_t track_id = 0;
    std::int64_t started_at = 0;
    std::int64_t played_ms = 0;
    bool completed = false;
    bool skipped = false;
    bool counted = false;
    std::optional<std::string> source_kind;
    std::optional<std::int64_t> source_id;
    bool operator==(const HistoryEventDto&) const = default;
};

struct HistoryPageDto {
    std::vector<HistoryEventDto> events;  // newest first
    std::vector<TrackRowDto> tracks;      // each track of `events` once, by id ascending
    std::optional<HistoryCursorDto> next;
    bool operator==(const HistoryPageDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(HistoryCursorDto);
ZUNO_WIRE_RECORD_CODEC(HistoryPageArgs);
ZUNO_WIRE_RECORD_CODEC(HistoryEventDto);
ZUNO_WIRE_RECORD_CODEC(HistoryPageDto);

}  // namespace zuno::domain::wire
