/*
 * Keeps the newest volume change in one mutex-guarded slot and writes it to the settings store
 * once the changes pause. record_change fills the slot and wakes volume_saver_loop, which waits
 * for the value to hold still and then calls save_volume. The flush at exit empties the same slot,
 * so one recorded value is handed to one of the two writers. In the other direction,
 * restore_saved_volume reads the stored text, sends a valid value to the audio engine and returns
 * a new saver.
 */
#include "zuno/core/volume/volume_saver.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/settings_rows.hpp"

namespace zuno::core::volume {

void VolumeSaver::record_change(double volume) {
    {
        std::lock_guard lock(mutex_);
        pending_ = volume;
    }
    wake_.notify_one();
}

std::optional<double> VolumeSaver::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

std::optional<double> VolumeSaver::take_pending() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, std::nullopt);
}

// A failed save returns its value here, but a change recorded during the write is newer and must
// win, so a filled slot is left alone.
void VolumeSaver::put_back(double volume) {
    std::lock_guard lock(mutex_);
    if (!pending_) {
        pending_ = volume;
    }
}

std::string volume_text(double volume) {
    return fmt::format("{:.4f}", volume);
}

void save_volume(VolumeSaver& saver) {
    const auto pending = saver.take_pending();
    if (!pending) {
        return;
    }
    const store::SettingsUpsert upsert{std::string(kVolumeKey), volume_text(*pending)};
    auto written = store::write_settings_row(saver.store(), std::span(&upsert, 1), {});
    if (!written) {
        domain::log::warn(kVolumeTarget, "Saving the volume failed",
                          {{"error", written.error().display()}});
        saver.put_back(*pending);
    }
}

// Each wake starts a wait for quiet. If 0.3 is pending and becomes 0.5 during the sleep, the two
// differ and another sleep follows; when 0.5 is still there afterwards, it is saved. A stop cuts
// the wait short but still passes through save_volume.
void volume_saver_loop(VolumeSaver& saver) {
    while (!saver.stop().load()) {
        saver.wake().wait();
        auto snapshot = saver.pending();
        for (;;) {
            saver.clock().sleep_for(kVolumeQuietSleep);
            auto now = saver.pending();
            if (now == snapshot || saver.stop().load()) {
                break;
            }
            snapshot = now;  // still moving: another whole sleep
        }
        save_volume(saver);
    }
}

void spawn_volume_saver(runtime::AsyncRuntime& runtime, std::shared_ptr<VolumeSaver> saver) {
    // The task owns a share of the saver, so the reference the loop works on stays valid until the
    // loop returns.
    runtime.blocking().post([saver = std::move(saver)] { volume_saver_loop(*saver); });
}

void flush_volume_on_exit(VolumeSaver& saver) {
    // The flag is set before the wake so that a loop woken here finds it after its sleep. The save
    // below does not wait for that loop; if the loop has already taken the value, the slot is
    // empty and nothing is written twice.
    saver.stop().store(true);
    saver.wake().notify_one();
    save_volume(saver);
}

namespace {

std::string_view skip_digits(std::string_view text, bool& any) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
        ++n;
    }
    any = n > 0;
    return text.substr(n);
}

// Optional sign, digits, an optional fraction with digits on both sides of the point, and an
// optional exponent with its own optional sign and digits.
bool is_decimal_number(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    bool digits = false;
    text = skip_digits(text, digits);
    if (!digits) {
        return false;
    }
    if (!text.empty() && text.front() == '.') {
        text = skip_digits(text.substr(1), digits);
        if (!digits) {
            return false;
        }
    }
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            text.remove_prefix(1);
        }
        text = skip_digits(text, digits);
        if (!digits) {
            return false;
        }
    }
    return text.empty();
}

}  // namespace

std::optional<double> parse_saved_volume(std::string_view text) {
    text = domain::text::trim_white_space(text);
    // from_chars by itself would also read "inf", "nan" and ".5", so the shape is checked first.
    // This also rules out empty text, which the front() below relies on.
    if (!is_decimal_number(text)) {
        return std::nullopt;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);  // from_chars reads no plus sign
    }
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // "1.0" passes and "1.5" does not; "1e999" has a valid shape but fails in from_chars as out of
    // range.
    if (ec != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 || value > 1.0) {
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<VolumeSaver> restore_saved_volume(const store::Store& store,
                                                  const zuno::audio::EngineHandle& engine,
                                                  std::shared_ptr<const runtime::Clock> clock) {
    auto row = store::read_settings_row(store, std::string(kVolumeKey));
    if (!row) {
        domain::log::warn(kVolumeTarget, "The saved volume could not be read",
                          {{"error", row.error().display()}});
    } else if (*row) {
        if (auto volume = parse_saved_volume(**row)) {
            zuno::audio::send_engine_command(engine,
                                             zuno::audio::engine_commands::SetVolume{*volume});
        } else {
            domain::log::warn(kVolumeTarget, "The saved volume is not a volume; ignoring it");
        }
    }
    return std::make_shared<VolumeSaver>(store, std::move(clock));
}

}  // namespace zuno::core::volume
