#pragma once
// Helpers for tests against the real sound server that the test script starts (a null sink
// "zuno_null" described as "Zuno-Null"): loading a sink of our own with pactl, and recording
// a sink's monitor with parec.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zuno::audio::sound_test {

inline constexpr const char* kNullSinkName = "zuno_null";
inline constexpr const char* kNullSinkDescription = "Zuno-Null";

// The test script exports PULSE_SINK when it has started the server; without it the tests
// that need one are skipped.
inline bool sound_server_expected() {
    return std::getenv("PULSE_SINK") != nullptr;
}

inline std::string run_capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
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

// A null sink loaded for one test and unloaded after it.
class LoadedSink {
  public:
    LoadedSink(const std::string& sink_name, const std::string& description, unsigned rate) {
        module_ = run_capture("pactl load-module module-null-sink sink_name=" + sink_name +
                              " format=float32le rate=" + std::to_string(rate) +
                              " channels=2"
                              " sink_properties=device.description=" +
                              description + " 2>/dev/null");
    }
    ~LoadedSink() {
        if (loaded()) {
            (void)std::system(("pactl unload-module " + module_ + " >/dev/null 2>&1").c_str());
        }
    }
    LoadedSink(const LoadedSink&) = delete;
    LoadedSink& operator=(const LoadedSink&) = delete;
    bool loaded() const {
        return !module_.empty() && module_.find_first_not_of("0123456789") == std::string::npos;
    }

  private:
    std::string module_;
};

// parec of a sink's monitor in stereo float at 48 kHz into a file, until stopped.
class MonitorRecording {
  public:
    MonitorRecording(const std::string& sink_name, std::filesystem::path file)
        : file_(std::move(file)) {
        const std::string device = "--device=" + sink_name + ".monitor";
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* out = std::fopen(file_.c_str(), "wb");
            if (!out || ::dup2(::fileno(out), STDOUT_FILENO) < 0) {
                ::_exit(127);
            }
            ::execlp("parec", "parec", device.c_str(), "--format=float32le", "--rate=48000",
                     "--channels=2", "--raw", "--latency-msec=10", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~MonitorRecording() { stop(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    bool started() const { return pid_ > 0; }

    // Frames written so far (the recorder writes as the monitor delivers).
    std::uint64_t frames_so_far() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file_, error);
        return error ? 0 : bytes / (2 * sizeof(float));
    }

    // Stops the recorder and returns the samples it wrote.
    std::vector<float> stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGINT);  // parec writes out what it holds on SIGINT only
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        std::vector<float> samples;
        std::ifstream in(file_, std::ios::binary);
        float value = 0;
        while (in.read(reinterpret_cast<char*>(&value), sizeof value)) {
            samples.push_back(value);
        }
        return samples;
    }

  private:
    std::filesystem::path file_;
    pid_t pid_ = -1;
};

}  // namespace zuno::audio::sound_test
