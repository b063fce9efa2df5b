// The wire declarations of the types in queue_state.hpp: their descriptions and codecs.
#include "zuno/core/ipc/events/queue_state.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes one queue slot as a record of three named fields. Each row ties a member pointer to
// its name, so a field added to the struct stays unknown to this description until it gets a row
// here.
template <>
struct Declare<core::queue::QueueEntryDto> {
    // The description is a function-local static: it is built on the first call, which C++ guards
    // against concurrent first callers, and later calls return the same object. Returning a
    // reference depends on that lifetime.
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

// Stands after the specialization above, because C++ wants an explicit specialization declared
// before the first use that would instantiate the template.
ZUNO_WIRE_DEFINE_RECORD_CODEC(core::queue::QueueEntryDto)

template <>
struct Declare<core::queue::QueueState> {
    static const auto& get() {
        using core::queue::QueueState;
        // `current_index` counts from the start of `entries`, history included: with two played
        // entries ahead of it, the current one has index 2, not 0. Code that trims history
        // therefore has to move the index along with the list.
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

ZUNO_WIRE_DEFINE_RECORD_CODEC(core::queue::QueueState)

}  // namespace zuno::domain::wire
