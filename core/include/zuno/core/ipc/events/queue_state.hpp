#pragma once
// The play queue as the page sees it: every entry in play order with its own id, the current
// index, the current entry's source, the shuffle and repeat modes and a change counter. Answered
// by the queue commands and carried by `queue:changed`.
#include <cstdint>
#include <optional>
#include <vector>

#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::queue {

struct QueueEntryDto {
    domain::EntryId entry_id;
    std::int64_t track_id = 0;  // negative for files opened from outside the library
    bool next_up = false;
    bool operator==(const QueueEntryDto&) const = default;
};

struct QueueState {
    std::vector<QueueEntryDto> entries;
    std::int32_t current_index = -1;  // -1: no current entry
    std::optional<domain::PlaySource> source;
    bool is_shuffle = false;
    domain::RepeatMode repeat_mode = domain::RepeatMode::None;
    domain::ShuffleMode shuffle_mode = domain::ShuffleMode::Standard;
    std::uint32_t revision = 0;  // the low 32 bits of the queue's change counter
    bool operator==(const QueueState&) const = default;
};

}  // namespace zuno::core::queue

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(core::queue::QueueEntryDto);
ZUNO_WIRE_RECORD_CODEC(core::queue::QueueState);

}  // namespace zuno::domain::wire
