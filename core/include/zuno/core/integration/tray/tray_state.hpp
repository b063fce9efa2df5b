#pragma once
// The tray: one icon whose menu names the track that plays and offers play or pause, previous,
// next, like, show or hide of the main window, and quit. Made once by the setup stage; from then
// on its rows follow playback, the like of the current track and the main window. Without it
// (no panel that shows tray icons) closing to the tray and starting hidden are off.
//
// Row changes run on the main thread: the backend the program hands in posts calls from other
// threads there and waits for them.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "zuno/core/integration/tray/tray_backend.hpp"
#include "zuno/core/integration/tray/tray_texts.hpp"
#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/playback/engine_reports/engine_report_handler.hpp"
#include "zuno/domain/playback.hpp"

namespace zuno::core::integration::tray {

enum class TrayLike : std::uint8_t { Liked, NotLiked, NoTrack };

// What the now-playing and like rows show.
struct TrayTrackInfo {
    std::string title;
    std::string artist;
    TrayLike like = TrayLike::NoTrack;
};

class TrayState final : public playback::TraySurface,
                        public std::enable_shared_from_this<TrayState> {
  public:
    // Where the row texts come from; by default the language of the application state's
    // settings (English before it is registered).
    using TextSource = std::function<TrayTexts()>;
    // Starts a detached task; by default the blocking pool of the application state's runtime.
    using Spawner = std::function<void(std::function<void()>)>;

    TrayState(const ipc::AppHandle& app, std::shared_ptr<TrayBackend> backend,
              TextSource texts = {}, Spawner spawn = {});

    // The engine report handler's calls, on the reporting thread.
    void report_state(const zuno::audio::EngineState& state) override;
    void show_track(std::int64_t track_id) override { schedule_tray_track_refresh(track_id); }

    // Relabels the play/pause row when the status differs from the one it was labelled for.
    void show_tray_playback_status(domain::PlaybackStatus status);
    // Sets the now-playing row's label, the like row's text and whether it can be clicked.
    void update_tray_track_row(const TrayTrackInfo& info);
    // Starts `refresh_tray_track_rows` on a detached task and returns at once.
    void schedule_tray_track_refresh(std::int64_t track_id);
    // Loads the track's row and shows it; no row (or a failed load): nothing playing.
    void refresh_tray_track_rows(std::int64_t track_id);
    // Relabels the show/hide row from whether the main window is in front, then the previous,
    // next and quit rows.
    void refresh_tray_labels();
    // Closed to the tray: the flag set, the rows relabelled.
    void mark_hidden_to_tray();
    // Main thread: a click on a row.
    void handle_tray_menu_event(TrayRow row);
    // Main thread: the panel's host went away or came back. While it is gone a window hidden
    // to the tray is shown again, and the tray counts as absent for closing and starting hidden.
    void on_host_changed(bool present);

    bool host_present() const { return host_present_.load(); }
    // The text of a key as a row would show it now.
    std::string text(std::string_view key) const;

    // True while the main window is hidden through the tray; read by a second launch.
    std::atomic<bool> hidden_to_tray{false};

  private:
    void relabel(TrayRow row, std::string_view key, std::string_view failure);
    void spawn(std::function<void()> task) const;

    ipc::WeakAppHandle app_;  // the managed state holds the tray
    std::shared_ptr<TrayBackend> backend_;
    TextSource texts_;
    Spawner spawn_;
    std::mutex last_status_mutex_;
    std::optional<domain::PlaybackStatus> last_status_shown_;  // under the mutex
    std::atomic<bool> host_present_{true};
};

// The tray as a made backend (or the reason there is none): the nine menu entries, the icon and
// the state, registered with the managed states and kept in the application state's slot. Any
// failure logs WARN "No system tray; close to tray and start hidden are off" and gives null.
std::shared_ptr<TrayState> create_tray(
    const ipc::AppHandle& app, std::expected<std::shared_ptr<TrayBackend>, std::string> backend,
    TrayState::TextSource texts = {}, TrayState::Spawner spawn = {});

// The registered tray, or null.
std::shared_ptr<TrayState> find_tray(const ipc::AppHandle& app);
// The registered tray while the panel's host is there, or null: what closing to the tray and
// starting hidden go by.
std::shared_ptr<TrayState> available_tray(const std::shared_ptr<TrayState>& tray);

// The icon image: a 64 × 64 RGBA PNG held in the program.
std::span<const std::uint8_t> tray_icon_png();

}  // namespace zuno::core::integration::tray
