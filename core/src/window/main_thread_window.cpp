/*
 * Wraps a main window so that its methods can be called from another thread while the work itself
 * happens on the main thread. Each override hands a small operation to run, which calls the inner
 * window directly when already on the main thread, or else queues a task and blocks until it is
 * answered. The answer travels through a PendingCall shared by the caller and the task. A
 * DroppedAnswer travels with the task and supplies the loop's end as the answer if the task is
 * destroyed without running, so the caller is not left waiting.
 */
#include "zuno/core/window/main_thread_window.hpp"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace zuno::core::windowing {
namespace {

constexpr std::string_view kLoopEnded = "the main loop has ended";

// One call waiting for its answer. When the queued task is dropped without running (the
// loop stopped), the last copy of it answers the waiting caller with an error.
template <class R>
class PendingCall {
  public:
    // The first answer wins. A task that ran has stored its result before its DroppedAnswer is
    // destroyed, so the later loop's end is ignored.
    void answer(R value) {
        std::lock_guard lock(mutex_);
        if (!value_) {
            value_.emplace(std::move(value));
        }
        answered_.notify_all();
    }
    R wait() {
        std::unique_lock lock(mutex_);
        answered_.wait(lock, [&] { return value_.has_value(); });
        // Moves the result out, so a call can be waited on once. The optional still counts as
        // filled afterwards, which keeps a late DroppedAnswer from storing anything.
        return std::move(*value_);
    }

  private:
    std::mutex mutex_;
    std::condition_variable answered_;
    std::optional<R> value_;
};

// The two overloads build the loop's end for the result types in use: an error text for an
// expected, an empty value for an optional. The pointer argument is a null tag that selects the
// overload and is not read. An operation with another kind of result needs its own overload here.
template <class T>
std::expected<T, std::string> loop_ended(std::expected<T, std::string>*) {
    return std::unexpected(std::string(kLoopEnded));
}
template <class T>
std::optional<T> loop_ended(std::optional<T>*) {
    return std::nullopt;
}

// Answers the call with the loop's end when the last task holding it is destroyed; a call the
// task already answered keeps its answer.
template <class R>
class DroppedAnswer {
  public:
    explicit DroppedAnswer(std::shared_ptr<PendingCall<R>> call) : call_(std::move(call)) {}
    // A copy would answer the call from its own destructor while the task might still be waiting
    // to run, so the object is shared through a shared_ptr instead.
    DroppedAnswer(const DroppedAnswer&) = delete;
    DroppedAnswer& operator=(const DroppedAnswer&) = delete;
    ~DroppedAnswer() { call_->answer(loop_ended(static_cast<R*>(nullptr))); }

  private:
    std::shared_ptr<PendingCall<R>> call_;
};

class MainThreadWindow final : public ipc::MainWindow {
  public:
    MainThreadWindow(std::shared_ptr<ipc::MainWindow> inner, runtime::MainThread& main)
        : inner_(std::move(inner)), main_(main) {}

