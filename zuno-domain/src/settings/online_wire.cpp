// The wire declarations of the types in online.hpp: their descriptions and codecs.
#include "zuno/domain/settings/online.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// Describes the switches for everything that goes online. The fields are independent values as far
// as reading and writing go: that a feature needs both `enabled` and its own switch is a rule for
// the code that uses them. With `enabled = false` and `lyrics = true` the group is still valid and
// keeps both values, so turning the master switch back on brings the earlier choice of features
// back.
template <>
struct Declare<OnlineSettings> {
    using S = OnlineSettings;
    static const auto& get() {
        // CamelCase gives the wire keys, for example "auto_accept_matches" becomes
        // "autoAcceptMatches". apply_settings_update replaces this group as a whole, so a change
        // to one switch also writes the others: a sender that flips `covers` has to pass on the
        // current `check_updates` and `updates_prompted` as well, or it changes them along the
        // way.
        static const auto d =
            record<S>("OnlineSettings", "zuno_domain::settings")
                .doc({"What Zuno may ask the internet. Everything is **off** until the user turns "
                      "it on:",
                      "with `enabled = false` no online feature sends a request (the kill switch "
                      "of `zuno-online`),",
                      "and each feature has its own switch under it. Update checks "
                      "(`check_updates`) have a switch",
                      "and a client of their own, so they work with the master switch off and the "
                      "master switch",
                      "never reaches Zuno's site. A feature only runs when both are on. What each "
                      "one",
                      "sends is described in `PRIVACY.md` and in Settings → Online."})
                .rename_all(Rename::CamelCase)
                .defaults(online_settings_default)
                .fields(
                    field(&S::enabled, "enabled").doc({"The master switch."}),
                    field(&S::lyrics, "lyrics")
                        .doc({"Look up lyrics on LRCLIB (artist, title, album, duration)."}),
                    field(&S::covers, "covers")
                        .doc({"Look up album covers on the Cover Art Archive (a MusicBrainz "
                              "release id)."}),
                    field(&S::artist_info, "artist_info")
                        .doc({"Look up artist biographies and pictures (Wikidata, Wikipedia, "
                              "Wikimedia Commons)."}),
                    field(&S::tag_matching, "tag_matching")
                        .doc({"Match tracks on MusicBrainz (sends the artist, title and album, or "
                              "the recording id the",
                              "file already has; length and track count are compared locally)."}),
                    field(&S::auto_accept_matches, "auto_accept_matches")
                        .doc({"Accept a MusicBrainz match on its own when it scores 0.9 or more. "
                              "Off: every",
                              "match waits for the user in Library Health. Only matters while "
                              "`tag_matching` is on, and",
                              "accepting only records ids: no tag, file or override is changed."}),
                    field(&S::background, "background")
                        .doc({"Let a low-priority worker look up the whole library in the "
                              "background: matches,",
                              "covers for albums without one, artist information and lyrics, each "
                              "only while its own",
                              "switch is on. Off: lookups happen only when the user asks (or a "
                              "lyrics view is open).",
                              "Turning it off stops the worker within a second; what it did "
                              "stays."}),
                    field(&S::background_idle_only, "background_idle_only")
                        .doc({"The background worker waits while a track is playing (so it never "
                              "competes with the",
                              "audio or the window). On by default."}),
                    field(&S::check_updates, "check_updates")
                        .doc({"Look on Zuno's update site for a new version of Zuno: soon after "
                              "start, then once a day, and on",
                              "\"Check now\". Apart from the master switch (it talks to Zuno's "
                              "own site, not to a service",
                              "about the music) and off by default like everything here; only the "
                              "native dialog of",
                              "`update_enable` turns it on. It sends no data of its own: two fixed "
                              "addresses and the",
                              "`User-Agent`."}),
                    field(&S::updates_prompted, "updates_prompted")
                        .doc({"The one-time question \"Check for updates?\" was answered, either "
                              "way: it is not asked again."}));
        // Returned by reference because the description is one shared, constant object that lives
        // until the program ends.
        return d;
    }
};

// A group read through this codec gets no further check in validate_settings_update, which accepts
// every OnlineSettings, and validate_settings does not look at it either. A new field that has a
// range or a text limit therefore needs a validator and a branch in both of those functions, not
// only an entry in the list above.
ZUNO_WIRE_DEFINE_RECORD_CODEC(OnlineSettings)

}  // namespace zuno::domain::wire
