#pragma once
// The program's main loop over the default GLib context.
#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::platform::gtk {

class MainLoop {
  public:
    MainLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}
    void run() { g_main_loop_run(loop_.get()); }
    void quit() { g_main_loop_quit(loop_.get()); }
    bool is_running() const { return g_main_loop_is_running(loop_.get()) != FALSE; }

  private:
    GMainLoopPtr loop_;
};

}  // namespace zuno::core::platform::gtk
