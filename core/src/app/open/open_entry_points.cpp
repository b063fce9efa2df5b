// The two entry points of the open pipeline and the task they start. The gate is taken on the
// caller's thread and held by the task as a guard, so every way out of the task frees it: its
// end, a throw, or the task dropped unrun.
#include <exception>
#include <memory>
#include <utility>

#include "app/open/open_steps.hpp"
#include "zuno/core/library/library_folder_checks.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app::open {
namespace {

namespace log = domain::log;

// Clears the gate when the task that holds it is gone.
class OpenGateHold {
  public:
    explicit OpenGateHold(std::shared_ptr<OpenPipeline> pipeline)
        : pipeline_(std::move(pipeline)) {}
    OpenGateHold(const OpenGateHold&) = delete;
    OpenGateHold& operator=(const OpenGateHold&) = delete;
    ~OpenGateHold() { pipeline_->open_in_progress.store(false, std::memory_order_release); }

  private:
    std::shared_ptr<OpenPipeline> pipeline_;
};

void run_open_request(const ipc::AppHandle& app, OpenPipeline& pipeline,
                      const std::vector<std::filesystem::path>& paths,
                      const std::optional<std::filesystem::path>& base) {
    try {
        auto classified = await_blocking(*pipeline.runtime, [&] {
            std::vector<OpenItem> items;
            for (const auto& path : paths) {
                if (auto item = classify_open_path(path, base)) {
                    items.push_back(std::move(*item));
                }
            }
            return items;
        });
        if (!classified || classified->empty()) {
            return;
        }
        if (auto opened = open_items(app, pipeline, *classified); !opened) {
            log::warn(kOpenTarget, "Could not open the files",
                      {{"error", opened.error().display()}});
        }
    } catch (const std::exception& thrown) {
        log::warn(kOpenTarget, "Could not open the files", {{"error", std::string(thrown.what())}});
    } catch (...) {
        log::warn(kOpenTarget, "Could not open the files", {{"error", "unknown failure"}});
    }
}

// Takes the gate and starts the task; the paths are already trimmed.
void start_open_request(const ipc::AppHandle& app, std::vector<std::filesystem::path> paths,
                        std::optional<std::filesystem::path> base) {
    if (paths.empty()) {
        return;
    }
    auto pipeline = app.states().find<OpenPipeline>();
    if (!pipeline || pipeline->runtime == nullptr) {
        return;
    }
    bool idle = false;
    if (!pipeline->open_in_progress.compare_exchange_strong(idle, true,
                                                            std::memory_order_acq_rel)) {
        log::info(kOpenTarget, "Another open is in progress; this one was dropped");
        return;
    }
    auto hold = std::make_shared<OpenGateHold>(pipeline);
    pipeline->runtime->post(
        [app, pipeline, hold, paths = std::move(paths), base = std::move(base)] {
            run_open_request(app, *pipeline, paths, base);
        });
}

void keep_first_paths(std::vector<std::filesystem::path>& paths) {
    if (paths.size() > kMaxOpenPaths) {
        paths.resize(kMaxOpenPaths);
    }
}

}  // namespace

std::shared_ptr<OpenPipeline> make_open_pipeline(runtime::AsyncRuntime& runtime) {
    auto pipeline = std::make_shared<OpenPipeline>();
    pipeline->runtime = &runtime;
    pipeline->read_media = [](const std::filesystem::path& path,
                              std::span<const std::string> separators,
                              const mediascan::lyrics::SidecarIndex* sidecars) {
        return mediascan::read_media_file(path, separators, sidecars);
    };
    pipeline->home_folder = [] { return library::user_home_folder(); };
    return pipeline;
}

void handle_dropped_paths(const ipc::AppHandle& app, std::vector<std::filesystem::path> paths) {
    keep_first_paths(paths);
    start_open_request(app, std::move(paths), std::nullopt);
}

void handle_open_request(const ipc::AppHandle& app, const std::vector<std::string>& args,
                         std::optional<std::filesystem::path> working_folder) {
    std::vector<std::filesystem::path> paths;
    // The program path goes first and is not opened.
    for (std::size_t i = 1; i < args.size() && paths.size() < kMaxOpenPaths; ++i) {
        paths.emplace_back(args[i]);
    }
    start_open_request(app, std::move(paths), std::move(working_folder));
}

}  // namespace zuno::core::app::open
