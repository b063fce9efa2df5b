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
    wake_.notify();
}

std::optional<double> VolumeSaver::take_pending() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, std::nullopt);
}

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

void flush_volume_on_exit(VolumeSaver& saver) {
    saver.stop().store(true);
    saver.wake().notify();
    save_volume(saver);
}

std::optional<double> parse_saved_volume(std::string_view text) {
    text = domain::text::trim_white_space(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 || value > 1.0) {
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<VolumeSaver> restore_saved_volume(const store::Store& store,
                                                  const zuno::audio::EngineHandle& engine) {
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
    return std::make_shared<VolumeSaver>(store);
}

}  // namespace zuno::core::volume
