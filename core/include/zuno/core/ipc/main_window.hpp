#pragma once
// The main window as the commands, the ready time-out and a second launch see it: found by its
// label "main", with the operations they need. The shell implements it over GTK; tests use a
// recording fake.
#include <expected>
#include <memory>
#include <mutex>
#include <string>

namespace zuno::core::ipc {

class MainWindow {
  public:
    virtual ~MainWindow() = default;
    // Main thread only. A failed query is reported as an error text.
    virtual std::expected<bool, std::string> is_visible() const = 0;
    virtual std::expected<bool, std::string> is_minimized() const = 0;
    virtual std::expected<void, std::string> show() = 0;
    virtual std::expected<void, std::string> set_decorations(bool on) = 0;
    virtual std::expected<void, std::string> unminimize() = 0;
    virtual std::expected<void, std::string> focus() = 0;

    // What the window commands ask and request.
    virtual std::expected<bool, std::string> is_maximized() const = 0;
    virtual std::expected<bool, std::string> is_fullscreen() const = 0;
    virtual std::expected<bool, std::string> is_always_on_top() const = 0;
    virtual std::expected<void, std::string> maximize() = 0;
    virtual std::expected<void, std::string> unmaximize() = 0;
    virtual std::expected<void, std::string> minimize() = 0;
    // The same request as the system's close button: the close handling decides what follows.
    virtual std::expected<void, std::string> close() = 0;
    // Moves the window with the pointer's first button until it is released.
    virtual std::expected<void, std::string> start_drag() = 0;
    virtual std::expected<void, std::string> set_fullscreen(bool on) = 0;
};

// Managed state: the window labelled "main", once it exists.
class MainWindowSlot {
  public:
    void set(std::shared_ptr<MainWindow> window) {
        std::lock_guard lock(mutex_);
        window_ = std::move(window);
    }
    std::shared_ptr<MainWindow> get() const {
        std::lock_guard lock(mutex_);
        return window_;
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<MainWindow> window_;
};

}  // namespace zuno::core::ipc
