#include "zuno/core/integration/tray/main_thread_tray.hpp"

#include <optional>
#include <string>
#include <vector>

#include "zuno/core/runtime/main_thread_call.hpp"

namespace zuno::core::integration::tray {
namespace {

const TrayResult kTrayLoopEnded = std::unexpected(std::string("the main loop has ended"));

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
        return runtime::call_on_main<TrayResult>(
            main_, [inner = inner_, call = std::move(call)]() mutable { return call(*inner); },
            kTrayLoopEnded);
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
