#pragma once
// The page of the main window is replaced (a reload): its analysis stream ends, so that frames
// stop going to the old page's channel and the new page can subscribe again.
namespace zuno::audio {
struct EngineHandle;
}

namespace zuno::core::integration::tray {

// Drops the stored subscription's channel under its lock, leaves the slot closed and tells the
// analysis side to drop every subscriber. Nothing without a running engine; never fails.
void end_analysis_subscription(const zuno::audio::EngineHandle* engine);

}  // namespace zuno::core::integration::tray
