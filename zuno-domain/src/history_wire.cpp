// The wire declarations of the listening history's page request, cursor, play and page.
#include "zuno/domain/history.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// The cursor needs both members. Several plays can share the same start time, and a cursor with
// the time alone could then skip or repeat some of them; the event id marks the exact play.
template <>
struct Declare<HistoryCursorDto> {
    static const auto& get() {
        static const auto d =
            record<HistoryCursorDto>("HistoryCursorDto", "zuno_lib::history")
                .doc({"Where the next page starts: the `startedAt` and `eventId` of the last play "
                      "of this one."})
                .rename_all(Rename::CamelCase)
                .fields(field(&HistoryCursorDto::started_at, "started_at"),
                        field(&HistoryCursorDto::event_id, "event_id"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(HistoryCursorDto)

template <>
struct Declare<HistoryPageArgs> {
    static const auto& get() {
        // The time window includes `since_ms` and leaves out `until_ms`. With 1000 and 2000, a
        // play at 1000 is in and a play at 2000 is out. Adjacent windows therefore neither overlap
        // nor leave a gap: the end of one day can be passed as the start of the next.
        static const auto d =
            record<HistoryPageArgs>("HistoryPageArgs", "zuno_lib::history")
                .doc({"What to read: a window of the history after `after`, optionally limited by "
                      "day range",
                      "and text."})
                .rename_all(Rename::CamelCase)
                .fields(field(&HistoryPageArgs::since_ms, "since_ms")
                            .doc({"Plays that started at or after this time (unix ms)."}),
                        field(&HistoryPageArgs::until_ms, "until_ms")
                            .doc({"Plays that started before this time (unix ms)."}),
                        field(&HistoryPageArgs::text, "text")
                            .doc({"Case-insensitive \"contains\" on the track title, artist and "
                                  "album."}),
                        field(&HistoryPageArgs::after, "after"),
                        field(&HistoryPageArgs::limit, "limit"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(HistoryPageArgs)

template <>
struct Declare<HistoryEventDto> {
    static const auto& get() {
        // `source_id` has a meaning only together with `source_kind`, since the kind says what
        // sort of thing the id belongs to. A reader also has to accept `None` as the kind, because
        // not every play has its source recorded.
        static const auto d =
            record<HistoryEventDto>("HistoryEventDto", "zuno_lib::history")
                .doc({"One play."})
                .rename_all(Rename::CamelCase)
                .fields(field(&HistoryEventDto::event_id, "event_id"),
                        field(&HistoryEventDto::track_id, "track_id"),
                        field(&HistoryEventDto::started_at, "started_at")
                            .doc({"When it started (unix ms)."}),
                        field(&HistoryEventDto::played_ms, "played_ms")
                            .doc({"How long the track was heard."}),
                        field(&HistoryEventDto::completed, "completed"),
                        field(&HistoryEventDto::skipped, "skipped"),
                        field(&HistoryEventDto::counted, "counted")
                            .doc({"Whether it counts as a play in the statistics."}),
                        field(&HistoryEventDto::source_kind, "source_kind")
                            .doc({"Where it was played from: `album`, `artist`, `playlist`, "
                                  "`search`, `tracks`, `folder`,",
                                  "`genre`, `shuffle`, `external` or `radio`; `None` when it was "
                                  "not recorded."}),
                        field(&HistoryEventDto::source_id, "source_id"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(HistoryEventDto)

template <>
struct Declare<HistoryPageDto> {
    static const auto& get() {
        // Plays and tracks are separate lists so that a track heard often is sent once. Three
        // plays of one track give three `events` and one entry in `tracks`, joined through
        // `track_id`. To read on, a caller passes `next` as the `after` of the following
        // `HistoryPageArgs`, and stops when it is `None`.
        static const auto d =
            record<HistoryPageDto>("HistoryPageDto", "zuno_lib::history")
                .doc({"A page of plays and the tracks they are of (each once)."})
                .rename_all(Rename::CamelCase)
                .fields(field(&HistoryPageDto::events, "events"),
                        field(&HistoryPageDto::tracks, "tracks"),
                        field(&HistoryPageDto::next, "next")
                            .doc({"The cursor of the next page; `None` when this one was the "
                                  "last."}));
        return d;
    }
};

// Has to stay below the specialization, whose `get()` must be defined before its deduced return
// type can be used.
ZUNO_WIRE_DEFINE_RECORD_CODEC(HistoryPageDto)

}  // namespace zuno::domain::wire
