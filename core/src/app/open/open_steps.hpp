#pragma once
// The steps of one open request's task: waiting for blocking work and for a dialog's answer,
// the folder question with its two actions, and the body that turns the items into playback.
#include <expected>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "zuno/core/app/open/classify_open_path.hpp"
#include "zuno/core/app/open/open_pipeline.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/runtime/async_runtime.hpp"
#include "zuno/domain/app_error.hpp"

namespace zuno::core::app::open {

// Runs `work` as one blocking-pool task and waits for it; none when the task failed (it threw,
// or the pool no longer runs work).
template <class F>
auto await_blocking(runtime::AsyncRuntime& runtime, F work)
    -> std::optional<std::invoke_result_t<F>> {
    auto handle = runtime.spawn_blocking(std::move(work));
    try {
        return handle.join();
    } catch (...) {
        return std::nullopt;
    }
}

// Shows the dialog and waits for its answer; a lost answer (the callback let go uncalled, or no
// dialog service) is `Closed`.
dialogs::MessageAnswer await_message_answer(dialogs::DialogService* service,
                                            dialogs::MessageDialogRequest request);

// A folder chosen to play once: its audio files and its canonical path.
struct FolderPlay {
    std::vector<std::filesystem::path> files;
    std::filesystem::path folder;
};

// One folder of a request: resolved, asked about, then added, played once or left alone.
// Nothing when it was skipped, cancelled or added.
std::optional<FolderPlay> handle_open_folder(const ipc::AppHandle& app, OpenPipeline& pipeline,
                                             const ipc::AppState& state,
                                             const std::filesystem::path& folder,
                                             const locale::LocaleTable& table);

// The body of the task: the items in order, then admission and playback.
std::expected<void, domain::AppError> open_items(const ipc::AppHandle& app, OpenPipeline& pipeline,
                                                 const std::vector<OpenItem>& items);

}  // namespace zuno::core::app::open
