// The player with test pages in place of the front end, for the end-to-end start-up checks:
// ZUNO_E2E_PAGE=ready serves a page that reports ready at once, "silent" one that never does;
// ZUNO_E2E_HANG_ENGINE_STOP=1 makes the engine's stop hang at shutdown.
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "zuno/core/run.hpp"

const zuno::core::assets::AssetTable& zuno_e2e_ready_pages();
const zuno::core::assets::AssetTable& zuno_e2e_silent_pages();

int main(int argc, char** argv) {
    zuno::core::RunOptions options;
    const char* page = std::getenv("ZUNO_E2E_PAGE");
    options.assets = (page != nullptr && std::string_view(page) == "silent")
                         ? &zuno_e2e_silent_pages()
                         : &zuno_e2e_ready_pages();
    const char* hang = std::getenv("ZUNO_E2E_HANG_ENGINE_STOP");
    if (hang != nullptr && std::string_view(hang) == "1") {
        options.hang_engine_stop = [] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        };
    }
    return zuno::core::run(argc, argv, std::move(options));
}
