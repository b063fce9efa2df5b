#pragma once
// The last step of the media controls' set-up, once the controls listen: the display state is
// made over them with the running program's services (the catalogue's rows, the cover
// thumbnails, the blocking pool), kept in the application state's slot and handed to the
// engine report handler, so the display follows the engine from its next report.
#include <memory>

#include "zuno/core/integration/media_controls/media_controls_state.hpp"
#include "zuno/core/ipc/app_state.hpp"

namespace zuno::core::integration::media_controls {

// The description task's services over the application state.
MediaControlsServices app_media_controls_services(const ipc::AppState& state);

// The state kept in the slot: a second one is dropped and the first stays.
std::shared_ptr<MediaControlsState> install_media_controls(const ipc::AppState& state,
                                                           std::unique_ptr<MediaControls> controls);

}  // namespace zuno::core::integration::media_controls
