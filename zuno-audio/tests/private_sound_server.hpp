#pragma once
// A sound server of the test's own, so that tests which unload sinks never disturb the shared
// null sink other tests play on: a PulseAudio daemon under a private runtime folder, reached
// through PULSE_SERVER (set for this test process and the pactl calls it makes).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "zuno/testing/temp_folder.hpp"

namespace zuno::audio::testing {

class PrivateSoundServer {
  public:
    PrivateSoundServer() : folder_("zuno-pa"), dir_(folder_.path().string()) {
        // Off the session bus: daemons started side by side would compete for its name.
        const std::string env =
            "env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u PULSE_SERVER XDG_RUNTIME_DIR=" + dir_ +
            " HOME=" + dir_;
        // Daemons started at the same moment by tests run side by side can refuse to start;
        // a short retry gets past that.
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            started_ = std::system((env + " pulseaudio --daemonize=yes --exit-idle-time=-1 -n"
                                          " --load=module-native-protocol-unix >/dev/null 2>&1")
                                       .c_str()) == 0;
            if (!started_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300 * (attempt + 1)));
            }
        }
        if (started_) {
            ::setenv("PULSE_SERVER", ("unix:" + dir_ + "/pulse/native").c_str(), 1);
            for (int i = 0; i < 100 && !answers(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    ~PrivateSoundServer() {
        const std::string env = "XDG_RUNTIME_DIR=" + dir_ + " HOME=" + dir_;
        (void)std::system((env + " pulseaudio --kill >/dev/null 2>&1").c_str());
        // The daemon ends after the signal; until it has, it may still write into the folder.
        for (int i = 0;
             i < 100 && std::system((env + " pulseaudio --check >/dev/null 2>&1").c_str()) == 0;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool started() const { return started_ && answers(); }

    // Loads a float null sink described as `description`; returns its module index.
    std::string load_sink(const std::string& name, const std::string& description) const {
        return capture(
            "pactl load-module module-null-sink sink_name=" + name +
            " format=float32le rate=48000 channels=2 sink_properties=device.description=" +
            description);
    }
    void unload(const std::string& module) const {
        (void)std::system(("pactl unload-module " + module + " >/dev/null 2>&1").c_str());
    }
    void set_default(const std::string& sink_name) const {
        (void)std::system(("pactl set-default-sink " + sink_name + " >/dev/null 2>&1").c_str());
    }

  private:
    static bool answers() { return std::system("pactl info >/dev/null 2>&1") == 0; }
    static std::string capture(const std::string& command) {
        std::string out;
        if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
            char buffer[128];
            while (std::fgets(buffer, sizeof buffer, pipe)) {
                out += buffer;
            }
            ::pclose(pipe);
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
            out.pop_back();
        }
        return out;
    }

    zuno::testing::TempFolder folder_;  // removed after the daemon is stopped
    std::string dir_;
    bool started_ = false;
};

}  // namespace zuno::audio::testing
