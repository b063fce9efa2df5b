// The one declaration of each event payload.
#include "zuno/core/ipc/events/payloads.hpp"

#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

namespace events = core::ipc::events;
using events::kEventsModule;

namespace {

// A payload that carries one whole value, written and described as that value itself.
template <class P, class Inner, Inner P::*member>
auto wrapper(std::string_view name, std::initializer_list<std::string_view> doc) {
    // The member is a template argument, so the two lambdas need no capture and serve just that
    // one member. The name and the doc are passed on, and the module is the same for all wrappers.
    return transparent<P, Inner>(name, kEventsModule)
        .doc(doc)
        .convert([](const P& payload) { return payload.*member; },
                 [](const Inner& inner) -> std::optional<P> {
                     // Reading starts from a default-constructed payload and assigns the inner
                     // value, so a wrapped payload must be default-constructible. No inner value
                     // is refused at this point: the result is filled every time.
                     P payload;
                     payload.*member = inner;
                     return payload;
                 });
}

}  // namespace

template <>
struct Declare<events::CollectionScope> {
    static const auto& get() {
        using events::CollectionScope;
        // Built on the first call and kept for the rest of the run, as in the other declarations
        // below. The variants are listed by their declared names, and the rename rule makes the
        // wire names, so `Favorites` is written as `favorites`.
        static const auto d =
            choice<CollectionScope>("CollectionScope", kEventsModule)
                .doc({"Which user collection a [`CollectionsChanged`] is about."})
                .rename_all(Rename::CamelCase)
                .variants({variant(CollectionScope::Favorites, "Favorites"),
                           variant(CollectionScope::Ratings, "Ratings"),
                           variant(CollectionScope::Playlists, "Playlists"),
                           variant(CollectionScope::Labels, "Labels"),
                           variant(CollectionScope::History, "History")
                               .doc({"Plays were removed from the listening history."})});
        return d;
    }
};

template <>
struct Declare<events::AudioStateChanged> {
    static const auto& get() {
        // The payload is the engine state object itself: the webview finds `status` at the top
        // level, not under a `state` key.
        static const auto d = wrapper<events::AudioStateChanged, core::audio::EngineStateDTO,
                                      &events::AudioStateChanged::state>(
            "AudioStateChanged",
            {"The playback state changed (play, pause, seek, track change, stop)."});
        return d;
    }
};

template <>
struct Declare<events::AudioDevicesChanged> {
    static const auto& get() {
        // Goes out as a bare array of devices. It is the full list, so a receiver replaces what it
        // has instead of merging.
        static const auto d =
            wrapper<events::AudioDevicesChanged, std::vector<core::audio::AudioDeviceDto>,
                    &events::AudioDevicesChanged::devices>(
                "AudioDevicesChanged",
                {"The list of output devices (or which one is the system default) changed."});
        return d;
    }
};

template <>
struct Declare<events::AudioTrackStarted> {
    static const auto& get() {
        using events::AudioTrackStarted;
        // A record, not a wrapper, although it has one field: the id is written as an object with
        // the key `trackId`. Further fields could be added without changing the shape of the
        // message.
        static const auto d = record<AudioTrackStarted>("AudioTrackStarted", kEventsModule)
                                  .doc({"A track opened and its audio is queued for the device."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&AudioTrackStarted::track_id, "track_id"));
        return d;
    }
};

template <>
struct Declare<events::AudioPlaybackError> {
    static const auto& get() {
        using events::AudioPlaybackError;
        // `emit_audio_error` fills this struct by position, the track id first and the code
        // second, and hands on an empty id as it is. The rename rule changes the keys only; the
        // code's text is left as given.
        static const auto d =
            record<AudioPlaybackError>("AudioPlaybackError", kEventsModule)
                .doc({"A track could not be played. `code` is a stable error code the webview",
                      "translates (`errors.<CODE>`); `track_id` is absent for faults that are not",
                      "about one track."})
                .rename_all(Rename::CamelCase)
                .fields(field(&AudioPlaybackError::track_id, "track_id"),
                        field(&AudioPlaybackError::code, "code"));
        return d;
    }
};

template <>
struct Declare<events::QueueChanged> {
    static const auto& get() {
        // The snapshot is written without a `state` key around it, so the event has the same shape
        // as a QueueState on its own.
        static const auto d =
            wrapper<events::QueueChanged, core::queue::QueueState, &events::QueueChanged::state>(
                "QueueChanged", {"The queue changed; carries the whole new snapshot."});
        return d;
    }
};

template <>
struct Declare<events::TimersChanged> {
    static const auto& get() {
        // One event covers both the flag and the timer, and carries the complete TimersState. It
        // does not say which of the two changed, so a receiver has to compare with what it held
        // before.
        static const auto d =
            wrapper<events::TimersChanged, TimersState, &events::TimersChanged::state>(
                "TimersChanged", {"The stop-after-current flag or the sleep timer changed (or "
                                  "the timer entered its fade)."});
        return d;
    }
};

