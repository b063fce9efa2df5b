#pragma once
// Runs a body in a forked child and reports how the child ended. The child never returns into
// the test program: it leaves with _exit(0) when the body returns.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace zuno::testing {

struct ChildEnd {
    bool exited = false;
    int exit_code = -1;
    bool signaled = false;
    int signal = 0;
};

inline ChildEnd run_in_child(const std::function<void()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        body();
        std::fflush(nullptr);
        ::_exit(0);
    }
    ChildEnd end;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return end;
    }
    end.exited = WIFEXITED(status);
    end.exit_code = end.exited ? WEXITSTATUS(status) : -1;
    end.signaled = WIFSIGNALED(status);
    end.signal = end.signaled ? WTERMSIG(status) : 0;
    return end;
}

}  // namespace zuno::testing
