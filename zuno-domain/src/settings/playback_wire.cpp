// The wire declarations of the types in playback.hpp: their descriptions and codecs.
#include "zuno/domain/settings/playback.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Declared ahead of PlaybackSettings, whose `resume_on_start` field has this type.
template <>
struct Declare<ResumeOnStart> {
    static const auto& get() {
        // The values use SnakeCase while the record's keys use CamelCase, so both styles meet in
        // one entry: the key "resumeOnStart" holds "restore_paused". Changing the style here would
        // change the text of saved and sent values, not just of the description.
        static const auto d =
            choice<ResumeOnStart>("ResumeOnStart", "zuno_domain::settings")
                .doc({"What Zuno does with the last session (queue, track, position) when it "
                      "starts."})
                .rename_all(Rename::SnakeCase)
                .variants({
                    variant(ResumeOnStart::Off, "Off").doc({"Start with an empty queue."}),
                    variant(ResumeOnStart::RestorePaused, "RestorePaused")
                        .doc({"Bring the queue back, on the same track and position, paused."}),
                    variant(ResumeOnStart::Autoplay, "Autoplay")
                        .doc({"Bring the queue back and keep playing."}),
                });
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(ResumeOnStart)

template <>
struct Declare<PlaybackSettings> {
    using S = PlaybackSettings;
    // The list below names every field by hand, so a member added to PlaybackSettings reaches the
    // wire only once it is listed here.
    static const auto& get() {
        // The keys come out as "fadeDurationMs", "fadeOnPauseMs" and so on, the spelling that
        // validate_playback_settings uses in its errors. Limits are its job as well: a fade of 400
        // ms fits this description but is refused there, because the lowest valid length is 500.
        static const auto d =
            record<S>("PlaybackSettings", "zuno_domain::settings")
                .rename_all(Rename::CamelCase)
                .defaults(playback_settings_default)
                .fields(
                    field(&S::fade_enabled, "fade_enabled")
                        .doc({"Crossfade between tracks (equal power) over `fade_duration_ms`."}),
                    field(&S::fade_duration_ms, "fade_duration_ms"),
                    field(&S::crossfade_same_album, "crossfade_same_album")
                        .doc({"Crossfade consecutive tracks of one album too. Off: they join "
                              "gapless."}),
                    field(&S::gapless_enabled, "gapless_enabled")
                        .doc({"Play consecutive tracks with no gap (where no crossfade "
                              "applies)."}),
                    field(&S::fade_on_pause_ms, "fade_on_pause_ms")
                        .doc({"Short fade on pause, resume, stop, seek and track changes; 0 turns "
                              "it off."}),
                    field(&S::resume_on_start, "resume_on_start")
                        .doc({"What to do with the last session at start."}),
                    field(&S::private_session, "private_session")
                        .doc({"Private session: nothing played is written to listening "
                              "history."}),
                    field(&S::sleep_fade_ms, "sleep_fade_ms")
                        .doc({"The sleep timer lowers the sound over this long before it pauses "
                              "(0 pauses at once)."}),
                    field(&S::autoplay_when_queue_ends, "autoplay_when_queue_ends")
                        .doc({"When the queue ends, keep playing tracks chosen from the library "
                              "by similarity",
                              "to what was just played (library radio)."}));
        // Later calls return the same object without building it again.
        return d;
    }
};

// Covers the record only; ResumeOnStart has its own codec above, made with the macro for choices.
ZUNO_WIRE_DEFINE_RECORD_CODEC(PlaybackSettings)

}  // namespace zuno::domain::wire
