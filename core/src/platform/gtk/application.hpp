#pragma once
// The program as one GApplication: the first start becomes the primary instance and runs the
// main loop; a later start hands its command line to the primary over D-Bus and ends. SIGTERM
// and SIGINT become exit requests, so a logout still shuts down in order.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuno::core::platform::gtk {

struct LaunchRequest {
    std::vector<std::string> args;  // the program path first
    std::optional<std::string> cwd;
};

struct ApplicationCallbacks {
    // Primary only, once, on the main thread after the loop has started.
    std::function<void()> on_ready;
    // Primary only, on the main thread, once per later start.
    std::function<void(LaunchRequest)> on_second_launch;
    // Once, on the main thread, before the loop ends; may block (iterating the main context).
    std::function<void()> on_exit_requested;
};

class Application {
  public:
    Application(std::string id, ApplicationCallbacks callbacks);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the primary's loop until an exit request, or hands `args` to the running primary.
    // Returns the exit status.
    int run(const std::vector<std::string>& args);

    // When another instance is running: hands `args` to it and gives the status; nothing when
    // this process becomes the running instance (or the session bus cannot say), which then
    // goes on to `run`.
    std::optional<int> hand_over_to_running(const std::vector<std::string>& args);

    // Main thread: ends the loop with `status` after the exit-requested callback has run. Later
    // requests while one is under way are ignored.
    void request_exit(int status);

    // Whether this process became the running instance (false for a start that handed its
    // command line over).
    bool is_primary() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// Iterates the default main context on the main thread until `done` returns true, so that work
// which itself needs the main thread goes on while the caller waits. `wake` lets other threads
// interrupt the wait when `done` may have changed.
void iterate_main_until(const std::function<bool()>& done);
void wake_main_context();

}  // namespace zuno::core::platform::gtk
