// zuno-play FILE...: plays the files one after another, joined without gaps, through the audio
// engine on the system's sound server (with the device probe and the device watcher running),
// and prints every report of the engine on its own line.
//
//   --device NAME            output device (default: follow the system default)
//   --on-device-lost MODE    pause (default) or follow_default
//   --buffer INDEX           bufferMs index: 0 auto, 1 = 20 ms, 2 = 50, 3 = 100, 4 = 200
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "play_session.hpp"
#include "zuno/audio/engine/system_engine.hpp"
#include "zuno/audio/output/pulse_host.hpp"

namespace {

using namespace zuno::audio;

struct Options {
    std::optional<std::string> device;
    std::uint8_t on_device_lost = 0;
    std::uint8_t buffer = 0;
    std::vector<std::filesystem::path> files;
};

int usage() {
    std::fputs(
        "usage: zuno-play [--device NAME] [--on-device-lost pause|follow_default] "
        "[--buffer 0-4] FILE...\n",
        stderr);
    return 2;
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--device" && has_value) {
            options.device = argv[++i];
        } else if (arg == "--on-device-lost" && has_value) {
            const std::string_view mode = argv[++i];
            if (mode == "pause") {
                options.on_device_lost = 0;
            } else if (mode == "follow_default") {
                options.on_device_lost = 1;
            } else {
                return std::nullopt;
            }
        } else if (arg == "--buffer" && has_value) {
            const int index = std::atoi(argv[++i]);
            if (index < 0 || index > 4) {
                return std::nullopt;
            }
            options.buffer = static_cast<std::uint8_t>(index);
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            options.files.push_back(std::filesystem::absolute(arg));
        }
    }
    if (options.files.empty()) {
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zuno::audio;
    auto options = parse(argc, argv);
    if (!options) {
        return usage();
    }
    auto session = std::make_shared<zuno::tools::PlaySession>(options->files, stdout);
    auto engine = start_system_engine(
        output::make_pulse_host(), session,
        SystemEngineOptions{options->device, options->on_device_lost, options->buffer, true});
    if (!engine) {
        std::fprintf(stderr, "zuno-play: the audio engine did not start: %s\n",
                     audio_error_text(engine.error()).c_str());
        return 1;
    }
    session->attach(std::get<Sender<EngineCommand>>((*engine)->commands));
    session->begin();
    const int status = session->wait();
    // The sound server still holds the end of the last track: let it play before closing.
    wait_until_output_played(**engine, std::chrono::seconds(3));
    stop_system_engine(**engine);
    return status;
}
