#pragma once
// Files and folders handed to the program from outside: dropped on the main window, named on
// the first start's command line, or handed over by a second launch. Each list becomes one
// open request: audio files play at once as opened files, each folder (at most three) brings a
// question whether to add it to the library or play it once. One request runs at a time; a
// request that arrives meanwhile is dropped.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/app_handle.hpp"
#include "zuno/core/mediascan/scanned_media.hpp"

namespace zuno::core::runtime {
class AsyncRuntime;
}

namespace zuno::core::app::open {

inline constexpr std::string_view kOpenTarget = "zuno_lib::app::open";
// Paths after this many in one request are ignored.
inline constexpr std::size_t kMaxOpenPaths = 2'000;
// Folders after this many in one request get no question.
inline constexpr std::size_t kMaxFolderQuestions = 3;

// What the open requests share, held as managed state of the application from the program's
// start: the runtime their tasks run on, the per-file tag reader, the user's home folder, and
// the gate that lets one request run at a time.
struct OpenPipeline {
    runtime::AsyncRuntime* runtime = nullptr;  // outlives the pipeline
    mediascan::ReadMediaFile read_media;
    std::function<std::optional<std::filesystem::path>()> home_folder;
    // Set by an entry point that accepts a request, cleared when that request's task ends.
    std::atomic<bool> open_in_progress{false};
};

// The pipeline of the program: the runtime given, the library's own reader and home folder.
std::shared_ptr<OpenPipeline> make_open_pipeline(runtime::AsyncRuntime& runtime);

// Main thread, for a drop on the main window: the dropped paths, no base folder.
void handle_dropped_paths(const ipc::AppHandle& app, std::vector<std::filesystem::path> paths);

// Main thread, for a command line (the program path first, then what it names) and the working
// folder its relative paths are resolved against (none when it cannot be read).
void handle_open_request(const ipc::AppHandle& app, const std::vector<std::string>& args,
                         std::optional<std::filesystem::path> working_folder);

}  // namespace zuno::core::app::open
