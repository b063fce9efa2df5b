#include "zuno/core/integration/tray/main_thread_tray.hpp"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zuno::core::integration::tray {
namespace {

constexpr std::string_view kTrayLoopEnded = "the main loop has ended";

// One row call waiting for its answer; a task dropped without running (the loop stopped)
// answers with the loop's end when its last copy goes.
class PendingRowCall {
  public:
    void answer(TrayResult result) {
        const std::lock_guard lock(mutex_);
        if (!result_) {
            result_.emplace(std::move(result));
        }
        answered_.notify_all();
    }
    TrayResult wait() {
        std::unique_lock lock(mutex_);
        answered_.wait(lock, [&] { return result_.has_value(); });
        return std::move(*result_);
    }

  private:
    std::mutex mutex_;
    std::condition_variable answered_;
    std::optional<TrayResult> result_;
};

class DroppedRowAnswer {
  public:
    explicit DroppedRowAnswer(std::shared_ptr<PendingRowCall> call) : call_(std::move(call)) {}
    DroppedRowAnswer(const DroppedRowAnswer&) = delete;
    DroppedRowAnswer& operator=(const DroppedRowAnswer&) = delete;
    ~DroppedRowAnswer() { call_->answer(std::unexpected(std::string(kTrayLoopEnded))); }

  private:
    std::shared_ptr<PendingRowCall> call_;
};

class MainThreadTray final : public TrayBackend {
  public:
    MainThreadTray(std::shared_ptr<TrayBackend> inner, runtime::MainThread& main)
        : inner_(std::move(inner)), main_(main) {}

    TrayResult create_row(TrayRow row, std::string_view label, bool enabled) override {
        return run([row, label = std::string(label), enabled](TrayBackend& b) {
            return b.create_row(row, label, enabled);
        });
    }
    TrayResult create_separator() override {
        return run([](TrayBackend& b) { return b.create_separator(); });
    }
    TrayResult build_menu(std::span<const std::optional<TrayRow>> layout) override {
        return run([layout = std::vector<std::optional<TrayRow>>(layout.begin(), layout.end())](
                       TrayBackend& b) { return b.build_menu(layout); });
    }
    TrayResult create_icon(TrayIconSpec spec) override {
        return run([spec = std::move(spec)](TrayBackend& b) mutable {
            return b.create_icon(std::move(spec));
        });
    }
    TrayResult set_label(TrayRow row, std::string_view label) override {
        return run(
            [row, label = std::string(label)](TrayBackend& b) { return b.set_label(row, label); });
    }
    TrayResult set_enabled(TrayRow row, bool enabled) override {
        return run([row, enabled](TrayBackend& b) { return b.set_enabled(row, enabled); });
    }

  private:
    template <class F>
    TrayResult run(F call) {
        if (main_.is_main_thread()) {
            return call(*inner_);
        }
        auto pending = std::make_shared<PendingRowCall>();
        auto dropped = std::make_shared<DroppedRowAnswer>(pending);
        const bool queued =
            main_.run_on_main([inner = inner_, pending, dropped, call = std::move(call)]() mutable {
                pending->answer(call(*inner));
            });
        dropped.reset();
        if (!queued) {
            return std::unexpected(std::string(kTrayLoopEnded));
        }
        return pending->wait();
    }

    std::shared_ptr<TrayBackend> inner_;
    runtime::MainThread& main_;
};

}  // namespace

std::shared_ptr<TrayBackend> tray_on_main_thread(std::shared_ptr<TrayBackend> inner,
                                                 runtime::MainThread& main) {
    return std::make_shared<MainThreadTray>(std::move(inner), main);
}

}  // namespace zuno::core::integration::tray
