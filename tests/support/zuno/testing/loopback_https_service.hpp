#pragma once
// The loopback HTTPS service (loopback_https_service.py) run for one test or benchmark: Debian's
// own Python serves scripted replies for the compiled hosts on 127.0.0.1, with a test CA it
// makes at start. Stopped (its input closed, then waited for) when the object goes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace zuno::testing {

class LoopbackHttpsService {
  public:
    // `source_dir` is the project's folder; empty: the ZUNO_SOURCE_DIR environment variable.
    explicit LoopbackHttpsService(std::filesystem::path source_dir = {}) {
        if (source_dir.empty()) {
            const char* from_env = std::getenv("ZUNO_SOURCE_DIR");
            if (from_env == nullptr) {
                throw std::runtime_error("ZUNO_SOURCE_DIR is not set");
            }
            source_dir = from_env;
        }
        const std::string script =
            (source_dir / "tests/support/zuno/testing/loopback_https_service.py").string();
        int to_child[2];
        int from_child[2];
        if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
        std::string python = "/usr/bin/python3";
        std::vector<char*> argv{python.data(), const_cast<char*>(script.c_str()), nullptr};
        const int spawned =
            ::posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(to_child[0]);
        ::close(from_child[1]);
        input_ = ::fdopen(to_child[1], "w");
        output_ = ::fdopen(from_child[0], "r");
        if (spawned != 0 || input_ == nullptr || output_ == nullptr) {
            throw std::runtime_error("the loopback service did not start");
        }
        const nlohmann::json started = read_line();
        port_ = started.at("port").get<std::uint16_t>();
        foreign_port_ = started.at("foreign_port").get<std::uint16_t>();
        ca_file_ = started.at("ca").get<std::string>();
    }

    ~LoopbackHttpsService() {
        if (input_ != nullptr) {
            std::fclose(input_);
        }
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (output_ != nullptr) {
            std::fclose(output_);
        }
    }
    LoopbackHttpsService(const LoopbackHttpsService&) = delete;
    LoopbackHttpsService& operator=(const LoopbackHttpsService&) = delete;

    std::uint16_t port() const { return port_; }
    // A port whose certificate comes from a CA the client does not trust.
    std::uint16_t foreign_port() const { return foreign_port_; }
    const std::filesystem::path& ca_file() const { return ca_file_; }

    // The n-th hit of host and path gets replies[n] (the last one repeats); see the script.
    void route(const std::string& host, const std::string& path, nlohmann::json replies) {
        ask({{"op", "route"}, {"host", host}, {"path", path}, {"replies", std::move(replies)}});
    }
    // The times of the hits, in milliseconds since the service started.
    std::vector<double> hits(const std::string& host, const std::string& path) {
        return ask({{"op", "hits"}, {"host", host}, {"path", path}})
            .at("hits")
            .get<std::vector<double>>();
    }
    std::size_t hit_count(const std::string& host, const std::string& path) {
        return hits(host, path).size();
    }
    // Lets the replies held under `name` go out (a reply's "hold"), now and later.
    void release(const std::string& name) { ask({{"op", "release"}, {"name", name}}); }
    void clear() { ask({{"op", "clear"}}); }

  private:
    nlohmann::json ask(const nlohmann::json& command) {
        const std::string line = command.dump() + "\n";
        if (std::fputs(line.c_str(), input_) < 0 || std::fflush(input_) != 0) {
            throw std::runtime_error("the loopback service is gone");
        }
        nlohmann::json answer = read_line();
        if (answer.contains("error")) {
            throw std::runtime_error(answer["error"].get<std::string>());
        }
        return answer;
    }

    nlohmann::json read_line() {
        std::string line;
        int c = 0;
        while ((c = std::fgetc(output_)) != EOF && c != '\n') {
            line.push_back(static_cast<char>(c));
        }
        if (line.empty()) {
            throw std::runtime_error("the loopback service answered nothing");
        }
        return nlohmann::json::parse(line);
    }

    pid_t pid_ = -1;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    std::uint16_t port_ = 0;
    std::uint16_t foreign_port_ = 0;
    std::filesystem::path ca_file_;
};

}  // namespace zuno::testing
