/*
 * Commits a layout to the shared state and then writes it to the config folder as JSON. The commit
 * comes first and is not undone, so a failed write is only logged and leaves the state newer than
 * the file.
 */
#include "zuno/core/layout/save_window_layout.hpp"

#include "zuno/domain/log.hpp"
#include "zuno/fs/atomic_write.hpp"

namespace zuno::core::layout {
namespace {
constexpr std::string_view kLayoutTarget = "zuno_lib::app::layout";
}  // namespace

std::string serialize_window_layout(const SavedLayout& copy) {
    return domain::wire::write_json(copy);
}

void save_window_layout(LayoutState& state, std::optional<LayoutMode> mode, SavedLayout copy) {
    // The bytes are made before the commit because `copy` is moved from there.
    const std::string bytes = serialize_window_layout(copy);
    state.commit(mode, std::move(copy));
    const auto& folders = state.folders();
    // Without folders the layout lives in memory only.
    if (!folders) {
        return;
    }
    auto written = fs::write_json_file_atomic(folders->config, kLayoutFileName, bytes);
    if (!written) {
        domain::log::warn(kLayoutTarget, "Could not save the window layout",
                          {{"error", written.error().display()}});
    }
}

}  // namespace zuno::core::layout
