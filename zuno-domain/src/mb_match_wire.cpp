// The wire declarations of the track matching answers.
#include "zuno/domain/mb_match.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Separates a run that did all its work from one that ended early, be it through the user, a
// switch or safe mode, or a lost connection or failing service. The variant names go out in
// camelCase, so "Cancelled" becomes "cancelled".
template <>
struct Declare<MatchStop> {
    static const auto& get() {
        // The table is built on the first call and shared by later ones, so the reference that get
        // returns outlives its caller.
        static const auto d =
            choice<MatchStop>("MatchStop", "zuno_lib::mb_match")
                .doc({"Why the last run ended."})
                .rename_all(Rename::CamelCase)
                .variants({
                    variant(MatchStop::Finished, "Finished")
                        .doc({"Every track that needed a lookup was looked up."}),
                    variant(MatchStop::Cancelled, "Cancelled").doc({"The user stopped it."}),
                    variant(MatchStop::Disabled, "Disabled")
                        .doc({"Online access or tag matching was switched off (or safe mode "
                              "started)."}),
                    variant(MatchStop::Offline, "Offline")
                        .doc({"No connection, or the service kept failing."}),
                });
        return d;
    }
};

// Stands below the specialisation, which must be declared before any use that would instantiate
// Declare<MatchStop>.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(MatchStop)

template <>
struct Declare<MatchRunDto> {
    // The counters sort the tracks of one run by outcome. Only stopped is nullable: it is null
    // while the run goes on, so a reader can tell a live run from an ended one without comparing
    // counters.
    static const auto& get() {
        static const auto d =
            record<MatchRunDto>("MatchRunDto", "zuno_lib::mb_match")
                .doc({"What a run has done so far."})
                .rename_all(Rename::CamelCase)
                .fields(field(&MatchRunDto::examined, "examined").doc({"Tracks looked up."}),
                        field(&MatchRunDto::accepted, "accepted").doc({"Accepted on their own."}),
                        field(&MatchRunDto::review, "review")
                            .doc({"With candidates waiting for the user."}),
                        field(&MatchRunDto::none, "none").doc({"With nothing close enough."}),
                        field(&MatchRunDto::failed, "failed")
                            .doc({"Lookups that failed (tried again next run)."}),
                        field(&MatchRunDto::stopped, "stopped")
                            .nullable()
                            .doc({"Set once the run is over."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MatchRunDto)

template <>
struct Declare<MatchStatusDto> {
    // Brings together whether a run can start, what the run has done, and totals over the tracks.
    // Here accepted counts tracks with an accepted match, whoever accepted them, whereas accepted
    // in MatchRunDto counts those a run accepted on its own. With accepted at 12 and auto at 9,
    // the user accepted 3.
    static const auto& get() {
        // The member is called automatic because auto is a C++ keyword, while its wire name stays
        // "auto". It is the one field of this record whose two names differ, so a search for the
        // wire name does not find the member.
        static const auto d =
            record<MatchStatusDto>("MatchStatusDto", "zuno_lib::mb_match")
                .doc({"The Library Health card. `accepted - auto` is the number accepted by the "
                      "user."})
                .rename_all(Rename::CamelCase)
                .fields(field(&MatchStatusDto::available, "available")
                            .doc({"Tag matching is allowed right now (master and tag-matching "
                                  "switches on, not in safe",
                                  "mode): a run can start."}),
                        field(&MatchStatusDto::running, "running"),
                        field(&MatchStatusDto::run, "run"),
                        field(&MatchStatusDto::pending, "pending")
                            .doc({"Tracks with candidates waiting for review."}),
                        field(&MatchStatusDto::accepted, "accepted")
                            .doc({"Tracks with an accepted match."}),
                        field(&MatchStatusDto::automatic, "auto")
                            .doc({"Of those, accepted without the user."}),
                        field(&MatchStatusDto::untried, "untried")
                            .doc({"Tracks that still need a lookup."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MatchStatusDto)

template <>
struct Declare<MatchReviewKind> {
    // Each variant ties an enumerator to a separate wire string. Renaming the enumerator alone
    // leaves the wire as it was; changing the string does not. In camelCase these go out as
    // "pending", "auto" and "confirmed".
    static const auto& get() {
        static const auto d = choice<MatchReviewKind>("MatchReviewKind", "zuno_lib::mb_match")
                                  .rename_all(Rename::CamelCase)
                                  .variants({
                                      variant(MatchReviewKind::Pending, "Pending"),
                                      variant(MatchReviewKind::Auto, "Auto"),
                                      variant(MatchReviewKind::Confirmed, "Confirmed"),
                                  });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(MatchReviewKind)

template <>
struct Declare<MatchCandidateDto> {
    // The client hands mbid back to accept or reject the candidate, so it has to come through
    // unchanged. A candidate may lack its album, year, track numbers or length, and each of these
    // can be null; title and artist are not marked so.
    static const auto& get() {
        // A confidence is a fraction and not a percentage: 0.87 stands for 87 percent.
        static const auto d =
            record<MatchCandidateDto>("MatchCandidateDto", "zuno_lib::mb_match")
                .doc({"One MusicBrainz candidate, to show beside the local tags."})
                .rename_all(Rename::CamelCase)
                .fields(field(&MatchCandidateDto::mbid, "mbid")
                            .doc({"The recording id, which `online_match_accept` / `_reject` take "
                                  "back."}),
                        field(&MatchCandidateDto::confidence, "confidence").doc({"`0.0..=1.0`."}),
                        field(&MatchCandidateDto::accepted, "accepted"),
                        field(&MatchCandidateDto::title, "title"),
                        field(&MatchCandidateDto::artist, "artist"),
                        field(&MatchCandidateDto::album, "album").nullable(),
                        field(&MatchCandidateDto::year, "year").nullable(),
                        field(&MatchCandidateDto::track_number, "track_number").nullable(),
                        field(&MatchCandidateDto::track_count, "track_count").nullable(),
                        field(&MatchCandidateDto::length_ms, "length_ms").nullable());
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MatchCandidateDto)

template <>
struct Declare<MatchReviewDto> {
    // The local track and its candidates use different names for matching facts: track_no,
    // track_total and duration_ms here, track_number, track_count and length_ms in
    // MatchCandidateDto. They go out as "trackNo" and "trackNumber" and so on, so code that
    // compares the two sides has to pair them by hand.
    static const auto& get() {
        // Unlike in a candidate, album and duration_ms are not nullable here, while year and the
        // two track numbers are.
        static const auto d =
            record<MatchReviewDto>("MatchReviewDto", "zuno_lib::mb_match")
                .doc({"A local track and the candidates for it."})
                .rename_all(Rename::CamelCase)
                .fields(field(&MatchReviewDto::track_id, "track_id"),
                        field(&MatchReviewDto::title, "title"),
                        field(&MatchReviewDto::artist, "artist"),
                        field(&MatchReviewDto::album, "album"),
                        field(&MatchReviewDto::year, "year").nullable(),
                        field(&MatchReviewDto::track_no, "track_no").nullable(),
                        field(&MatchReviewDto::track_total, "track_total").nullable(),
                        field(&MatchReviewDto::duration_ms, "duration_ms"),
                        field(&MatchReviewDto::candidates, "candidates"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(MatchReviewDto)

}  // namespace zuno::domain::wire
