/*
 * Saves the window's normal rectangle and its maximized and fullscreen flags to a JSON file, and
 * applies them to a window again. While the program runs, the tracker collects recent normal
 * rectangles from configure events, because a maximized window no longer reports the rectangle it
 * came from. At exit it picks the one to save from that history. The history is guarded by a
 * mutex, and the window is queried outside the lock.
 */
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

// A query that fails counts as "no", so a window that can't answer is treated as normal.
bool normal_state(const ipc::MainWindow& window) {
    return !window.is_maximized().value_or(false) && !window.is_fullscreen().value_or(false);
}

// Pairs the outer position with the inner size, the same two values restore_window_state sets, so
// a saved rectangle goes back through matching calls. Nothing is returned unless both are known.
std::optional<ipc::PixelRect> current_rect(const ipc::MainWindow& window) {
    auto position = window.outer_position();
    auto size = window.inner_size();
    if (!position || !size) {
        return std::nullopt;
    }
    return ipc::PixelRect{position->x, position->y, size->width, size->height};
}

// The normal rectangles a maximize's own steps can leave: the maximized rectangle itself, and
// a step that already has its place or its size when the next one follows within a second.
constexpr std::size_t kKeptNormalRects = 4;
constexpr auto kStepGap = std::chrono::seconds(1);

bool shares_place_or_size(const ipc::PixelRect& a, const ipc::PixelRect& b) {
    return (a.x == b.x && a.y == b.y) || (a.width == b.width && a.height == b.height);
}

// The newest normal rectangle from before the maximize that gave `now`; the oldest kept when
// every one looks like a step of it. The newest's follower is the first configure event that
// found the window maximized, when one came.
template <class Seen>
ipc::PixelRect normal_before_maximize(
    const std::deque<Seen>& seen, const ipc::PixelRect& now,
    std::optional<std::chrono::steady_clock::time_point> left_normal_at) {
    // Walks from newest to oldest. Say A is 1024×680 at (100, 100), B is 1024×680 at (0, 0) seen
    // at 10.0 s, the window was first found maximized at 10.2 s, and `now` is 1920×1080 at (0, 0).
    // B has the place of `now` and was followed after 0.2 s, so it is a step; A shares neither
    // place nor size and is returned.
    for (std::size_t i = seen.size(); i-- > 0;) {
        const auto& entry = seen[i];
        const auto followed_at =
            i + 1 < seen.size() ? std::optional(seen[i + 1].at) : left_normal_at;
        // Sharing a place or size alone is not enough: a window the user kept at the top left
        // corner for longer than the gap is a real normal rectangle. Without a known follower the
        // entry also counts as real, unless it equals `now`.
        const bool step = entry.rect == now || (shares_place_or_size(entry.rect, now) &&
                                                followed_at && *followed_at - entry.at <= kStepGap);
        if (!step) {
            return entry.rect;
        }
    }
    // Needs a non-empty history, which at_exit checks before calling.
    return seen.front().rect;
}

}  // namespace

// A file that is missing, over the size cap, not parseable, of the wrong shape or with an invalid
// placement gives no record; the caller is not told which.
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

WindowStateTracker::WindowStateTracker() : WindowStateTracker(&std::chrono::steady_clock::now) {}

WindowStateTracker::WindowStateTracker(Clock clock) : clock_(std::move(clock)) {}

// Replaces the whole history with one rectangle, so at_exit has a normal rectangle even if the
// window is maximized before any normal configure event arrives.
void WindowStateTracker::seed(const ipc::PixelRect& rect) {
    std::lock_guard lock(mutex_);
    seen_.assign(1, Seen{rect, clock_()});
}

void WindowStateTracker::on_configure(const ipc::MainWindow& window) {
    if (!normal_state(window)) {
        std::lock_guard lock(mutex_);
        // Only the first event away from normal sets the time. Later ones must not move it, or the
        // last normal rectangle would seem to have lasted longer than it did and no longer pass
        // for a step.
        if (!left_normal_at_) {
            left_normal_at_ = clock_();
        }
        return;
    }
    if (auto rect = current_rect(window)) {
        std::lock_guard lock(mutex_);
        left_normal_at_.reset();
        // A repeated rectangle is not added again, so its entry keeps the time it was first seen
        // and repeats don't push older rectangles out.
        if (seen_.empty() || seen_.back().rect != *rect) {
            seen_.push_back(Seen{*rect, clock_()});
            if (seen_.size() > kKeptNormalRects) {
                seen_.pop_front();
            }
        }
    }
}

std::optional<WindowStateRecord> WindowStateTracker::at_exit(const ipc::MainWindow& window) const {
    const bool maximized = window.is_maximized().value_or(false);
    const bool fullscreen = window.is_fullscreen().value_or(false);
    std::deque<Seen> seen;
    std::optional<std::chrono::steady_clock::time_point> left_normal_at;
    {
        // The history and the time are copied under one lock, so they belong together.
        std::lock_guard lock(mutex_);
        seen = seen_;
        left_normal_at = left_normal_at_;
    }
    const auto now = current_rect(window);
    std::optional<ipc::PixelRect> rect;
    if (!seen.empty()) {
        rect = seen.back().rect;
    }
    // The newest entry may be a step of the maximize itself, so the history is searched instead.
    // If the present rectangle can't be read, the newest entry stands.
    if ((maximized || fullscreen) && now && !seen.empty()) {
        rect = normal_before_maximize(seen, *now, left_normal_at);
    }
    // The present rectangle may stand in only while the window is normal. Maximized or fullscreen
    // with no history yields no record, as the screen-filling rectangle would otherwise be saved
    // as the normal one.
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
    // A failed resize skips the move, and either failure skips the flags below. An empty result
    // therefore doesn't mean the window is unchanged: the size may already have been applied.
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
    // This is the rectangle after fitting to the monitors, which can differ from the one in the
    // record. A failed maximize or fullscreen above does not change it.
    return rect;
}

void save_window_state(const std::filesystem::path& config_folder,
                       const WindowStateTracker& tracker, const ipc::MainWindow& window) {
    auto record = tracker.at_exit(window);
    // With nothing to record, an existing file is left as it was.
    if (!record) {
        return;
    }
    if (auto written = write_window_state(config_folder, *record); !written) {
        domain::log::warn(kWindowStateTarget, "Could not save the window state",
                          {{"error", written.error()}});
    }
}

}  // namespace zuno::core::app
