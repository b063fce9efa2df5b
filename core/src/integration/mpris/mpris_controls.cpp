/*
 * Turns method calls and property writes from the session bus into queued media requests, and
 * turns display changes into bus signals. Opening parses the introspection data, registers both
 * interfaces and takes the bus name last; the destructor undoes these steps in reverse. The
 * callbacks find their object through the user data pointer. Playback, metadata, track path and
 * duration are shared between threads and guarded by one mutex. The display calls store such state
 * first and emit after unlocking, so a client that reads a property on the signal finds the new
 * state.
 */
#include "integration/mpris/mpris_controls.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "integration/mpris/player_bus_interfaces.hpp"
#include "integration/mpris/mpris_metadata.hpp"
#include "integration/mpris/mpris_names.hpp"
#include "zuno/core/integration/media_controls/request_mapping.hpp"

namespace zuno::core::integration::mpris {
namespace {

using media_controls::MediaRequest;
using media_controls::MediaRequestKind;
using platform::gtk::GErrorPtr;
using platform::gtk::GVariantPtr;

// RequestName's flag and answers (the bus's own numbers).
constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
// The flag and this answer share the number 4 but are unrelated: one is sent, the other comes
// back.
constexpr guint32 kAlreadyOwner = 4;

// The three words are those MPRIS defines for `PlaybackStatus`. A value outside the enumerators
// also ends as "Stopped".
const char* status_text(domain::PlaybackStatus status) {
    switch (status) {
        case domain::PlaybackStatus::Playing:
            return "Playing";
        case domain::PlaybackStatus::Paused:
            return "Paused";
        case domain::PlaybackStatus::Stopped:
            break;
    }
    return "Stopped";
}

// Copies the message, so the text outlives the error. The caller still owns the error and must
// free it after this call, not before.
std::string error_text(GError* error) {
    return error != nullptr && error->message != nullptr ? error->message : "unknown error";
}

// The plain requests of the player interface's methods without arguments.
std::optional<MediaRequestKind> plain_player_method(const char* name) {
    // Names are matched whole and case-sensitively. `Seek`, `SetPosition` and `OpenUri` are
    // absent, so they give nothing here and `method_call` handles them itself.
    static constexpr std::pair<const char*, MediaRequestKind> kMethods[] = {
        {"Next", MediaRequestKind::Next},   {"Previous", MediaRequestKind::Previous},
        {"Pause", MediaRequestKind::Pause}, {"PlayPause", MediaRequestKind::Toggle},
        {"Stop", MediaRequestKind::Stop},   {"Play", MediaRequestKind::Play},
    };
    for (const auto& [method, kind] : kMethods) {
        if (std::strcmp(method, name) == 0) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace

struct MprisControls::Callbacks {
    // GDBus checks the method name and argument types against the introspection data before it
    // calls this, so the formats below must agree with that data. Each path has to answer the
    // invocation exactly once, because answering gives up its reference.
    static void method_call(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                            const gchar* method, GVariant* parameters,
                            GDBusMethodInvocation* invocation, gpointer user_data) {
        auto& self = *static_cast<MprisControls*>(user_data);
        if (std::strcmp(interface, kMprisRootInterface) == 0) {
            if (std::strcmp(method, "Raise") == 0) {
                self.offer(MediaRequest(MediaRequestKind::Raise));
            } else if (std::strcmp(method, "Quit") == 0) {
                self.offer(MediaRequest(MediaRequestKind::Quit));
            }
            // A null value is the empty reply. It says that the call was received, not that the
            // request has been carried out.
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        if (auto kind = plain_player_method(method)) {
            self.offer(MediaRequest(*kind));
        } else if (std::strcmp(method, "Seek") == 0) {
            gint64 offset_us = 0;
            g_variant_get(parameters, "(x)", &offset_us);
            self.offer(media_controls::seek_by_request_us(offset_us));
        } else if (std::strcmp(method, "SetPosition") == 0) {
            const gchar* track = nullptr;
            gint64 position_us = 0;
            // "&o" lends a pointer into `parameters`, so `track` is not freed and must not be kept
            // after the call.
            g_variant_get(parameters, "(&ox)", &track, &position_us);
            // A position for another track than the current one is ignored, as is a negative one.
            bool current = false;
            {
                // The lock covers only the comparison, since another thread may be replacing the
                // path; it is released before anything is queued. An empty path means no track is
                // shown, and then each position is ignored.
                const std::lock_guard lock(self.mutex_);
                current = !self.track_path_.empty() && self.track_path_ == track;
            }
            if (current) {
                if (auto request = media_controls::position_request_us(position_us)) {
                    self.offer(*request);
                }
            }
        } else if (std::strcmp(method, "OpenUri") == 0) {
            // This answers with an error, so it must return before the common reply below.
            g_dbus_method_invocation_return_error_literal(
                invocation, G_DBUS_ERROR, G_DBUS_ERROR_NOT_SUPPORTED, "Zuno opens no addresses");
            return;
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    static GVariant* get_property(GDBusConnection*, const gchar*, const gchar*,
                                  const gchar* interface, const gchar* property, GError** error,
                                  gpointer user_data) {
        auto& self = *static_cast<MprisControls*>(user_data);
        GVariant* value = std::strcmp(interface, kMprisRootInterface) == 0
                              ? self.root_property(property)
                              : self.player_property(property);
        // GDBus expects either a value or a set error, so a null from the property functions has
        // to become an error here.
        if (value == nullptr) {
            g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s",
                        property);
        }
        return value;
    }

    static gboolean set_property(GDBusConnection*, const gchar*, const gchar*,
                                 const gchar* interface, const gchar* property, GVariant* value,
                                 GError** error, gpointer user_data) {
        auto& self = *static_cast<MprisControls*>(user_data);
        if (std::strcmp(interface, kMprisPlayerInterface) == 0 &&
            std::strcmp(property, "Volume") == 0) {
            // GDBus has already checked the value against the declared type "d". A write that is
            // not finite is dropped but still answered as a success. Nothing is announced here;
            // that is left to `set_volume`.
            if (auto request = media_controls::volume_request(g_variant_get_double(value))) {
                self.offer(*request);
            }
            return TRUE;
        }
        // The write is accepted whatever its value, and later reads of `Rate` still give 1.0.
        if (std::strcmp(interface, kMprisPlayerInterface) == 0 &&
            std::strcmp(property, "Rate") == 0) {
            return TRUE;  // the one rate stays
        }
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY, "%s cannot be set",
                    property);
        return FALSE;
    }
};

namespace {

// One table serves both interfaces, which is why the callbacks compare the interface name. It
// holds no object; that comes with each registration.
const GDBusInterfaceVTable kVTable = {&MprisControls::Callbacks::method_call,
                                      &MprisControls::Callbacks::get_property,
                                      &MprisControls::Callbacks::set_property,
                                      {nullptr}};

}  // namespace

// Only stores its arguments; nothing is on the bus until `open_mpris_controls` goes on. The
// metadata starts as the empty track, so a `Metadata` read before the first description has a
// value to reference.
MprisControls::MprisControls(OpenKey, GDBusConnection* connection,
                             media_controls::MediaRequestSender sender, MprisOptions options)
    : connection_(platform::gtk::retain(connection))
    , sender_(std::move(sender))
    , options_(std::move(options))
    , metadata_(empty_metadata_variant()) {}

// Also runs for an object whose opening stopped halfway, so each step first checks whether there
// is something to undo. The name goes first, so clients lose the player before its object
// disappears.
MprisControls::~MprisControls() {
    if (owns_name_) {
        // Waits for the bus's answer but ignores it: no error is collected, and the reply is only
        // held to be freed.
        GVariantPtr released(g_dbus_connection_call_sync(
            connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "ReleaseName", g_variant_new("(s)", options_.bus_name.c_str()),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    }
    if (player_registration_ != 0) {
        g_dbus_connection_unregister_object(connection_.get(), player_registration_);
    }
    if (root_registration_ != 0) {
        g_dbus_connection_unregister_object(connection_.get(), root_registration_);
    }
    if (node_ != nullptr) {
        g_dbus_node_info_unref(node_);
    }
}

std::expected<std::unique_ptr<MprisControls>, MprisOpenError> open_mpris_controls(
    GDBusConnection* connection, media_controls::MediaRequestSender sender, MprisOptions options) {
    // Each early return below destroys this object, and its destructor takes back whatever was
    // done so far.
    auto controls = std::make_unique<MprisControls>(MprisControls::OpenKey(), connection,
                                                    std::move(sender), std::move(options));
    GError* raw = nullptr;
    controls->node_ = g_dbus_node_info_new_for_xml(kMprisIntrospection, &raw);
    if (controls->node_ == nullptr) {
        GErrorPtr error(raw);
        return std::unexpected(MprisOpenError{MprisOpenError::Stage::Register, error_text(raw)});
    }
    // GDBus keeps the raw address of the object as user data, so the object must stay where it is;
    // moving the `unique_ptr` does not change that address. An id of 0 means failure and is also
    // the destructor's mark for "not registered".
    auto register_interface = [&](const char* name, guint* id) -> std::optional<std::string> {
        GDBusInterfaceInfo* info = g_dbus_node_info_lookup_interface(controls->node_, name);
        GError* failed = nullptr;
        *id = g_dbus_connection_register_object(connection, kMprisObjectPath, info, &kVTable,
                                                controls.get(), nullptr, &failed);
        if (*id == 0) {
            GErrorPtr owned(failed);
            return error_text(failed);
        }
        return std::nullopt;
    };
    if (auto failed = register_interface(kMprisRootInterface, &controls->root_registration_)) {
        return std::unexpected(MprisOpenError{MprisOpenError::Stage::Register, *failed});
    }
    if (auto failed = register_interface(kMprisPlayerInterface, &controls->player_registration_)) {
        return std::unexpected(MprisOpenError{MprisOpenError::Stage::Register, *failed});
    }
    raw = nullptr;
    // The name is requested only after both interfaces are registered, so a client that sees the
    // name appear finds the object already there. The call blocks until the bus replies.
    GVariantPtr reply(g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", controls->options_.bus_name.c_str(), kDoNotQueue),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &raw));
    if (!reply) {
        GErrorPtr error(raw);
        return std::unexpected(MprisOpenError{MprisOpenError::Stage::Name, error_text(raw)});
    }
    guint32 answer = 0;
    g_variant_get(reply.get(), "(u)", &answer);
    // A reply alone is not success. An answer of 3, for example, means the name exists elsewhere
    // and gives a `Name` error, while `owns_name_` stays false and the destructor releases
    // nothing.
    if (answer != kPrimaryOwner && answer != kAlreadyOwner) {
        return std::unexpected(MprisOpenError{
            MprisOpenError::Stage::Name,
            "the name " + controls->options_.bus_name + " is owned by another program"});
    }
    controls->owns_name_ = true;
    return controls;
}

void MprisControls::offer(MediaRequest request) const {
    sender_.offer(request);
}

// Projects the last stored position to the present. Stored at 60000 ms with `at_ms` 1000, playing,
// and read at 3500, it is 62500 ms; with a duration of 62000 ms it is cut to that and returned as
// 62000000.
std::int64_t MprisControls::position_us() const {
    // The mutex is not recursive, so callers must not hold it. `now_ms` runs under this lock and
    // must not call back into this object.
    const std::lock_guard lock(mutex_);
    std::uint64_t position = playback_.position_ms;
    if (playback_.status == domain::PlaybackStatus::Playing && options_.now_ms) {
        const auto now = options_.now_ms();
        // A clock reading before `at_ms` would wrap the unsigned subtraction to a huge number.
        if (now > playback_.at_ms) {
            position += now - playback_.at_ms;
        }
    }
    // A duration of 0 stands for unknown and sets no limit.
    if (duration_ms_ > 0 && position > duration_ms_) {
        position = duration_ms_;
    }
    // The largest count of milliseconds that still fits a signed 64-bit number after the
    // multiplication by 1000.
    constexpr auto kLargestMs =
        static_cast<std::uint64_t>(std::numeric_limits<gint64>::max() / 1000);
    return static_cast<std::int64_t>(std::min(position, kLargestMs)) * 1000;
}

// Returns a new floating value, which GDBus takes over, or null for an unknown name, which
// `get_property` reports as an error.
GVariant* MprisControls::root_property(const char* name) const {
    if (std::strcmp(name, "CanQuit") == 0 || std::strcmp(name, "CanRaise") == 0) {
        return g_variant_new_boolean(TRUE);
    }
    if (std::strcmp(name, "HasTrackList") == 0) {
        return g_variant_new_boolean(FALSE);
    }
    if (std::strcmp(name, "Identity") == 0) {
        return g_variant_new_string(kIdentity);
    }
    if (std::strcmp(name, "SupportedUriSchemes") == 0 ||
        std::strcmp(name, "SupportedMimeTypes") == 0) {
        // With length 0 the null pointer is not read, and the result is an empty array of type
        // "as".
        return g_variant_new_strv(nullptr, 0);
    }
    return nullptr;
}

GVariant* MprisControls::player_property(const char* name) {
    if (std::strcmp(name, "PlaybackStatus") == 0) {
        const std::lock_guard lock(mutex_);
        return g_variant_new_string(status_text(playback_.status));
    }
    if (std::strcmp(name, "Metadata") == 0) {
        const std::lock_guard lock(mutex_);
        // Hands out a reference of its own, taken under the lock, so the value survives when
        // another thread replaces `metadata_` before the reply is sent.
        return g_variant_ref(metadata_.get());
    }
    if (std::strcmp(name, "Position") == 0) {
        // No lock here, because `position_us` takes it itself.
        return g_variant_new_int64(position_us());
    }
    if (std::strcmp(name, "Volume") == 0) {
        // Read from the engine at each request rather than from stored state; without a reader the
        // volume is given as full.
        return g_variant_new_double(options_.read_volume ? options_.read_volume() : 1.0);
    }
    if (std::strcmp(name, "Rate") == 0 || std::strcmp(name, "MinimumRate") == 0 ||
        std::strcmp(name, "MaximumRate") == 0) {
        return g_variant_new_double(1.0);
    }
    // Covers the six "Can" properties of the introspection data. Another one added there would be
    // answered with true without a change here.
    if (std::strncmp(name, "Can", 3) == 0) {
        return g_variant_new_boolean(TRUE);
    }
    return nullptr;
}

// A floating `value` is consumed; for one already owned, the builder adds its own reference and
// the caller keeps its own.
std::expected<void, std::string> MprisControls::emit_changed(const char* interface,
                                                             const char* property,
                                                             GVariant* value) {
    GVariantBuilder changed;
    g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&changed, "{sv}", property, value);
    GError* raw = nullptr;
    // The null destination sends to every listener, and the null last argument is the empty list
    // of invalidated properties.
    const gboolean sent = g_dbus_connection_emit_signal(
        connection_.get(), nullptr, kMprisObjectPath, kPropertiesInterface, "PropertiesChanged",
        g_variant_new("(sa{sv}as)", interface, &changed, nullptr), &raw);
    if (!sent) {
        GErrorPtr error(raw);
        return std::unexpected(error_text(raw));
    }
    return {};
}

std::expected<void, std::string> MprisControls::set_playback(
    const media_controls::PlaybackDisplay& playback) {
    {
        // Stored even if neither flag is set, because `position_us` counts on from this state.
        const std::lock_guard lock(mutex_);
        playback_ = playback;
    }
    if (playback.status_changed) {
        if (auto sent = emit_changed(kMprisPlayerInterface, "PlaybackStatus",
                                     g_variant_new_string(status_text(playback.status)));
            !sent) {
            return sent;
        }
    }
    // Clients work out normal progress themselves, so only a jump is signalled: 90000 ms goes out
    // as 90000000. A failed status signal above returns before this one.
    if (playback.moved) {
        constexpr auto kLargestMs =
            static_cast<std::uint64_t>(std::numeric_limits<gint64>::max() / 1000);
        const auto position_us =
            static_cast<gint64>(std::min(playback.position_ms, kLargestMs)) * 1000;
        GError* raw = nullptr;
        if (!g_dbus_connection_emit_signal(connection_.get(), nullptr, kMprisObjectPath,
                                           kMprisPlayerInterface, "Seeked",
                                           g_variant_new("(x)", position_us), &raw)) {
            GErrorPtr error(raw);
            return std::unexpected(error_text(raw));
        }
    }
    return {};
}

std::expected<void, std::string> MprisControls::set_description(
    const media_controls::TrackDescription& description) {
    // Built before locking to keep the lock short. This local reference also keeps the value alive
    // for the signal, even if another thread replaces `metadata_` meanwhile.
    auto metadata = metadata_variant(description);
    {
        const std::lock_guard lock(mutex_);
        metadata_ = GVariantPtr(g_variant_ref(metadata.get()));
        // Must come from the same function as the `mpris:trackid` in the metadata, since
        // `SetPosition` compares the two as text.
        track_path_ = track_object_path(description.track_id);
        duration_ms_ = description.duration_ms.value_or(0);
    }
    return emit_changed(kMprisPlayerInterface, "Metadata", metadata.get());
}

std::expected<void, std::string> MprisControls::clear_description() {
    auto metadata = empty_metadata_variant();
    {
        const std::lock_guard lock(mutex_);
        metadata_ = GVariantPtr(g_variant_ref(metadata.get()));
        // The announced "NoTrack" path is not stored, so a `SetPosition` naming it is ignored as
        // well.
        track_path_.clear();
        duration_ms_ = 0;
    }
    return emit_changed(kMprisPlayerInterface, "Metadata", metadata.get());
}

// Stores nothing and announces the number as given; reads of `Volume` go to `read_volume`.
std::expected<void, std::string> MprisControls::set_volume(double volume) {
    return emit_changed(kMprisPlayerInterface, "Volume", g_variant_new_double(volume));
}

}  // namespace zuno::core::integration::mpris
