// The wire declarations of the background enrichment status.
#include "zuno/domain/enrich.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Ties each phase to its name on the wire. With camel-case renaming, `WaitingForPlayback` travels
// as `waitingForPlayback`, so editing a name string here changes what a reader of the status
// receives.
template <>
struct Declare<EnrichPhase> {
    static const auto& get() {
        // Five of the six phases mean that no lookup is running, and they are kept apart so that a
        // reader can tell why. `Off`, `Paused` and `WaitingForPlayback` come from settings or
        // playback, `Backoff` follows failures, and `Done` means that no work is left.
        static const auto d =
            choice<EnrichPhase>("EnrichPhase", "zuno_lib::enrich")
                .doc({"Why the worker is or is not working."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(EnrichPhase::Off, "Off")
                        .doc({"Online access, or every feature, is off (or safe mode): nothing "
                              "runs."}),
                    variant(EnrichPhase::Paused, "Paused")
                        .doc({"The worker is switched off (`online.background`)."}),
                    variant(EnrichPhase::WaitingForPlayback, "WaitingForPlayback")
                        .doc({"Waiting for playback to stop (`online.backgroundIdleOnly`)."}),
                    variant(EnrichPhase::Working, "Working").doc({"Looking things up."}),
                    variant(EnrichPhase::Backoff, "Backoff")
                        .doc({"Resting after repeated failures (no connection, or a service "
                              "down)."}),
                    variant(EnrichPhase::Done, "Done").doc({"Every queue is empty."}),
                });
        return d;
    }
};

// Comes after the specialization because `get()` has a deduced return type, which cannot be used
// before its body has been seen.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(EnrichPhase)

template <>
struct Declare<EnrichFeature> {
    static const auto& get() {
        // The description promises that this is the order in which the worker takes turns, so this
        // list and the worker's rotation have to agree.
        static const auto d =
            choice<EnrichFeature>("EnrichFeature", "zuno_lib::enrich")
                .doc({"The things the worker looks up, in the order it takes turns."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(EnrichFeature::Matching, "Matching")
                        .doc({"MusicBrainz matches (tracks)."}),
                    variant(EnrichFeature::ArtistInfo, "ArtistInfo"),
                    variant(EnrichFeature::Covers, "Covers"),
                    variant(EnrichFeature::Lyrics, "Lyrics"),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(EnrichFeature)

template <>
struct Declare<EnrichFeatureDto> {
    static const auto& get() {
        // The counters have two lifetimes. `left` and `tried` follow the database, while `found`,
        // `nothing` and `failed` start from zero with the app. Right after a restart `tried` can
        // be 500 with the other three at 0, so `tried` must not be read as their sum.
        static const auto d =
            record<EnrichFeatureDto>("EnrichFeatureDto", "zuno_lib::enrich")
                .doc({"How one feature stands."})
                .rename_all(Rename::CamelCase)
                .fields(field(&EnrichFeatureDto::feature, "feature"),
                        field(&EnrichFeatureDto::allowed, "allowed")
                            .doc({"Its own switch (and the master switch) are on: the worker "
                                  "will work on it."}),
                        field(&EnrichFeatureDto::left, "left")
                            .doc({"Items that still want a lookup. Kept in the database: "
                                  "survives a restart."}),
                        field(&EnrichFeatureDto::tried, "tried")
                            .doc({"Items looked up already (any answer), as far as the database "
                                  "remembers."}),
                        field(&EnrichFeatureDto::found, "found")
                            .doc({"Since the app started: lookups that stored something."}),
                        field(&EnrichFeatureDto::nothing, "nothing")
                            .doc({"Since the app started: lookups that found nothing (or "
                                  "nothing was needed)."}),
                        field(&EnrichFeatureDto::failed, "failed")
                            .doc({"Since the app started: lookups that failed and will be tried "
                                  "again."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(EnrichFeatureDto)

template <>
struct Declare<EnrichStatusDto> {
    static const auto& get() {
        // `current` is nullable because the worker may be resting, and then nothing is being
        // looked up. `enabled` and `idle_only` repeat the two settings behind the `Paused` and
        // `WaitingForPlayback` phases, so a reader can explain the phase from this one answer.
        static const auto d = record<EnrichStatusDto>("EnrichStatusDto", "zuno_lib::enrich")
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&EnrichStatusDto::phase, "phase"),
                                          field(&EnrichStatusDto::enabled, "enabled")
                                              .doc({"The `online.background` switch."}),
                                          field(&EnrichStatusDto::idle_only, "idle_only")
                                              .doc({"The `online.backgroundIdleOnly` switch."}),
                                          field(&EnrichStatusDto::current, "current")
                                              .nullable()
                                              .doc({"What the worker is looking up right now."}),
                                          field(&EnrichStatusDto::features, "features"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(EnrichStatusDto)

}  // namespace zuno::domain::wire
