#pragma once
// The play queue as the page sees it: every entry in play order with its own id, the current
// index, the current entry's source, the shuffle and repeat modes and a change counter. Answered
// by the queue commands and carried by `queue:changed`.
#include <cstdint>
#include <optional>
#include <vector>

#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/wire/wire.hpp"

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

template <>
struct Declare<core::queue::QueueEntryDto> {
    static const auto& get() {
        using core::queue::QueueEntryDto;
        static const auto d =
            record<QueueEntryDto>("QueueEntryDto", "zuno_lib::queue")
                .doc({"One slot of the queue as the webview sees it. Track rows are fetched by",
                      "`track_id` through the catalog cache; `source` is only sent for the current",
                      "entry (see `QueueState::source`)."})
                .rename_all(Rename::CamelCase)
                .fields(field(&QueueEntryDto::entry_id, "entry_id"),
                        field(&QueueEntryDto::track_id, "track_id"),
                        field(&QueueEntryDto::next_up, "next_up")
                            .doc({"Part of the \"play next\" block right after the current "
                                  "entry."}));
        return d;
    }
};

template <>
struct Declare<core::queue::QueueState> {
    static const auto& get() {
        using core::queue::QueueState;
        static const auto d =
            record<QueueState>("QueueState", "zuno_lib::queue")
                .rename_all(Rename::CamelCase)
                .fields(field(&QueueState::entries, "entries")
                            .doc({"Everything in play order: history, the current entry, then "
                                  "upcoming."}),
                        field(&QueueState::current_index, "current_index")
                            .doc({"Index of the current entry, or -1 when there is none."}),
                        field(&QueueState::source, "source")
                            .doc({"Where the current entry came from (\"Playing from …\")."}),
                        field(&QueueState::is_shuffle, "is_shuffle"),
                        field(&QueueState::repeat_mode, "repeat_mode"),
                        field(&QueueState::shuffle_mode, "shuffle_mode"),
                        field(&QueueState::revision, "revision")
                            .doc({"Counts changes; a snapshot older than the one the webview "
                                  "holds is stale."}));
        return d;
    }
};

}  // namespace zuno::domain::wire
