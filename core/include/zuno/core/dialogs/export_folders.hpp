#pragma once
// The folders an export or an import must know: the music library's folders (every library
// root in the order listed, then the library folder setting when it is set), and the folders no
// export may write into (those, then the program's configuration, local data and logs folders;
// the logs folder stands for the cache folder this program does not have). Blocking: they read
// the roots from the store.
#include <expected>
#include <filesystem>
#include <vector>

#include "zuno/domain/app_error.hpp"

namespace zuno::core::ipc {
struct AppState;
}

namespace zuno::core::dialogs {

// A failing read of the roots is its error (`DB_LIST_ROOTS_FAILED`).
std::expected<std::vector<std::filesystem::path>, domain::AppError> library_folders(
    const ipc::AppState& state);

std::expected<std::vector<std::filesystem::path>, domain::AppError> export_protected_folders(
    const ipc::AppState& state);

}  // namespace zuno::core::dialogs
