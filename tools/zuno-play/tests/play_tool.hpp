#pragma once
// Running zuno-play from a test: its report lines and exit status, and reading a report field.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zuno::tools::testing {

struct ToolRun {
    std::vector<std::string> lines;
    int status = -1;  // the exit status, -1 when it did not exit normally
};

inline ToolRun run_tool(const std::string& command) {
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        run.lines.push_back(line);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline bool sh(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// The value of `key=` in a report line, up to the next space.
inline std::string field(const std::string& line, const std::string& key) {
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// "TrackStarted 1", "TrackEnded 1 advanced", "Error 1 AUDIO_…": the track reports in order.
inline std::vector<std::string> track_sequence(const std::vector<std::string>& lines) {
    std::vector<std::string> sequence;
    for (const auto& line : lines) {
        const std::string kind = line.substr(0, line.find(' '));
        if (kind == "TrackStarted") {
            sequence.push_back(kind + " " + field(line, "track"));
        } else if (kind == "TrackEnded") {
            sequence.push_back(kind + " " + field(line, "track") + " " + field(line, "reason"));
        } else if (kind == "Error") {
            sequence.push_back(kind + " " + field(line, "track") + " " + field(line, "code"));
        }
    }
    return sequence;
}

}  // namespace zuno::tools::testing
