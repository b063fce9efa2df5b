#pragma once
// The system media controls over MPRIS 2: the program's player object on the session bus, with
// the interfaces org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player. Method calls arrive
// on the main context of the thread that opened the controls; each is answered at once and only
// mapped and queued, the work runs in the listener. The display calls (status, description,
// volume) come from any thread and emit their signals through the connection, which is
// thread-safe.
#include <gio/gio.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"
#include "zuno/core/integration/media_controls/media_controls.hpp"
#include "zuno/core/integration/media_controls/media_request_queue.hpp"

namespace zuno::core::integration::mpris {

class MprisControls;
struct MprisOptions;
struct MprisOpenError;
std::expected<std::unique_ptr<MprisControls>, MprisOpenError> open_mpris_controls(
    GDBusConnection* connection, media_controls::MediaRequestSender sender, MprisOptions options);

struct MprisOpenError {
    enum class Stage { Register, Name };
    Stage stage;
    std::string message;
};

struct MprisOptions {
    std::string bus_name;
    // The engine's volume, read for the `Volume` property.
    std::function<double()> read_volume;
    // The monotonic time in milliseconds, for the position read while playing.
    std::function<std::uint64_t()> now_ms;
};

class MprisControls final : public media_controls::MediaControls {
  public:
    ~MprisControls() override;
    MprisControls(const MprisControls&) = delete;
    MprisControls& operator=(const MprisControls&) = delete;

    std::expected<void, std::string> set_playback(
        const media_controls::PlaybackDisplay& playback) override;
    std::expected<void, std::string> set_description(
        const media_controls::TrackDescription& description) override;
    std::expected<void, std::string> clear_description() override;
    std::expected<void, std::string> set_volume(double volume) override;

    // What the bus's callbacks reach; public for them only.
    struct Callbacks;

    // Only `open_mpris_controls` makes one.
    class OpenKey {
        explicit OpenKey() = default;
        friend std::expected<std::unique_ptr<MprisControls>, MprisOpenError> open_mpris_controls(
            GDBusConnection* connection, media_controls::MediaRequestSender sender,
            MprisOptions options);
    };
    MprisControls(OpenKey key, GDBusConnection* connection,
                  media_controls::MediaRequestSender sender, MprisOptions options);

  private:
    friend std::expected<std::unique_ptr<MprisControls>, MprisOpenError> open_mpris_controls(
        GDBusConnection* connection, media_controls::MediaRequestSender sender,
        MprisOptions options);

    std::expected<void, std::string> emit_changed(const char* interface, const char* property,
                                                  GVariant* value);
    void offer(media_controls::MediaRequest request) const;
    GVariant* player_property(const char* name);
    GVariant* root_property(const char* name) const;
    std::int64_t position_us() const;

    platform::gtk::GObjectPtr<GDBusConnection> connection_;
    media_controls::MediaRequestSender sender_;
    MprisOptions options_;
    GDBusNodeInfo* node_ = nullptr;
    guint root_registration_ = 0;
    guint player_registration_ = 0;
    bool owns_name_ = false;

    mutable std::mutex mutex_;
    media_controls::PlaybackDisplay playback_;
    platform::gtk::GVariantPtr metadata_;
    std::string track_path_;
    std::uint64_t duration_ms_ = 0;
};

// Registers the player object and takes the bus name (with no queueing: a name held by another
// program fails). On failure everything made is undone and `sender` is dropped, which closes its
// queue.
std::expected<std::unique_ptr<MprisControls>, MprisOpenError> open_mpris_controls(
    GDBusConnection* connection, media_controls::MediaRequestSender sender, MprisOptions options);

}  // namespace zuno::core::integration::mpris
