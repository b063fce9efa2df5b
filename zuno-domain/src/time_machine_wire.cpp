// The wire declarations of the time machine's request, report and list rows.
#include "zuno/domain/time_machine.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {
namespace {
// Shared by every declaration below as the module of its type.
constexpr const char* kTimeMachineModule = "zuno_lib::time_machine";
}  // namespace

// Each type gets a specialization with its description, followed by its codec. Keep that order: a
// specialization must be declared before anything instantiates the template for that type.
template <>
struct Declare<TimeMachineArgs> {
    static const auto& get() {
        // The end is exclusive, so neighbouring periods share no play: one that started at 1000
        // belongs to `[1000, 2000)` and not to `[0, 1000)`. The fields are named as in C++ and the
        // rename rule makes them fromMs and toMs.
        static const auto d =
            record<TimeMachineArgs>("TimeMachineArgs", kTimeMachineModule)
                .doc({"The period to report on: plays that started in `[fromMs, toMs)` (unix ms), "
                      "either side open."})
                .rename_all(Rename::CamelCase)
                .fields(field(&TimeMachineArgs::from_ms, "from_ms"),
                        field(&TimeMachineArgs::to_ms, "to_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineArgs)

template <>
struct Declare<TimeMachineDayDto> {
    static const auto& get() {
        // The day is a plain day number and not a timestamp: 0 is 1970-01-01 and 31 is 1970-02-01.
        // It already stands for a local day, so a reader must not shift it by a time zone again.
        // `listen_ms` is a duration in milliseconds.
        static const auto d =
            record<TimeMachineDayDto>("TimeMachineDayDto", kTimeMachineModule)
                .doc({"One local day with something heard."})
                .rename_all(Rename::CamelCase)
                .fields(field(&TimeMachineDayDto::day, "day")
                            .doc({"The local calendar day as days since 1970-01-01."}),
                        field(&TimeMachineDayDto::plays, "plays"),
                        field(&TimeMachineDayDto::listen_ms, "listen_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineDayDto)

template <>
struct Declare<TimeMachineTrackDto> {
    static const auto& get() {
        // The track is nested under its own key, with the two totals beside it, so its fields
        // cannot clash with `plays` and `listen_ms`.
        static const auto d = record<TimeMachineTrackDto>("TimeMachineTrackDto", kTimeMachineModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&TimeMachineTrackDto::track, "track"),
                                          field(&TimeMachineTrackDto::plays, "plays"),
                                          field(&TimeMachineTrackDto::listen_ms, "listen_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineTrackDto)

template <>
struct Declare<TimeMachineArtistDto> {
    static const auto& get() {
        // The keys become artistId, name, plays and listenMs. Track, artist, album and genre rows
        // all end in the same two totals, so a reader can treat them alike; keep the names equal
        // when changing one.
        static const auto d =
            record<TimeMachineArtistDto>("TimeMachineArtistDto", kTimeMachineModule)
                .rename_all(Rename::CamelCase)
                .fields(field(&TimeMachineArtistDto::artist_id, "artist_id"),
                        field(&TimeMachineArtistDto::name, "name"),
                        field(&TimeMachineArtistDto::plays, "plays"),
                        field(&TimeMachineArtistDto::listen_ms, "listen_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineArtistDto)

template <>
struct Declare<TimeMachineAlbumDto> {
    static const auto& get() {
        // Besides the totals, a row carries the album's title, artist and cover hash, so a list
        // can be drawn from the row itself. Renaming a C++ member here also changes the wire key
        // derived from it, such as coverHash.
        static const auto d = record<TimeMachineAlbumDto>("TimeMachineAlbumDto", kTimeMachineModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&TimeMachineAlbumDto::album_id, "album_id"),
                                          field(&TimeMachineAlbumDto::title, "title"),
                                          field(&TimeMachineAlbumDto::album_artist, "album_artist"),
                                          field(&TimeMachineAlbumDto::cover_hash, "cover_hash"),
                                          field(&TimeMachineAlbumDto::plays, "plays"),
                                          field(&TimeMachineAlbumDto::listen_ms, "listen_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineAlbumDto)

template <>
struct Declare<TimeMachineGenreDto> {
    static const auto& get() {
        // Has the same shape as the artist row, with genreId in place of artistId.
        static const auto d = record<TimeMachineGenreDto>("TimeMachineGenreDto", kTimeMachineModule)
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&TimeMachineGenreDto::genre_id, "genre_id"),
                                          field(&TimeMachineGenreDto::name, "name"),
                                          field(&TimeMachineGenreDto::plays, "plays"),
                                          field(&TimeMachineGenreDto::listen_ms, "listen_ms"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineGenreDto)

template <>
struct Declare<TimeMachineDiscoveryDto> {
    static const auto& get() {
        // Carries a point in time where the other rows carry totals: `first_played_at` is a Unix
        // time in milliseconds, unlike the day number in TimeMachineDayDto.
        static const auto d =
            record<TimeMachineDiscoveryDto>("TimeMachineDiscoveryDto", kTimeMachineModule)
                .doc({"A track first played (counted) in the period."})
                .rename_all(Rename::CamelCase)
                .fields(field(&TimeMachineDiscoveryDto::track, "track"),
                        field(&TimeMachineDiscoveryDto::first_played_at, "first_played_at")
                            .doc({"Unix ms."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineDiscoveryDto)

template <>
struct Declare<TimeMachineReportDto> {
    // The row types are declared above this one, so their descriptions exist by the time the
    // report's fields need them.
    static const auto& get() {
        using R = TimeMachineReportDto;
        // `plays` and `listen_ms` measure different things: skips add listening time without being
        // counted plays, so a period can have time but no plays, and dividing one by the other
        // gives no exact length per play. In the heatmap, Tuesday 13:00 is cell 1 * 24 + 13 = 37,
        // and Sunday 23:00 is 6 * 24 + 23 = 167, the last one. `discovered` is a number and
        // `discoveries` a list of rows; take the total from the former and not from the list's
        // length.
        static const auto d =
            record<R>("TimeMachineReportDto", kTimeMachineModule)
                .doc({"Everything the Time Machine screen shows for one period."})
                .rename_all(Rename::CamelCase)
                .fields(field(&R::plays, "plays").doc({"Counted plays."}),
                        field(&R::listen_ms, "listen_ms")
                            .doc({"Everything heard, skips included (ms)."}),
                        field(&R::unique_tracks, "unique_tracks"),
                        field(&R::unique_artists, "unique_artists"),
                        field(&R::unique_albums, "unique_albums"),
                        field(&R::active_days, "active_days"),
                        field(&R::longest_streak, "longest_streak"),
                        field(&R::current_streak, "current_streak")
                            .doc({"The run of days that ends today or yesterday; `0` when there "
                                  "is none."}),
                        field(&R::heatmap, "heatmap")
                            .doc({"Counted plays by weekday and hour in local time: "
                                  "`heatmap[weekday * 24 + hour]`, Monday",
                                  "first, 168 cells."}),
                        field(&R::days, "days").doc({"Days with something heard, oldest first."}),
                        field(&R::top_tracks, "top_tracks"), field(&R::top_artists, "top_artists"),
                        field(&R::top_albums, "top_albums"), field(&R::top_genres, "top_genres"),
                        field(&R::discovered, "discovered")
                            .doc({"How many tracks were first played in the period."}),
                        field(&R::discoveries, "discoveries").doc({"The latest of them first."}));
        return d;
    }
};

// Comes last because the report brings the other types together; a new row type belongs above the
// report's declaration.
ZUNO_WIRE_DEFINE_RECORD_CODEC(TimeMachineReportDto)

}  // namespace zuno::domain::wire
