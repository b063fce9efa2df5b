#include "zuno/core/integration/tray/analysis_page_end.hpp"

#include "zuno/audio/analysis_subscription.hpp"
#include "zuno/audio/engine.hpp"

namespace zuno::core::integration::tray {

void end_analysis_subscription(const zuno::audio::EngineHandle* engine) {
    if (engine == nullptr) {
        return;
    }
    // Forgets the stored subscription (its channel with it) and tells the analysis side, which
    // ignores the message when nothing is subscribed; a gone analysis side is passed over.
    zuno::audio::analysis::unsubscribe_all_analysis(*engine);
}

}  // namespace zuno::core::integration::tray