    std::expected<bool, std::string> is_visible() const override {
        return run([](ipc::MainWindow& w) { return w.is_visible(); });
    }
    std::expected<bool, std::string> is_minimized() const override {
        return run([](ipc::MainWindow& w) { return w.is_minimized(); });
    }
    std::expected<void, std::string> show() override {
        return run([](ipc::MainWindow& w) { return w.show(); });
    }
    std::expected<void, std::string> hide() override {
        return run([](ipc::MainWindow& w) { return w.hide(); });
    }
    std::expected<bool, std::string> has_focus() const override {
        return run([](ipc::MainWindow& w) { return w.has_focus(); });
    }
    std::expected<void, std::string> set_decorations(bool on) override {
        return run([on](ipc::MainWindow& w) { return w.set_decorations(on); });
    }
    std::expected<bool, std::string> has_decorations() const override {
        return run([](ipc::MainWindow& w) { return w.has_decorations(); });
    }
    std::expected<void, std::string> unminimize() override {
        return run([](ipc::MainWindow& w) { return w.unminimize(); });
    }
    std::expected<void, std::string> focus() override {
        return run([](ipc::MainWindow& w) { return w.focus(); });
    }
    std::expected<bool, std::string> is_maximized() const override {
        return run([](ipc::MainWindow& w) { return w.is_maximized(); });
    }
    std::expected<bool, std::string> is_fullscreen() const override {
        return run([](ipc::MainWindow& w) { return w.is_fullscreen(); });
    }
    std::expected<bool, std::string> is_always_on_top() const override {
        return run([](ipc::MainWindow& w) { return w.is_always_on_top(); });
    }
    std::expected<void, std::string> maximize() override {
        return run([](ipc::MainWindow& w) { return w.maximize(); });
    }
    std::expected<void, std::string> unmaximize() override {
        return run([](ipc::MainWindow& w) { return w.unmaximize(); });
    }
    std::expected<void, std::string> minimize() override {
        return run([](ipc::MainWindow& w) { return w.minimize(); });
    }
    std::expected<void, std::string> close() override {
        return run([](ipc::MainWindow& w) { return w.close(); });
    }
    std::expected<void, std::string> start_drag() override {
        return run([](ipc::MainWindow& w) { return w.start_drag(); });
    }
    std::expected<void, std::string> set_fullscreen(bool on) override {
        return run([on](ipc::MainWindow& w) { return w.set_fullscreen(on); });
    }
    std::expected<double, std::string> scale_factor() const override {
        return run([](ipc::MainWindow& w) { return w.scale_factor(); });
    }
    std::expected<ipc::PhysicalSize, std::string> inner_size() const override {
        return run([](ipc::MainWindow& w) { return w.inner_size(); });
    }
    std::expected<ipc::PhysicalPosition, std::string> outer_position() const override {
        return run([](ipc::MainWindow& w) { return w.outer_position(); });
    }
    std::expected<void, std::string> set_inner_size(ipc::PhysicalSize size) override {
        return run([size](ipc::MainWindow& w) { return w.set_inner_size(size); });
    }
    std::expected<void, std::string> set_inner_size_logical(double width, double height) override {
        return run([width, height](ipc::MainWindow& w) {
            return w.set_inner_size_logical(width, height);
        });
    }
    std::expected<void, std::string> set_outer_position(ipc::PhysicalPosition position) override {
        return run([position](ipc::MainWindow& w) { return w.set_outer_position(position); });
    }
    std::expected<void, std::string> set_min_size(std::optional<ipc::PhysicalSize> size) override {
        return run([size](ipc::MainWindow& w) { return w.set_min_size(size); });
    }
    std::expected<void, std::string> set_always_on_top(bool on) override {
        return run([on](ipc::MainWindow& w) { return w.set_always_on_top(on); });
    }
    std::expected<void, std::string> set_theme(ipc::WindowTheme theme) override {
        return run([theme](ipc::MainWindow& w) { return w.set_theme(theme); });
    }
    // This result has no place for an error, so a caller cannot tell the loop's end from an empty
    // answer of the inner window.
    std::optional<ipc::MonitorInfo> current_monitor_info() const override {
        return run([](ipc::MainWindow& w) { return w.current_monitor_info(); });
    }
    std::expected<std::vector<ipc::MonitorInfo>, std::string> monitors() const override {
        return run([](ipc::MainWindow& w) { return w.monitors(); });
    }

  private:
    // The result type follows from the operation, so PendingCall, DroppedAnswer and loop_ended all
    // agree on it. The method is const, yet it hands out a non-const window, because constness
    // does not pass through the shared_ptr; the const queries and the setters can share it.
    template <class F>
    auto run(F operation) const -> std::invoke_result_t<F, ipc::MainWindow&> {
        using R = std::invoke_result_t<F, ipc::MainWindow&>;
        // Queueing and waiting here would block the very thread that has to run the task.
        if (main_.is_main_thread()) {
            return operation(*inner_);
        }
        auto call = std::make_shared<PendingCall<R>>();
        auto dropped = std::make_shared<DroppedAnswer<R>>(call);
        // The task holds everything it needs by value, including a share of the inner window. It
        // captures dropped without using it: destroying the task is what releases it.
        const bool queued = main_.run_on_main(
            [inner = inner_, operation, call, dropped] { call->answer(operation(*inner)); });
        // Were this copy kept during the wait, a discarded task would not destroy the
        // DroppedAnswer and the caller would block forever.
        dropped.reset();  // the queued task holds the last copy, when it was queued
        if (!queued) {
            return loop_ended(static_cast<R*>(nullptr));
        }
        return call->wait();
    }

    std::shared_ptr<ipc::MainWindow> inner_;
    // Held by reference, so the main thread object must outlive the calls made through this
    // wrapper.
    runtime::MainThread& main_;
};

}  // namespace

std::shared_ptr<ipc::MainWindow> on_main_thread(std::shared_ptr<ipc::MainWindow> inner,
                                                runtime::MainThread& main) {
    return std::make_shared<MainThreadWindow>(std::move(inner), main);
}

}  // namespace zuno::core::windowing
