/*
 * Leaves a small shell process behind that waits for this program to end and then starts the given
 * program. The spawn returns at once, and a failure is only logged, so the caller carries on
 * either way.
 */
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "update/update_build_settings.hpp"
#include "zuno/core/update/update_install.hpp"
#include "zuno/domain/log.hpp"

extern char** environ;

namespace zuno::core::update {

// `kill -0` sends no signal and only tests whether the process id can be signalled, so the loop
// polls every 0.2 seconds. exec then replaces the shell with the program.
std::string relaunch_script(std::string_view program) {
    return "while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec " + std::string(program);
}

std::string relaunch_script() {
    return relaunch_script(build_installed_program());
}

void start_relaunch_process(std::string_view program) {
    std::string shell = "/bin/sh";
    std::string dash_c = "-c";
    std::string script = relaunch_script(program);
    std::string name = "zuno-relaunch";
    // The id travels as the script's first argument, never inside its text.
    std::string pid = std::to_string(::getpid());
    // After -c and the script, sh takes the next word as $0 and the one after it as $1, so the
    // name has to stand before the process id.
    char* argv[] = {shell.data(), dash_c.data(), script.data(), name.data(), pid.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;  // nothing waits for it: it outlives the program
    const int spawned = ::posix_spawn(&child, shell.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        domain::log::warn(kUpdateTarget, "Zuno will not start again by itself after the update",
                          {{"error", std::system_category().message(spawned)}});
    }
}

void start_relaunch_process() {
    start_relaunch_process(build_installed_program());
}

}  // namespace zuno::core::update
