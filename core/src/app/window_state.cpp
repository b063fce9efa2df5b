#include "zuno/core/app/window_state.hpp"

#include "zuno/core/layout/layout_geometry.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/wire/wire.hpp"
#include "zuno/fs/atomic_write.hpp"
#include "zuno/fs/checked_read.hpp"

namespace zuno::domain::wire {

using core::app::WindowStateRecord;

template <>
struct Declare<WindowStateRecord> {
    static const auto& get() {
        static const auto d =
            record<WindowStateRecord>("WindowStateRecord", "zuno_lib::app::window")
                .fields(field(&WindowStateRecord::x, "x"), field(&WindowStateRecord::y, "y"),
                        field(&WindowStateRecord::width, "width"),
                        field(&WindowStateRecord::height, "height"),
                        field(&WindowStateRecord::maximized, "maximized"),
                        field(&WindowStateRecord::fullscreen, "fullscreen"));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(WindowStateRecord)

}  // namespace zuno::domain::wire

namespace zuno::core::app {
namespace {

constexpr std::string_view kWindowStateTarget = "zuno_lib::app::window";

layout::Placement placement_of(const WindowStateRecord& record) {
    return {record.x, record.y, record.width, record.height};
}

bool normal_state(const ipc::MainWindow& window) {
    return !window.is_maximized().value_or(false) && !window.is_fullscreen().value_or(false);
}

std::optional<ipc::PixelRect> current_rect(const ipc::MainWindow& window) {
    auto position = window.outer_position();
    auto size = window.inner_size();
    if (!position || !size) {
        return std::nullopt;
    }
    return ipc::PixelRect{position->x, position->y, size->width, size->height};
}

}  // namespace

std::optional<WindowStateRecord> read_window_state(const std::filesystem::path& config_folder) {
    auto bytes = fs::read_file_capped(config_folder / kWindowStateFileName, kWindowStateMaxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    auto value = domain::wire::parse_text(*bytes);
    if (!value) {
        return std::nullopt;
    }
    auto record = domain::wire::read_value<WindowStateRecord>(*value);
    if (!record || !layout::is_valid_placement(placement_of(*record))) {
        return std::nullopt;
    }
    return *record;
}

std::expected<void, std::string> write_window_state(const std::filesystem::path& config_folder,
                                                    const WindowStateRecord& record) {
    auto written = fs::write_json_file_atomic(config_folder, kWindowStateFileName,
                                              domain::wire::write_json(record));
    if (!written) {
        return std::unexpected(written.error().display());
    }
    return {};
}

void WindowStateTracker::seed(const ipc::PixelRect& rect) {
    std::lock_guard lock(mutex_);
    normal_ = rect;
}

void WindowStateTracker::on_configure(const ipc::MainWindow& window) {
    if (!normal_state(window)) {
        return;
    }
    if (auto rect = current_rect(window)) {
        std::lock_guard lock(mutex_);
        if (normal_ != rect) {
            previous_ = normal_;
            normal_ = *rect;
        }
    }
}

std::optional<WindowStateRecord> WindowStateTracker::at_exit(const ipc::MainWindow& window) const {
    const bool maximized = window.is_maximized().value_or(false);
    const bool fullscreen = window.is_fullscreen().value_or(false);
    std::optional<ipc::PixelRect> rect;
    std::optional<ipc::PixelRect> previous;
    {
        std::lock_guard lock(mutex_);
        rect = normal_;
        previous = previous_;
    }
    const auto now = current_rect(window);
    if ((maximized || fullscreen) && rect && previous && rect == now) {
        rect = previous;  // the maximized size was taken before the state flag came
    }
    if (!rect && !maximized && !fullscreen) {
        rect = now;
    }
    if (!rect) {
        return std::nullopt;
    }
    return WindowStateRecord{rect->x, rect->y, rect->width, rect->height, maximized, fullscreen};
}

std::optional<ipc::PixelRect> restore_window_state(ipc::MainWindow& window,
                                                   const std::optional<WindowStateRecord>& record) {
    if (!record) {
        return std::nullopt;
    }
    ipc::PixelRect rect{record->x, record->y, record->width, record->height};
    if (auto monitors = window.monitors()) {
        rect = layout::fit_onto_monitors(rect, *monitors);
    }
    if (!window.set_inner_size({rect.width, rect.height}) ||
        !window.set_outer_position({rect.x, rect.y})) {
        return std::nullopt;
    }
    if (record->maximized) {
        (void)window.maximize();
    }
    if (record->fullscreen) {
        (void)window.set_fullscreen(true);
    }
    return rect;
}

void save_window_state(const std::filesystem::path& config_folder,
                       const WindowStateTracker& tracker, const ipc::MainWindow& window) {
    auto record = tracker.at_exit(window);
    if (!record) {
        return;
    }
    if (auto written = write_window_state(config_folder, *record); !written) {
        domain::log::warn(kWindowStateTarget, "Could not save the window state",
                          {{"error", written.error()}});
    }
}

}  // namespace zuno::core::app