template <>
struct Declare<events::LibraryChanged> {
    static const auto& get() {
        // A unit payload has no fields: the event says that something changed, not what. Receivers
        // have to fetch the catalog again to see the difference.
        static const auto d = unit<events::LibraryChanged>("LibraryChanged", kEventsModule)
                                  .doc({"The catalog changed (a scan added, updated or removed "
                                        "tracks, or the root moved)."});
        return d;
    }
};

template <>
struct Declare<events::LibraryScanProgress> {
    static const auto& get() {
        using events::LibraryScanProgress;
        // The app's event sink fills this struct by position from the domain event, so its member
        // order has to stay phase, processed, total. If the two counts traded places, the code
        // could still compile and the progress would be wrong.
        static const auto d = record<LibraryScanProgress>("LibraryScanProgress", kEventsModule)
                                  .doc({"A scan is running: `processed` of `total` files handled."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&LibraryScanProgress::phase, "phase"),
                                          field(&LibraryScanProgress::processed, "processed"),
                                          field(&LibraryScanProgress::total, "total"));
        return d;
    }
};

template <>
struct Declare<events::LibraryScanComplete> {
    static const auto& get() {
        using events::LibraryScanComplete;
        // The count is taken over unchanged from the domain event. It tells how many files were
        // looked at, which says nothing of how many tracks were added or removed.
        static const auto d = record<LibraryScanComplete>("LibraryScanComplete", kEventsModule)
                                  .doc({"A scan finished after looking at `total` files."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&LibraryScanComplete::total, "total"));
        return d;
    }
};

template <>
struct Declare<events::SettingsChanged> {
    static const auto& get() {
        using events::SettingsChanged;
        // Carries the name of the group, not its new values, so the event stays small and the
        // settings are read from one place. The value comes straight from the domain event.
        static const auto d = record<SettingsChanged>("SettingsChanged", kEventsModule)
                                  .doc({"A settings group was replaced; refetch settings."})
                                  .rename_all(Rename::CamelCase)
                                  .fields(field(&SettingsChanged::group, "group"));
        return d;
    }
};

template <>
struct Declare<events::CollectionsChanged> {
    static const auto& get() {
        using events::CollectionsChanged;
        // The scope lets a view skip changes to other collections. Which track, playlist or label
        // was touched is not part of the message, so a view in scope reloads its data.
        static const auto d =
            record<CollectionsChanged>("CollectionsChanged", kEventsModule)
                .doc({"A collection the user owns changed (a like, a rating or a playlist was "
                      "changed): views showing it refetch."})
                .rename_all(Rename::CamelCase)
                .fields(field(&CollectionsChanged::scope, "scope"));
        return d;
    }
};

template <>
struct Declare<events::AppearanceChanged> {
    static const auto& get() {
        // Adjacent string literals join into one entry and a comma starts the next, so this doc
        // has two entries although it is spread over four literals. Moving a comma changes how the
        // text is divided.
        static const auto d =
            unit<events::AppearanceChanged>("AppearanceChanged", kEventsModule)
                .doc({"How the app looks changed outside the settings: a user stylesheet was "
                      "edited (in Zuno or in",
                      "any editor) or safe mode ended. The page refetches the stylesheets and the "
                      "theme."});
        return d;
    }
};

template <>
struct Declare<events::UpdateChanged> {
    static const auto& get() {
        // Like the other wrappers, this one sends the entire value, so a receiver that missed an
        // earlier event is up to date again after the next one.
        static const auto d = wrapper<events::UpdateChanged, core::update::UpdateStatusDto,
                                      &events::UpdateChanged::status>(
            "UpdateChanged",
            {"The updater's state changed: a check answered, a download moved on or "
             "finished, an install",
             "started or failed. Carries the whole status."});
        return d;
    }
};

// The macro has to fit the kind of declaration above: the choice form for the enum, the record
// form for payloads with named fields, and the plain form for wrappers and units. A payload that
// changes from a wrapper to a record needs its line here changed as well.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(events::CollectionScope)
ZUNO_WIRE_DEFINE_CODEC(events::AudioStateChanged)
ZUNO_WIRE_DEFINE_CODEC(events::AudioDevicesChanged)
ZUNO_WIRE_DEFINE_RECORD_CODEC(events::AudioTrackStarted)
ZUNO_WIRE_DEFINE_RECORD_CODEC(events::AudioPlaybackError)
ZUNO_WIRE_DEFINE_CODEC(events::QueueChanged)
ZUNO_WIRE_DEFINE_CODEC(events::TimersChanged)
ZUNO_WIRE_DEFINE_CODEC(events::LibraryChanged)
ZUNO_WIRE_DEFINE_RECORD_CODEC(events::LibraryScanProgress)
ZUNO_WIRE_DEFINE_RECORD_CODEC(events::LibraryScanComplete)
ZUNO_WIRE_DEFINE_RECORD_CODEC(events::SettingsChanged)
ZUNO_WIRE_DEFINE_RECORD_CODEC(events::CollectionsChanged)
ZUNO_WIRE_DEFINE_CODEC(events::AppearanceChanged)
ZUNO_WIRE_DEFINE_CODEC(events::UpdateChanged)

}  // namespace zuno::domain::wire
