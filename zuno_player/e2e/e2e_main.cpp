// The player with test pages in place of the front end, for the end-to-end start-up checks:
// ZUNO_E2E_PAGE=ready serves a page that reports ready at once, "silent" one that never does,
// "theme" one that logs what the start-up script gave it (through the interface log command),
// "playback" one that drives the player bar's commands and logs what it saw, "opened" one that
// logs every track start and every load of itself, "media" one that plays a queue of two tracks
// and logs every track start and status change, "reload" one that reloads itself while the
// analysis stream runs and logs the frames each load saw;
// ZUNO_E2E_HANG_ENGINE_STOP=1 makes the engine's stop hang at shutdown;
// ZUNO_E2E_REGISTRY=duplicate describes `play_track` twice, "undescribed" routes a command that
// has no description (each a fault the start-up check stops the start for).
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "zuno/core/ipc/command_registry_check.hpp"
#include "zuno/core/run.hpp"

const zuno::core::assets::AssetTable& zuno_e2e_ready_pages();
const zuno::core::assets::AssetTable& zuno_e2e_silent_pages();
const zuno::core::assets::AssetTable& zuno_e2e_theme_pages();
const zuno::core::assets::AssetTable& zuno_e2e_playback_pages();
const zuno::core::assets::AssetTable& zuno_e2e_opened_pages();
const zuno::core::assets::AssetTable& zuno_e2e_media_pages();
const zuno::core::assets::AssetTable& zuno_e2e_reload_pages();

int main(int argc, char** argv) {
    zuno::core::RunOptions options;
    const char* page = std::getenv("ZUNO_E2E_PAGE");
    const std::string_view page_name = page != nullptr ? page : "";
    options.assets = page_name == "silent"     ? &zuno_e2e_silent_pages()
                     : page_name == "theme"    ? &zuno_e2e_theme_pages()
                     : page_name == "playback" ? &zuno_e2e_playback_pages()
                     : page_name == "opened"   ? &zuno_e2e_opened_pages()
                     : page_name == "media"    ? &zuno_e2e_media_pages()
                     : page_name == "reload"   ? &zuno_e2e_reload_pages()
                                               : &zuno_e2e_ready_pages();
    const char* hang = std::getenv("ZUNO_E2E_HANG_ENGINE_STOP");
    if (hang != nullptr && std::string_view(hang) == "1") {
        options.hang_engine_stop = [] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        };
    }
    const char* registry = std::getenv("ZUNO_E2E_REGISTRY");
    const std::string_view registry_fault = registry != nullptr ? registry : "";
    if (registry_fault == "duplicate") {
        options.alter_command_registry = [](auto& descriptions, auto&) {
            for (const auto& description : descriptions) {
                if (description.name == "play_track") {
                    descriptions.push_back(description);
                    return;
                }
            }
        };
    } else if (registry_fault == "undescribed") {
        options.alter_command_registry = [](auto&, auto& routed) {
            routed.push_back({"play_everything", "play_everything"});
        };
    }
    return zuno::core::run(argc, argv, std::move(options));
}
